#pragma once
// Byte-level text helpers for the services: UTF-8 validation and Base64.

#include <string>
#include <string_view>

namespace cf {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Standard Base64 (RFC 4648 alphabet, '=' padding) of the bytes.
std::string Base64(std::string_view bytes);

}  // namespace cf
