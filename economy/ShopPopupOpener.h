#pragma once
#include <string>

namespace Quintara::Economy {

// Opens the shop popup (screens/shop) from the folders below it: the coin counter, the defeat
// popup and the level screen's short-balance path. The popup is reached by its scene name, so
// every opener loads the same scene and reports the same "shopping_opened".
struct ShopPopupOpener {
    static constexpr const char* NotEnoughSC = "NotEnoughSC";
    // Loads the shop popup additively, with no arguments, and reports why it opened.
    static void OpenPopup(const std::string& shopOpenReason);
};

}  // namespace Quintara::Economy
