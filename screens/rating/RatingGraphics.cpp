/*
 * Decides whether the rating popup may appear, loads its scene, and then drives its two pages from
 * the player's answers. TryShowPopUp gathers the configuration and campaign progress from the
 * service locator, asks ShouldAsk, and hands over to LoadAndShow, which parks the callback in a
 * static because the popup object does not exist until its scene loads. OnAwake then wires the
 * buttons and picks the page from the scene arguments. Two stored flags outlive the popup: liking
 * the app makes later prompts start on the review page, and having reviewed makes TryShowPopUp
 * return false.
 */
#include "screens/rating/RatingGraphics.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "screens/rating/IRatingProvider.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Rating {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using Persistence::KVPlayerPrefs;
using ServiceLocator::GameServices;

bool RatingGraphics::PlayerLikedApp() { return KVPlayerPrefs::Get<bool>(PlayerLikedAppKey, false); }
void RatingGraphics::SetPlayerLikedApp(bool value) { KVPlayerPrefs::Set<bool>(PlayerLikedAppKey, value); }
bool RatingGraphics::PlayerDidReview() { return KVPlayerPrefs::Get<bool>(PlayerDidReviewKey, false); }
void RatingGraphics::SetPlayerDidReview(bool value) { KVPlayerPrefs::Set<bool>(PlayerDidReviewKey, value); }

bool RatingGraphics::ShouldAsk(RatingLocation location, const PopupRatingRemoteConfig& config, int classicStars,
                               std::optional<int> completedDailies) {
    switch (location) {
        case RatingLocation::Map:
            return config.ShowBeforeCompletePack;
        case RatingLocation::EndGame:
            // An interval of 1 or more makes the star rule final, so the daily rule is not
            // consulted even when this one says no. The test also keeps the modulo from dividing
            // by zero. With MinimumStars 20 and ShowEveryNStars 10, 19 and 25 stars give false, 20
            // and 30 give true.
            if (config.ShowEveryNStars >= 1)
                return classicStars >= config.MinimumStars && classicStars % config.ShowEveryNStars == 0;
            // Reached only while the star rule is off. The optional is tested before it is
            // dereferenced, so a missing daily campaign means no prompt.
            if (config.ShowEveryNDailies >= 1)
                return classicStars >= config.MinimumStarsForDailies && completedDailies &&
                       *completedDailies % config.ShowEveryNDailies == 0;
            return false;
    }
    // Both cases return on every path, so only a value cast from outside the enumeration gets
    // here.
    throw KVKit::ArgumentOutOfRangeException("location");
}

bool RatingGraphics::TryShowPopUp(RatingLocation location, std::function<void()> onClose) {
    // Checked first, so that a bad location throws even for a player who has already reviewed
    // instead of hiding behind the early returns.
    if (location != RatingLocation::EndGame && location != RatingLocation::Map)
        throw KVKit::ArgumentOutOfRangeException("location");
    if (PlayerDidReview()) return false;
    // Cleared before the lookup, so that without a configuration service the rules of an earlier
    // call cannot decide this one.
    remoteConfig.reset();
    if (auto config = GameServices::GetService<KVKit::IRemoteConfig>())
        remoteConfig = config->GetValue<PopupRatingRemoteConfig>(Constants::RemoteConfigKeys::PopupRatingRemoteConfig);
    if (!remoteConfig) return false;
    int stars = 0;
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
        stars = classic->CurrentStars();
    std::optional<int> dailies;
    if (auto daily = GameServices::GetService<Campaign::IDailyCampaignProgression>())
        dailies = daily->GetCompletedLevelsCount();
    if (!ShouldAsk(location, *remoteConfig, stars, dailies)) return false;
    LoadAndShow(PlayerLikedApp() ? RatingType::ReviewMe : RatingType::LikeMe, std::move(onClose));
    return true;
}

void RatingGraphics::LoadAndShow(RatingType type, std::function<void()> onClose) {
    OnClose = std::move(onClose);
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[RatingGraphics] No scene loader to open the rating popup");
        return;
    }
    loader->LoadScene(AssetBundleNames::PopupRating, SceneNames::PopupRating, Engine::LoadSceneMode::Additive,
                      RatingPopUpSceneArguments::Create(type));
}

