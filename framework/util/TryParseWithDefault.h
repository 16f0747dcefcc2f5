#pragma once
#include <cstdint>
#include <string_view>

namespace KVKit {

// Number parsing with a fallback: the whole text (surrounding blanks allowed) in the invariant
// format, or defaultValue when it is not a number of that type or out of its range.
class TryParseWithDefault {
public:
    static std::int16_t ToInt16(std::string_view valueToParse, std::int16_t defaultValue);
    static std::int32_t ToInt32(std::string_view valueToParse, std::int32_t defaultValue);
    static std::int64_t ToInt64(std::string_view valueToParse, std::int64_t defaultValue);
    static std::uint16_t ToUInt16(std::string_view valueToParse, std::uint16_t defaultValue);
    static std::uint32_t ToUInt32(std::string_view valueToParse, std::uint32_t defaultValue);
    static std::uint64_t ToUInt64(std::string_view valueToParse, std::uint64_t defaultValue);
    static float ToSingle(std::string_view valueToParse, float defaultValue);
    static double ToDouble(std::string_view valueToParse, double defaultValue);
    // Decimal has no native type here: parsed as the widest floating point.
    static long double ToDecimal(std::string_view valueToParse, long double defaultValue);
    static std::uint8_t ToByte(std::string_view valueToParse, std::uint8_t defaultValue);
    static std::int8_t ToSByte(std::string_view valueToParse, std::int8_t defaultValue);
};

}  // namespace KVKit
