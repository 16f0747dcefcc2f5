/*
 * Keeps the player's answer to the rating request and opens the popup or the store page. The
 * stored flag DISABLE_RATING_KEY links the calls: RateButton and NeverButton set it,
 * ShowRatingPopUp checks it before opening anything, and ClearUserRatingHistory resets it.
 * RatingFactory chooses the page and supplies the shared prefs.
 */
#include "screens/rating/Rating.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "framework/app/BuildConfig.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "persistence/prefs/KVPlayerPrefs.h"

namespace KVKit {
namespace {

// The engine names a scene by its bundle too; a popup scene "PopupRating" lives in "popup-rating".
std::string BundleOfScene(const std::string& scene) {
    // Puts a hyphen before each capital but a leading one, then lowers it: "PopupRating" gives
    // "popup-rating". Capitals in a row are split too, so "AB" becomes "a-b".
    std::string bundle;
    for (char c : scene) {
        // std::isupper and std::tolower are undefined for negative values, which a plain char may
        // hold.
        const auto u = static_cast<unsigned char>(c);
        if (std::isupper(u) && !bundle.empty()) bundle += '-';
        bundle += static_cast<char>(std::tolower(u));
    }
    return bundle;
}

}  // namespace

Rating::Rating(std::string storePage, std::shared_ptr<IAppAnalytics> analytics,
               std::shared_ptr<Quintara::Persistence::IPlayerPrefs> prefs, UrlOpener openUrl, SceneOpener openScene)
    : storeUrl(std::move(storePage)),
      appAnalytics(std::move(analytics)),
      prefs_(std::move(prefs)),
      openUrl_(std::move(openUrl)),
      openScene_(std::move(openScene)) {
    // Checks the members, as the parameters are null after the moves. The two openers may be left
    // empty and then get the engine's own calls.
    if (!appAnalytics) throw ArgumentNullException("appAnalytics");
    if (!prefs_) throw ArgumentNullException("prefs");
    if (!openUrl_) openUrl_ = [](const std::string& url) { Engine::Application::OpenURL(url); };
    if (!openScene_)
        openScene_ = [](const std::string& screen) {
            Engine::SceneManager::LoadSceneAsync(BundleOfScene(screen), screen, Engine::LoadSceneMode::Additive);
        };
}

bool Rating::IsRatingDisabled() const { return prefs_->Get<bool>(DISABLE_RATING_KEY, false); }

void Rating::ShowRatingPopUp(const std::string& screen) {
    if (IsRatingDisabled()) {
        LogManagement::Log("Rating", ALREADY_RATED_LOG);
        return;
    }
    openScene_(screen);
}

void Rating::RateButton() {
    appAnalytics->LogRating(RatingValue::Rate);
    // Set before the page is opened, so the answer counts whatever becomes of the link.
    prefs_->Set<bool>(DISABLE_RATING_KEY, true);
    openUrl_(storeUrl);
}

// Leaves the flag alone, so the popup can ask again.
void Rating::LaterButton() { appAnalytics->LogRating(RatingValue::Later); }

void Rating::NeverButton() {
    appAnalytics->LogRating(RatingValue::Never);
    prefs_->Set<bool>(DISABLE_RATING_KEY, true);
}

void Rating::ClearUserRatingHistory() { prefs_->Set<bool>(DISABLE_RATING_KEY, false); }

std::string RatingFactory::StorePage(StorePlatform platform, const std::string& applicationId,
                                     const std::string& iosAppId) {
    switch (platform) {
        case StorePlatform::Android:
            return "https://play.google.com/store/apps/details?id=" + applicationId;
        case StorePlatform::IOS:
            return "itms-apps://itunes.apple.com/app/id" + iosAppId;
        case StorePlatform::Other:
            break;
    }
    return STUDIO_SITE;
}

std::shared_ptr<Rating> RatingFactory::Create(std::shared_ptr<IAppAnalytics> appAnalytics) {
    // This build runs on Linux only, which has no app store of its own.
    std::string iosAppId;
    try {
        iosAppId = BuildConfig::Get().iosAppId;
    } catch (const std::exception&) {}
    // With Other, StorePage returns STUDIO_SITE and reads neither id, so an iosAppId left empty by
    // a failed BuildConfig does not matter.
    const auto page = StorePage(StorePlatform::Other, Engine::Application::Identifier(), iosAppId);
    return std::make_shared<Rating>(page, std::move(appAnalytics),
                                    Quintara::Persistence::KVPlayerPrefs::SharedInstance());
}

}  // namespace KVKit
