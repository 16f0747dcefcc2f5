#pragma once
#include <string>

namespace Quintara::Nonogram {

// The saved-grid notation of the previous app generation.
class NonogramBoardSerializer {
public:
    static constexpr const char* UnknownLegacyStateError = "Tried to deserialize unknown legacy cell state {0}.";

    NonogramBoardSerializer() = delete;

    // A previous-generation grid (columns of cells written "X", "XH", "0", "1", "1H", 0 or 1) in
    // today's notation; empty for an empty text. GridStateException on anything else.
    static std::string LegacyJsonToNewJson(const std::string& legacyText);
};

}  // namespace Quintara::Nonogram
