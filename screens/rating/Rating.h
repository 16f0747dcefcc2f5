#pragma once
#include <functional>
#include <memory>
#include <string>

#include "analytics/app/IAppAnalytics.h"
#include "framework/app/KVIdleModule.h"
#include "screens/rating/IRatingProvider.h"

namespace Quintara::Persistence {
class IPlayerPrefs;
}

namespace KVKit {

// The rating module: knows the store page, remembers in "kv_rating_disable" that the player has
// rated or chosen never, and reports every answer through the app analytics.
class Rating : public KVIdleModule, public IRatingProvider {
public:
    static constexpr const char* DISABLE_RATING_KEY = "kv_rating_disable";
    static constexpr const char* ALREADY_RATED_LOG = "User already rated the app or doesn't want to review the app.";

    // Opens addresses with the system's URL handler, loads scenes through the engine.
    using UrlOpener = std::function<void(const std::string&)>;
    using SceneOpener = std::function<void(const std::string&)>;

    Rating(std::string storePage, std::shared_ptr<IAppAnalytics> analytics,
           std::shared_ptr<Quintara::Persistence::IPlayerPrefs> prefs, UrlOpener openUrl = nullptr,
           SceneOpener openScene = nullptr);

    bool ShowNativePopUp() override { return false; }
    void ShowRatingPopUp(const std::string& screen) override;
    void RateButton() override;
    void LaterButton() override;
    void NeverButton() override;
    void ClearUserRatingHistory() override;

    bool IsRatingDisabled() const;
    const std::string& StoreUrl() const { return storeUrl; }

private:
    std::string storeUrl;
    std::shared_ptr<IAppAnalytics> appAnalytics;
    std::shared_ptr<Quintara::Persistence::IPlayerPrefs> prefs_;
    UrlOpener openUrl_;
    SceneOpener openScene_;
};

// Builds the rating module with the store page of the running platform.
class RatingFactory {
public:
    enum class StorePlatform { Android, IOS, Other };
    // The studio's web site, the store page of platforms without a store of their own.
    static constexpr const char* STUDIO_SITE = "https://kvstudio.example/quintara";

    static std::shared_ptr<Rating> Create(std::shared_ptr<IAppAnalytics> appAnalytics);
    // The store page on a platform: Google Play's details page of the app, the App Store page of
    // the iOS app id, or the studio's site.
    static std::string StorePage(StorePlatform platform, const std::string& applicationId, const std::string& iosAppId);
};

}  // namespace KVKit
