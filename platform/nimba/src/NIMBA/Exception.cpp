/*
 * Keeps the message text by value, so the pointer from what() stays good while the exception
 * object lives unchanged.
 */
#include "nimba/NIMBA/Exception.h"

namespace NIMBA {

Exception::Exception(std::string text) : fText(std::move(text)) {}
Exception::~Exception() {}
const char* Exception::what() const noexcept { return fText.c_str(); }

UnImplementedException::UnImplementedException(std::string text) : Exception(std::move(text)) {}
UnImplementedException::~UnImplementedException() {}

}  // namespace NIMBA
