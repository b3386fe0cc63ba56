// Comparison of generic values of the package's value types.
#include "KESTO/ValueHolders.h"

namespace KESTO {
namespace {

template <class... T>
struct HeldTypes;

template <>
struct HeldTypes<> {
  // Reached when a is empty or holds a type outside the list; the answer is then false even if
  // both arguments are the same object.
  static bool equal(const any&, const any&) { return false; }
};

template <class T, class... Rest>
struct HeldTypes<T, Rest...> {
  static bool equal(const any& a, const any& b) {
    const T* x = any_cast<T>(&a);
    if (x == nullptr) return HeldTypes<Rest...>::equal(a, b);
    const T* y = any_cast<T>(&b);
    // Once a's type is found the answer is final: a b holding another type leaves y null and
    // compares unequal.
    return y != nullptr && *x == *y;
  }
};

}  // namespace

bool heldValuesEqual(const any& a, const any& b) {
  return HeldTypes<TextHAlign, TextVAlign, InterpretMode, diagram::DPoint, diagram::Path, Font>::equal(a, b);
}

}  // namespace KESTO
