/*
 * Gives each log category its name as text, spelled like its enumerator.
 */
#include "framework/log/SourceTypes.h"

namespace KVKit {

std::string_view ToString(SourceTypes type) {
    switch (type) {
        case SourceTypes::All:
            return "All";
        case SourceTypes::Undefined:
            return "Undefined";
        case SourceTypes::Build:
            return "Build";
        case SourceTypes::Ads:
            return "Ads";
        case SourceTypes::External:
            return "External";
        case SourceTypes::Logs:
            return "Logs";
        case SourceTypes::Game:
            return "Game";
        case SourceTypes::TimerAds:
            return "TimerAds";
    }
    // Reached by a value outside the enum, such as a cast from 7. Having no default case lets
    // compilers warn about an enumerator left out.
    return "Unknown";
}

}  // namespace KVKit
