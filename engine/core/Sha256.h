#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// SHA-256 and HMAC-SHA-256 of byte strings (used to derive identifiers that must not reveal
// their source).
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    static Digest Hash(std::string_view data);
    static Digest Hmac(std::string_view key, std::string_view message);
    static std::string Hex(const Digest& digest);
};

}  // namespace Engine
