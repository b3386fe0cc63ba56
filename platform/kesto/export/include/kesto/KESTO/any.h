#pragma once
#include <typeinfo>
#include <utility>

#include "kesto/KESTO/Export.h"

namespace KESTO {

// Thrown when a value holder is read as a type it does not hold.
class KESTO_EXPORT bad_any_cast : public std::bad_cast {
 public:
  const char* what() const noexcept override;
};

// A holder of one value of any copyable type.
class any {
 public:
  class placeholder {
   public:
    virtual ~placeholder() {}
    virtual const std::type_info& type() const = 0;
    virtual placeholder* clone() const = 0;
  };
  template <class T>
  class holder : public placeholder {
   public:
    explicit holder(const T& value) : held(value) {}
    const std::type_info& type() const override { return typeid(T); }
    placeholder* clone() const override { return new holder(held); }
    T held;
  };

  any() : content(nullptr) {}
  template <class T>
  any(const T& value) : content(new holder<T>(value)) {}
  any(const any& other) : content(other.content ? other.content->clone() : nullptr) {}
  any(any&& other) noexcept : content(other.content) { other.content = nullptr; }
  ~any() { delete content; }
  any& operator=(any other) {
    std::swap(content, other.content);
    return *this;
  }
  bool empty() const { return content == nullptr; }
  const std::type_info& type() const { return content ? content->type() : typeid(void); }

  template <class T>
  friend T* any_cast(any* operand);

 private:
  placeholder* content;
};

template <class T>
T* any_cast(any* operand) {
  if (operand && operand->type() == typeid(T)) return &static_cast<any::holder<T>*>(operand->content)->held;
  return nullptr;
}
template <class T>
const T* any_cast(const any* operand) {
  return any_cast<T>(const_cast<any*>(operand));
}
// By value: throws bad_any_cast when the holder holds another type.
template <class T>
T any_cast(const any& operand) {
  const T* p = any_cast<T>(&operand);
  if (!p) throw bad_any_cast();
  return *p;
}

}  // namespace KESTO
