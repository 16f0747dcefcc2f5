/*
 * Carries the choice made by whoever opens the popup to the popup itself. The public fields hold
 * the request, while the private tables, filled by the constructor, turn feedbackType into a
 * message key and a header colour when asked. Changing feedbackType later therefore changes both
 * answers.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "screens/popups/PurchaseFeedbackMessageEnum.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Popups {

// Opens the purchase-success popup: what was bought, the values its message takes ({0} is the
// first) and what runs when it closes.
class PopupPurchaseSuccessSceneArguments : public SceneManagement::SceneArguments {
public:
    PopupPurchaseSuccessSceneArguments();

    static std::shared_ptr<PopupPurchaseSuccessSceneArguments> Create(PurchaseFeedbackMessageEnum type,
                                                                      std::function<void()> onClose,
                                                                      std::vector<std::string> args = {});

    std::vector<std::string> Arguments;
    PurchaseFeedbackMessageEnum feedbackType = PurchaseFeedbackMessageEnum::Default;
    std::function<void()> OnClose;

    // Returns a reference into this object's own table, so it must not be kept longer than the
    // object.
    const std::string& Message() const { return feedbackMessageDictionary.at(feedbackType); }
    Engine::Color HeaderColor() const { return feedbackHeaderColor.at(feedbackType); }

private:
    std::map<PurchaseFeedbackMessageEnum, std::string> feedbackMessageDictionary;
    std::map<PurchaseFeedbackMessageEnum, Engine::Color> feedbackHeaderColor;
};

}  // namespace Quintara::Popups
