/*
 * Derives the locale key of a level's name from its id: "levelId_cat" gives
 * "catLevelNameLocaleKey".
 */
#include "nonogram/levels/BaseLevelConfig.h"

#include <string_view>

namespace Quintara::Nonogram {

std::string BaseLevelConfig::LevelNameLocaleKey() const {
    const std::string_view prefix = LevelIdReplace;
    std::string key;
    key.reserve(Id.size());
    for (std::size_t i = 0; i < Id.size();) {
        // Scanning goes on behind a removed prefix, so text joined by the removal stays:
        // "levellevelId_Id_" leaves "levelId_".
        if (std::string_view(Id).substr(i, prefix.size()) == prefix) {
            i += prefix.size();
        } else {
            key.push_back(Id[i++]);
        }
    }
    return key + LevelNameSuffix;
}

}  // namespace Quintara::Nonogram
