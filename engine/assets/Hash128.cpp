/*
 * Converts a 128-bit hash to and from 32 hexadecimal digits, most significant digit first.
 */
#include "engine/assets/Hash128.h"

namespace Engine {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    std::uint64_t parts[2] = {0, 0};
    for (std::size_t i = 0; i < 32; ++i) {
        int v = HexValue(text[i]);
        if (v < 0) return std::nullopt;
        // Digits 0 to 15 fill the high half and 16 to 31 the low half, each shifting earlier ones
        // up by four bits.
        parts[i / 16] = (parts[i / 16] << 4) | static_cast<std::uint64_t>(v);
    }
    return Hash128(parts[0], parts[1]);
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        // Filled from the right: a high half of 0x1A puts 'a' at 15 and '1' at 14.
        out[15 - i] = kDigits[(high_ >> (4 * i)) & 0xF];
        out[31 - i] = kDigits[(low_ >> (4 * i)) & 0xF];
    }
    return out;
}

}  // namespace Engine
