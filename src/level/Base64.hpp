#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace loam {

/// Decodes standard base64 (RFC 4648 alphabet). Whitespace is skipped and padding is optional;
/// any other character outside the alphabet, or a dangling sixth bit group, makes it return false.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);

}
