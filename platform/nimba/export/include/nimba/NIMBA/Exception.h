#pragma once
#include <stdexcept>
#include <string>

#include "nimba/NIMBA/Export.h"

namespace NIMBA {

// The failure every check of NIMBA and of its packages throws; built from the
// whole failure text.
class NIMBA_EXPORT Exception : public std::exception {
 public:
  explicit Exception(std::string text);
  ~Exception() override;
  const char* what() const noexcept override;
  const std::string& getText() const { return fText; }

 private:
  std::string fText;
};

// An operation that is declared but not provided. Derives from Exception so
// that passes which go on after an Exception also pass over it.
class NIMBA_EXPORT UnImplementedException : public Exception {
 public:
  explicit UnImplementedException(std::string text);
  ~UnImplementedException() override;
};

}  // namespace NIMBA
