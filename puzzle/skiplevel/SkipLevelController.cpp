/*
 * Decides whether the player may skip the current nonogram level, offers the skip once enough time
 * has been played, and carries out its purchase. The constructor takes the level's package,
 * campaign and config from the screen, then the remote record and, through its product id, the
 * shop product; the later methods work from these and treat a null one as nothing to offer.
 * CheckPopupTrigger compares the board's elapsed time with the record's threshold and hands the
 * controller to the popup opener. Buy completes the level through the screen while that is alive,
 * and otherwise writes the completion straight to the database.
 */
#include "puzzle/skiplevel/SkipLevelController.h"

#include <algorithm>
#include <utility>

#include "analytics/KVAnalytics.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/NonogramRewardLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "economy/shop/KVProductExtension.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/IShop.h"
#include "economy/store/KVProduct.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/DatabaseUtils.h"
#include "presentation/views/LoadingLocker.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

namespace {

// The match is exact and case-sensitive, so an entry "expert" in the record would not match
// "Expert".
bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// These strings are compared with the entries of DisallowCampaigns, so changing one here would
// stop existing records from matching that kind.
std::string CampaignTypeName(Campaign::CampaignType type) {
    switch (type) {
        case Campaign::CampaignType::Classic:
            return "Classic";
        case Campaign::CampaignType::Expert:
            return "Expert";
        case Campaign::CampaignType::Daily:
            return "Daily";
        case Campaign::CampaignType::Surprise:
            return "Surprise";
        case Campaign::CampaignType::Special:
            return "Special";
        case Campaign::CampaignType::Erased:
            return "Erased";
    }
    return {};
}

}  // namespace

// Each lookup may come back null: without a screen or package there is no campaign, and without a
// board there is no level.
SkipLevelController::SkipLevelController(NonogramGraphics* levelScreen) : nonogramGraphics(levelScreen) {
    if (levelScreen) {
        package_ = levelScreen->Package();
        campaign_ = package_ ? package_->CampaignProgression() : nullptr;
        if (const auto& board = levelScreen->Board()) level_ = board->LevelConfig();
    }
    try {
        if (auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>())
            skipLevelRemoteConfig = remoteConfig->GetValue<SkipLevelRemoteConfig>(SkipLevelRemoteConfig::Key);
    } catch (const std::exception& error) {
        // With no record, IsEnabled returns false and no product is looked up, so a failed read
        // turns the feature off instead of breaking the level screen.
        skipLevelRemoteConfig.reset();
        Engine::Debug::LogError(std::string("[SkipLevelController] The skip-level record could not be read: ") +
                                error.what());
    }
    // A product that is none is never looked up, priced or bought.
    if (skipLevelRemoteConfig && skipLevelRemoteConfig->ProductId)
        if (auto shop = Economy::KVShop::Shop()) skipLevelProduct = shop->GetProduct(*skipLevelRemoteConfig->ProductId);
}

bool SkipLevelController::IsEnabled() const {
    if (!skipLevelRemoteConfig || !skipLevelRemoteConfig->IsEnabled) return false;
    if (!package_) return false;
    // The record names campaigns by kind ("Expert", "Special"...), the content by its bundle's id
    // ("campaign-special"): either names a campaign in which skipping is off.
    if (auto campaign = package_->CampaignProgression()) {
        if (Contains(skipLevelRemoteConfig->DisallowCampaigns, CampaignTypeName(campaign->Type()))) return false;
        auto campaignConfig = campaign->CampaignConfig();
        if (campaignConfig && Contains(skipLevelRemoteConfig->DisallowCampaigns, campaignConfig->Id)) return false;
    }
    // Packs are matched by id alone, whatever their campaign, and even when the package has no
    // campaign progression.
    if (Contains(skipLevelRemoteConfig->DisallowPacks, package_->Id)) return false;
    const auto& config = package_->PackageConfig();
    // A VIP pack passes only if the record sets AllowVipPacks; a pack that isn't VIP, or has no
    // config, passes whatever that flag says.
    return !(config && config->IsVip) || skipLevelRemoteConfig->AllowVipPacks;
}

std::string SkipLevelController::Price() const {
    return skipLevelProduct ? Economy::KVProductExtension::LocalizationPrice(*skipLevelProduct) : std::string();
}

int SkipLevelController::SkipLevelButtonClicks() const {
    return Persistence::KVPlayerPrefs::Get<int>(SKIP_LEVEL_BUTTON_CLICKS_KEY, 0);
}

void SkipLevelController::SetSkipLevelButtonClicks(int clicks) {
    Persistence::KVPlayerPrefs::Set<int>(SKIP_LEVEL_BUTTON_CLICKS_KEY, clicks);
}

double SkipLevelController::ElapsedSeconds() const {
    // The screen is looked up again on each call because it can go away before the controller
    // does; without a screen or board the time counts as 0.
    auto* screen = nonogramGraphics.Get();
    const auto& board = screen ? screen->Board() : nullptr;
    return board ? std::chrono::duration<double>(board->ElapsedTime()).count() : 0.0;
}

