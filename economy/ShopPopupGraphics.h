#pragma once
#include <string>

namespace Quintara::Economy {

// The shop popup.
struct ShopPopupGraphics {
    static constexpr const char* NotEnoughSC = "NotEnoughSC";
    // Opens the shop popup additively, remembering why it opened.
    static void OpenPopup(const std::string& shopOpenReason);
};

}  // namespace Quintara::Economy
