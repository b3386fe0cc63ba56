#pragma once
#include <cstdarg>
#include <cstddef>

#define QV_EXPORT __attribute__((visibility("default")))

// Bounded printf-style formatting into buf (size bytes). The result is always
// NUL-terminated when size > 0. Returns the number of characters written
// (without the NUL; a message longer than the buffer is cut to size - 1),
// or -1 when the format could not be processed.
extern "C" QV_EXPORT int qvVSNprintf(char* buf, size_t size, const char* format, va_list args);
extern "C" QV_EXPORT int qvSNprintf(char* buf, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
