/*
 * Drives the map's fixed controls: the top bar with its settings, shop and VIP entries, and the
 * classic map's bottom buttons. Both components read the present state from the services as they
 * start up. Later VIP changes and newly completed levels reach them through scoped listeners,
 * whose handles they keep as members because the callbacks capture this. Services are looked up at
 * each use and checked for null, so a missing one skips the step that needs it.
 */
#include "screens/map/MapTopHudGraphics.h"

#include <string>

#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/NewLevelCompleted.h"
#include "economy/ShopPopupOpener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/map/ExpertPurchasePopup.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/vip/VipPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace Quintara::Map {

using ServiceLocator::GameServices;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
// Additive loading keeps the map's scene loaded while the new one opens over it.
void OpenAdditive(const std::string& bundle, const std::string& scene) {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Additive);
}
}  // namespace

void MapTopHudGraphics::Awake() {
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    if (!vip) return;
    // The present status is applied before listening, since the signal only tells of later
    // changes.
    SetVipButtonVisibility(!vip->IsVip());
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        vipListener_ = dispatcher->AddScopedListener<GameSignals::VipStatusChangedSignal>(
            [this](const GameSignals::VipStatusChangedSignal* signal) { SetVipButtonVisibility(!signal->IsVip); });
}

void MapTopHudGraphics::SetVipButtonVisibility(bool visibility) { Show(vipButton, visibility); }

void MapTopHudGraphics::OpenSettings() {
    OpenAdditive(Constants::AssetBundleNames::Settings, Constants::SceneNames::Settings);
}

void MapTopHudGraphics::OpenShop() { Economy::ShopPopupOpener::OpenPopup("ShopButtonClicked"); }

void MapTopHudGraphics::OpenVip() { Vip::VipPopupGraphics::OpenPopup(); }

void ClassicMapBottomButtons::Awake() {
    if (auto* object = expertCampaignButton.Get())
        if (auto* button = object->GetComponent<Engine::Button>())
            clickListener_ = button->onClick.Subscribe([this] { OnClickExpertCampaignButton(); });
    SetExpertButton();
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        levelListener_ = dispatcher->AddScopedListener<Campaign::NewLevelCompleted>(
            [this](const Campaign::NewLevelCompleted* signal) {
                // A completed classic level makes the button read its unlock state again; levels
                // of other campaign types are ignored.
                if (signal->Type == Campaign::CampaignType::Classic) SetExpertButton();
            });
}

// The event's state is read once here and no signal refreshes it, so a later change needs another
// call to UpdateSurpriseLevelButton.
void ClassicMapBottomButtons::Start() { UpdateSurpriseLevelButton(); }

void ClassicMapBottomButtons::UpdateSurpriseLevelButton() {
    auto surprise = GameServices::GetService<Campaign::ISurpriseCampaignProgression>();
    if (!surprise) return;
    if (auto* button = SurpriseLevelMapButton.Get()) button->gameObject()->SetActive(surprise->IsEnabled());
}

void ClassicMapBottomButtons::SetExpertButton() {
    auto expert = GameServices::GetService<Campaign::IExpertCampaignProgression>();
    // Without an expert campaign there is nothing to switch to.
    Show(expertCampaignButton, expert != nullptr);
    if (!expert) return;
    const bool unlocked = expert->IsUnlocked();
    // Both images are set on each call, so going from locked to unlocked swaps them without a
    // separate reset.
    Show(starImage, unlocked);
    Show(lockImage, !unlocked);
    if (!unlocked)
        if (auto* text = requiredStarsText.Get()) text->text = std::to_string(expert->Config().StarsToUnlock);
}

void ClassicMapBottomButtons::OnClickExpertCampaignButton() {
    auto expert = GameServices::GetService<Campaign::IExpertCampaignProgression>();
    if (!expert) return;
    // The unlock state is asked for again at the tap rather than taken from what the button shows.
    if (expert->IsUnlocked()) {
        SwitchCampaign();
        return;
    }
    // The popup may call back after this component is gone, so the callback holds a Ref and tests
    // it instead of capturing this.
    const Engine::Ref<ClassicMapBottomButtons> self(this);
    ExpertPurchasePopup::Open([self] {
        if (self) self->SwitchCampaign();
    });
}

void ClassicMapBottomButtons::SwitchCampaign() {
    // Calling an empty std::function throws, so an unwired transition logs a warning instead.
    if (switchToExpert)
        switchToExpert();
    else
        Engine::Debug::LogWarning("[Map] No campaign transition is wired: the map stays");
}

}  // namespace Quintara::Map