void RatingGraphics::OnAwake() {
    // The handlers hold a Ref instead of a bare this, so a click that arrives after the popup is
    // destroyed is ignored.
    const Engine::Ref<RatingGraphics> self(this);
    auto wire = [&self](Engine::Ref<Engine::Button>& button, void (RatingGraphics::*click)()) {
        if (!button) return Engine::Subscription{};
        return button->onClick.Subscribe([self, click] {
            if (self) (self.Get()->*click)();
        });
    };
    likeMeLater_ = wire(LikeMeLaterButton, &RatingGraphics::OnLikeMeLaterClick);
    likeMeSure_ = wire(LikeMeSureButton, &RatingGraphics::OnLikeMeSureClick);
    reviewMeLater_ = wire(ReviewMeLaterButton, &RatingGraphics::OnReviewMeLaterClick);
    reviewMeSure_ = wire(ReviewMeSureButton, &RatingGraphics::OnReviewMeSureClick);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        screenArgs = loader->GetSceneArguments<RatingPopUpSceneArguments>(AssetBundleNames::PopupRating,
                                                                          SceneNames::PopupRating);
    if (screenArgs)
        UpdatePopupAnimator(screenArgs->Type);
    else if (RatingPopupLikeMe)
        // No page is switched: the scene's default, the first page, opens with its own animator.
        fadeAnimator = Engine::Ref<Engine::Animator>(RatingPopupLikeMe->GetComponent<Engine::Animator>());
}

void RatingGraphics::UpdatePopupAnimator(RatingType type) {
    if (type != RatingType::LikeMe && type != RatingType::ReviewMe) throw KVKit::ArgumentOutOfRangeException("type");
    if (RatingPopupLikeMe) RatingPopupLikeMe->SetActive(type == RatingType::LikeMe);
    if (RatingPopupReviewMe) RatingPopupReviewMe->SetActive(type == RatingType::ReviewMe);
    const auto& page = type == RatingType::LikeMe ? RatingPopupLikeMe : RatingPopupReviewMe;
    if (page) fadeAnimator = Engine::Ref<Engine::Animator>(page->GetComponent<Engine::Animator>());
}

// Leaves OnClose set after running it, so the click handlers rely on their IsClosing test to keep
// a second tap from running it again.
void RatingGraphics::RunOnClose() {
    if (OnClose) OnClose();
}

void RatingGraphics::OnLikeMeLaterClick() {
    if (IsClosing()) return;
    RunOnClose();
    ClosePopup(true);
}

void RatingGraphics::OnLikeMeSureClick() {
    if (IsClosing()) return;
    // Saved before the page turns: a player who leaves at the review page starts there the next
    // time.
    SetPlayerLikedApp(true);
    const Engine::Ref<RatingGraphics> self(this);
    // Must be set before ClosePopup(false), which fades the first page but keeps the scene; this
    // handler then switches pages and opens the popup again. RunOnClose is left out because
    // turning the page does not end the popup.
    OnPopupClosed = {[self] {
        if (!self) return;
        self->UpdatePopupAnimator(RatingType::ReviewMe);
        self->OpenPopup();
    }};
    ClosePopup(false);
}

void RatingGraphics::OnReviewMeLaterClick() {
    if (IsClosing()) return;
    RunOnClose();
    ClosePopup(true);
}

void RatingGraphics::OnReviewMeSureClick() {
    if (IsClosing()) return;
    SetPlayerDidReview(true);
    if (auto rating = KVKit::KVApp::ModuleAs<KVKit::IRatingProvider>(KVKit::KVApp::Rating)) rating->RateButton();
    RunOnClose();
    ClosePopup(true);
}

void RatingGraphics::OnBackKeyPressed() {
    // The opener hears of every way the popup goes, the back key included.
    RunOnClose();
    ClosePopup(true);
}

void RatingGraphics::ResetForTesting() {
    remoteConfig.reset();
    OnClose = nullptr;
}

}  // namespace Quintara::Rating
