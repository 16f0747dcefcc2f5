/*
 * Opens a popup scene on top of the current ones for a single package offer and fills its card.
 * The arguments travel through the scene loader: OpenPopup hands them over with the load, and
 * Start fetches them under the same bundle and scene names, so the two pairs must match. The close
 * button and the card's own request both end in ClosePopup.
 */
#include "screens/special/PopupSpecialPackageOfferGraphics.h"

#include <utility>

#include "engine/core/Debug.h"
#include "screens/special/PopupSpecialPackageOfferArgs.h"
#include "screens/special/SpecialCampaignBlockOffer.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Special {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void PopupSpecialPackageOfferGraphics::OpenPopup(std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer,
                                                 std::function<void()> onClose) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    // On this path onClose is never called, as no popup exists to close.
    if (!loader) {
        Engine::Debug::LogError("[PopupSpecialPackageOfferGraphics] No scene loader to open the offer");
        return;
    }
    auto arguments = std::make_shared<PopupSpecialPackageOfferArgs>();
    arguments->Offer = std::move(offer);
    arguments->OnClose = std::move(onClose);
    loader->LoadScene(AssetBundleNames::PopupSpecialOffer, SceneNames::PopupSpecialOffer,
                      Engine::LoadSceneMode::Additive, arguments);
}

void PopupSpecialPackageOfferGraphics::Start() {
    // The handlers hold a Ref rather than this, and check it, so a call that comes after the popup
    // is gone does nothing.
    Engine::Ref<PopupSpecialPackageOfferGraphics> self(this);
    if (auto* close = CloseButton.Get())
        closeClick_ = close->onClick.Subscribe([self] {
            if (auto* popup = self.Get()) popup->ClosePopup();
        });
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        args = loader->GetSceneArguments<PopupSpecialPackageOfferArgs>(AssetBundleNames::PopupSpecialOffer,
                                                                       SceneNames::PopupSpecialOffer);
    // The close button is wired before this return, so a popup without arguments can still be
    // closed.
    if (!args) return;
    if (auto* card = specialCampaignView.Get()) {
        card->SetOffer(args->Offer);
        closeRequest_ = card->OnRequestClose.SubscribeScoped([self] {
            if (auto* popup = self.Get()) popup->ClosePopup();
        });
    }
    if (args->OnClose) OnPopupClosed.push_back(args->OnClose);
}

void PopupSpecialPackageOfferGraphics::OnDestroy() {
    closeClick_ = {};
    closeRequest_ = {};
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Special
