/*
 * Translates a legacy grid text into the integer notation of NonogramCellState. The text is
 * checked and parsed as a whole, then the output is built by hand, column by column, in the order
 * of the input. The first element that cannot be mapped ends the work with an exception, so a
 * partial grid is never returned.
 */
#include "nonogram/board/NonogramBoardSerializer.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "framework/util/TextFormat.h"
#include "nonogram/board/GridStateException.h"

namespace Quintara::Nonogram {

std::string NonogramBoardSerializer::LegacyJsonToNewJson(const std::string& legacyText) {
    // Empty text is not valid JSON and would otherwise end in the exception below.
    if (legacyText.empty()) return {};
    // Nesting is checked on the raw text, before the parser sees it.
    if (const auto tooDeep = Engine::RefusedJsonNesting(legacyText))
        throw GridStateException("The legacy grid is " + *tooDeep + ".");
    // With exceptions turned off, malformed text yields a discarded value, so bad syntax and a
    // wrong outer shape both end in GridStateException.
    const nlohmann::json parsed = nlohmann::json::parse(legacyText, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        throw GridStateException("The legacy grid is not an array of arrays.");
    std::string text = "[";
    bool firstColumn = true;
    for (const auto& column : parsed) {
        if (!column.is_array()) throw GridStateException("The legacy grid is not an array of arrays.");
        if (!firstColumn) text += ',';
        firstColumn = false;
        text += '[';
        bool firstCell = true;
        for (const auto& element : column) {
            // Each branch below either sets this or throws, so it is never read unset.
            int state;
            if (element.is_string()) {
                const auto& s = element.get_ref<const std::string&>();
                if (s == "XH")
                    state = -2;
                else if (s == "X")
                    state = -1;
                else if (s == "0")
                    state = 0;
                else if (s == "1")
                    state = 1;
                else if (s == "1H")
                    state = 2;
                else
                    throw GridStateException(
                        KVKit::TextFormat::Format(NonogramBoardSerializer::UnknownLegacyStateError, s));
            } else if (element.is_number_integer() &&
                       (element.get<long long>() == 0 || element.get<long long>() == 1)) {
                state = static_cast<int>(element.get<long long>());
            } else {
                // The element may be of any JSON type here, so dump() turns it into text for the
                // message.
                throw GridStateException(
                    KVKit::TextFormat::Format(NonogramBoardSerializer::UnknownLegacyStateError, element.dump()));
            }
            if (!firstCell) text += ',';
            firstCell = false;
            // For example, [["X","1H"],[0]] becomes [[-1,2],[0]].
            text += std::to_string(state);
        }
        text += ']';
    }
    text += ']';
    return text;
}

}  // namespace Quintara::Nonogram
