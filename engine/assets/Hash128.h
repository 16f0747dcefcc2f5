#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A 128-bit content hash that names one version of a downloadable bundle. Its text form is 32
// hexadecimal digits; the all-zero hash means "no version" and is not valid.
class Hash128 {
public:
    Hash128() = default;
    Hash128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    // Exactly 32 hexadecimal digits (either case); anything else yields nothing.
    static std::optional<Hash128> Parse(std::string_view text);

    bool isValid() const { return high_ != 0 || low_ != 0; }
    // 32 lower-case hexadecimal digits.
    std::string ToString() const;

    std::uint64_t high() const { return high_; }
    std::uint64_t low() const { return low_; }
    friend bool operator==(const Hash128&, const Hash128&) = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace Engine
