#pragma once
#include <string>

namespace KVKit {

// The framework's rate-the-app module: the store page, the player's final answer, the reports.
class IRatingProvider {
public:
    virtual ~IRatingProvider() = default;
    // The system review prompt; false when there is none.
    virtual bool ShowNativePopUp() = 0;
    // Loads the scene named screen additively, unless the player has rated or declined for good.
    virtual void ShowRatingPopUp(const std::string& screen) = 0;
    // Reports Rate, disables rating and opens the store page.
    virtual void RateButton() = 0;
    virtual void LaterButton() = 0;
    // Reports Never and disables rating.
    virtual void NeverButton() = 0;
    virtual void ClearUserRatingHistory() = 0;
};

}  // namespace KVKit
