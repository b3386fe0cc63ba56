/*
 * Makes marked KESTO symbols visible outside the shared library defining them.
 */
#pragma once
#define KESTO_EXPORT __attribute__((visibility("default")))