// Meant to be called repeatedly; the two flags make sure the offer opens by itself at most once
// per controller. With a threshold of 300, a level first checked at 10 seconds opens it at the
// first check at or past 300, while one first checked at 400 is marked as triggered at once and
// stays quiet.
void SkipLevelController::CheckPopupTrigger() {
    auto* screen = nonogramGraphics.Get();
    if (!screen || !skipLevelRemoteConfig || !screen->Board()) return;
    const double elapsed = ElapsedSeconds();
    const double threshold = skipLevelRemoteConfig->TimeToTriggerPopupInSeconds;
    if (!checkPreventTriggerOnSavedLevel) {
        checkPreventTriggerOnSavedLevel = true;
        // A level resumed past the threshold never opens the offer by itself.
        popupWasTriggered = elapsed >= threshold;
        if (popupWasTriggered) return;
    }
    if (popupWasTriggered) return;
    if (elapsed >= threshold) {
        // Set before the opener runs, so a check made while the popup is opening can't open a
        // second one. shared_from_this needs the controller to be owned by a shared_ptr.
        popupWasTriggered = true;
        if (popupOpener_) popupOpener_(shared_from_this());
    }
}

void SkipLevelController::Buy(std::function<void(bool)> callback) {
    // Without a product this returns before the locker is shown, and the callback is not called.
    if (!skipLevelProduct) return;
    UI::LoadingLocker::Show(true, PurchaseTimeOut);
    // The lambda holds its own copy of this shared flag, so it can still be read once the
    // controller is gone; members are touched only after it has been checked.
    auto alive = alive_;
    // What the skip completes, kept by the purchase itself: the answer may come after the
    // controller and its screen are gone.
    Engine::Ref<NonogramGraphics> screenRef = nonogramGraphics;
    auto package = package_;
    auto campaign = campaign_;
    auto level = level_;
    Economy::QuintaraShop::BuyWithIAP(*skipLevelProduct, [this, alive, callback, screenRef, package, campaign,
                                                          level](const Economy::QuintaraShop::PurchaseResult& result) {
        if (result.Succeeded) {
            auto* screen = screenRef.Get();
            if (screen && !screen->IsDisposed())
                screen->ForceComplete(true);
            else
                CompleteWithoutScreen(package, campaign, level);
        }
        // Both the callback and the event run whether or not the purchase succeeded, but only the
        // callback is told the result.
        if (*alive) {
            if (callback) callback(result.Succeeded);
            OnSkipLevelBought.Invoke();
        }
        // Outside the alive check, so the locker shown above is also taken down when the
        // controller no longer exists.
        UI::LoadingLocker::Hide();
    });
}

// Uses only its arguments and global services, no members, because it can run after the controller
// is destroyed.
void SkipLevelController::CompleteWithoutScreen(const std::shared_ptr<Campaign::PackageResourcesProvider>& package,
                                                const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                                                const std::shared_ptr<const BaseLevelConfig>& level) {
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    if (!database || !level || !package) return;
    const auto type = campaign ? campaign->Type() : Campaign::CampaignType::Classic;
    // Read before ForceCompletion below; afterwards the level would already count as completed and
    // the first-completion reward would be lost.
    const auto before = database->GetObjectOrDefault<Persistence::LevelProgressDao>("Id", level->Id);
    const bool completedBefore = before && before->Completed;
    // A Surprise level or one completed earlier gets 0 coins here, though its completion is still
    // written.
    const bool firstCompletion = type != Campaign::CampaignType::Surprise && !completedBefore;
    // The completion and its first-completion reward are saved now, the coins first (see
    // CreditsWithRecord).
    Economy::SoftCurrencyRecords::AwardWithRecord(
        firstCompletion ? Economy::NonogramRewardLib::GetLevelReward(level->CellCount()) : 0,
        Economy::CreditsReasons::LevelFinished, [&] {
            Persistence::LevelProgressDao::ForceCompletion(*database, type, level->Id);
            return true;
        });
    // Drops the half-played board kept for this level, which is now completed.
    if (auto saved = database->GetObjectOrDefault<Persistence::LevelSaveStateDao>("Id", level->Id))
        database->DeleteData(*saved);
    // Surprise progress is told of every skip, while other campaigns are marked only on a first
    // completion. The campaign may be null there, since a missing one is treated as Classic.
    if (type == Campaign::CampaignType::Surprise) {
        if (auto surprise = std::dynamic_pointer_cast<Campaign::ISurpriseCampaignProgression>(campaign))
            surprise->LevelFinished(package, level);
    } else if (firstCompletion) {
        if (campaign) campaign->MarkLevelAsCompleted(level->Id, package->Id);
    }
    Engine::Debug::Log("[SkipLevelController] The skip of " + level->Id +
                       " was confirmed after its screen closed; the level is completed");
}

void SkipLevelController::PauseNonogram() {
    if (auto* screen = nonogramGraphics.Get(); screen && screen->Board()) screen->Board()->PauseTimer();
}

void SkipLevelController::ResumeNonogram() {
    // A finished level keeps its timer stopped, for example when the popup closes after a
    // successful skip.
    if (auto* screen = nonogramGraphics.Get(); screen && screen->Board() && !screen->LevelFinished())
        screen->Board()->ResumeTimer();
}

void SkipLevelController::SendSkipLevelClickAnalytics() {
    // Read before the increment, so the event carries the number of earlier clicks: the first
    // click sends 0 and stores 1. The count lives in the player prefs and so carries on across
    // levels.
    const int clicks = SkipLevelButtonClicks();
    Analytics::KVAnalytics::Instance().SendEvent(
        "skip_level_button", {KVKit::AnalyticsParameter("time_since_lvl_start", ElapsedSeconds()),
                              KVKit::AnalyticsParameter("level_uid", level_ ? level_->Id : std::string("null")),
                              KVKit::AnalyticsParameter("pack_id", package_ ? package_->Id : std::string("null")),
                              KVKit::AnalyticsParameter("count_clicks", clicks)});
    SetSkipLevelButtonClicks(clicks + 1);
}

}  // namespace Quintara::Nonogram
