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
    // The held value's address; read only after its type has been checked.
    virtual void* address() = 0;
    // 0 for a value held by value (every holder here).
    virtual int pointerLevel() const { return 0; }
    // Same type and equal value; false for a type without ==.
    virtual bool equals(const placeholder* other) const = 0;
  };
  template <class T>
  class holder : public placeholder {
   public:
    explicit holder(const T& value) : held(value) {}
    const std::type_info& type() const override { return typeid(T); }
    placeholder* clone() const override { return new holder(held); }
    void* address() override { return &held; }
    bool equals(const placeholder* other) const override {
      if (other == nullptr || other->type() != typeid(T)) return false;
      return equalValues(held, static_cast<const holder*>(other)->held, 0);
    }
    T held;

   private:
    template <class U>
    static auto equalValues(const U& a, const U& b, int) -> decltype(bool(a == b)) {
      return a == b;
    }
    template <class U>
    static bool equalValues(const U&, const U&, long) {
      return false;
    }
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
  const placeholder* getContent() const { return content; }
  // Both empty, or the same type holding equal values.
  bool equals(const any& other) const {
    if (!content || !other.content) return !content && !other.content;
    return content->equals(other.content);
  }

  template <class T>
  friend T* any_cast(any* operand);

 private:
  placeholder* content;
};

// Types are compared by identity (type names, so that holders made in
// different libraries agree); the value is reached through the holder, not
// by a cast to a holder of T, which a holder of another type is not.
template <class T>
T* any_cast(any* operand) {
  if (operand && operand->type() == typeid(T)) return static_cast<T*>(operand->content->address());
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
