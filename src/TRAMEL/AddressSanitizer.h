#pragma once
// Whether this translation unit is built under AddressSanitizer: g++ defines
// __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer).
// Code that would hide a use after free from it (pools of freed blocks) asks
// here.

namespace TRAMEL {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizerOn = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizerOn = true;
#else
inline constexpr bool kAddressSanitizerOn = false;
#endif
#else
inline constexpr bool kAddressSanitizerOn = false;
#endif

}  // namespace TRAMEL
