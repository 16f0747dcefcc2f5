#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/PackageProgression.h"
#include "framework/async/Task.h"
#include "framework/time/DateTime.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/PackProgressDao.h"

namespace Engine {
class TextAsset;
}

namespace Quintara::Content {
class PackageConfig;
}

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {

class ICampaignProgression;
class NonogramSceneArguments;

// The run-time model of one package of one campaign: its configuration, its progress row, its
// level configurations once loaded from the package's bundles, and the level being played. The
// owning campaign creates one per package and disposes it with itself. Main thread only.
class PackageResourcesProvider : public std::enable_shared_from_this<PackageResourcesProvider> {
public:
    using LevelConfigPtr = std::shared_ptr<const Nonogram::BaseLevelConfig>;
    // Adds a package's texts to the localization store (Localization::Init with the text asset).
    using LocalizationSink = std::function<void(const Engine::TextAsset&)>;
    // The localized full-date label of a day (year, month 1-12, day 1-31).
    using FullDateLabel = std::function<std::string(int year, int month, int day)>;

    // A model without configuration, campaign or row (a level opened on its own).
    PackageResourcesProvider() = default;
    // Reads the package's progress row, repairing it when it disagrees with the levels' rows, or
    // creates it.
    PackageResourcesProvider(std::shared_ptr<Content::PackageConfig> packageConfig,
                             const std::shared_ptr<ICampaignProgression>& campaignProgression);
    virtual ~PackageResourcesProvider() = default;

    // Where packages' texts go and how dates are labelled; the game installs them over the
    // localization store. Without a sink texts are not loaded; without a label the date reads
    // "yyyy-MM-dd".
    static void SetTextHooks(LocalizationSink localizationSink, FullDateLabel fullDateLabel);

    // The configuration's id (empty without one).
    std::string Id;
    // The level being played; set by GoToLevelScene, read by the puzzle screen.
    LevelConfigPtr CurrentLevelConfig;

    const std::shared_ptr<Content::PackageConfig>& PackageConfig() const { return packageConfig_; }
    void SetPackageConfig(std::shared_ptr<Content::PackageConfig> packageConfig);
    // The level configurations in LevelIds order; empty until loaded.
    const std::vector<LevelConfigPtr>& LevelConfigs() const { return levelConfigs_; }
    const Persistence::PackProgressDao& PackProgressDao() const { return packProgressDao_; }
    Persistence::PackProgressDao& PackProgressDao() { return packProgressDao_; }
    // Marks the row bought (in memory) when the package's credit is above zero or an active
    // pack-VIP offer holds it in credits.
    void UpdateBoughtStatus();
    // The campaign that owns the package; null when it is gone.
    std::shared_ptr<ICampaignProgression> CampaignProgression() const { return campaignProgression_.lock(); }
    void SetCampaignProgression(const std::shared_ptr<ICampaignProgression>& campaignProgression) {
        campaignProgression_ = campaignProgression;
    }
    bool LocalizationIsLoaded() const { return localizationIsLoaded_; }

    bool IsCompleted() const { return GetPackageProgression().IsCompleted(); }
    bool HasNextLevel() const { return GetNextLevelConfig() != nullptr; }
    bool IsPreloaded() const { return !levelConfigs_.empty(); }
    // The owning campaign's price of the package; -1 without a campaign.
    int Cost() const;
    // The owning campaign's release date of the package; the minimum date without a campaign.
    KVKit::DateTime ReleaseDate() const;

    // Loads the package's texts once, then its levels.
    KVKit::Task<void> LoadPack();
    // Loads the level configurations once; concurrent callers share one load.
    KVKit::Task<void> LoadLevels();

    // Counted from the level rows; answered again from the last count while nothing was written
    // to the database since (its change stamp) and the package lists the same levels.
    PackageProgression GetPackageProgression() const;
    std::optional<Persistence::LevelProgressDao> GetLevelProgress(const std::string& levelId) const;
    // The stored row, or a new one (unsaved); a level of the tutorial package, or a completed one
    // outside the daily campaign, is stored as bought.
    Persistence::LevelProgressDao GetLevelProgressWithDefault(const std::string& levelId) const;
    std::optional<Persistence::LevelSaveStateDao> GetLevelSavedState(const std::string& levelId) const;
    void MarkLevelAsBought(const std::string& levelId);

    void SetCurrentLevel(const std::string& id);
    // The first loaded level, in order, that is not completed; null when there is none.
    LevelConfigPtr GetNextLevelConfig() const;
    // The same, leaving out the current level; it may lie before the current one.
    LevelConfigPtr GetNextLevelConfigAfterCurrent() const;
    // The level's position in LevelConfigs, or -1.
    int GetLevelIndex(const std::string& levelId) const;

    // Whether the package is one of the owning campaign's extra packages.
    bool IsVip() const;
    void SetPackageSeen();
    // Stores the completion computed now in the package's row.
    void CompletePackage();

    // The day of a daily level: package position p in the daily campaign's path is the month
    // p mod 12 + 1 of the year 2017 + p / 12, the level index the day (index 0 the 1st).
    KVKit::DateTime GetDailyDate(int levelIndex, const ICampaignProgression& dailyCampaign) const;
    std::string GetDailyLevelTitleLocaleKey(int levelIndex, const ICampaignProgression& dailyCampaign) const;

    // Makes the level current and opens the puzzle scene over the loading transition with the
    // arguments (new ones when null) pointing at this package and the campaign.
    KVKit::Task<void> GoToLevelScene(const std::string& levelId,
                                     const std::shared_ptr<ICampaignProgression>& campaignProgression,
                                     std::shared_ptr<NonogramSceneArguments> args = nullptr);

    // Drops the levels and the configuration and gives back the bundles the loads held.
    void Dispose();

private:
    CampaignType CampaignTypeOrClassic() const;
    void ObtainProgressRow();
    KVKit::Task<void> LoadLevelsOnce();
    // Gives back one reference of each bundle a load of this package delivered.
    void ReleaseBundles();

    std::shared_ptr<Content::PackageConfig> packageConfig_;
    std::vector<LevelConfigPtr> levelConfigs_;
    Persistence::PackProgressDao packProgressDao_;
    std::weak_ptr<ICampaignProgression> campaignProgression_;
    bool localizationIsLoaded_ = false;
    std::optional<KVKit::Task<void>> levelLoadingTask_;
    // Bundle name to the number of references the package's loads hold.
    std::map<std::string, int> heldBundles_;
    // The last count of the level rows, with the database's change stamp and the level list it
    // was made for.
    struct CountedProgression {
        std::uint64_t changeStamp = 0;
        std::vector<std::string> levelIds;
        PackageProgression progression;
    };
    mutable std::optional<CountedProgression> counted_;
};

}  // namespace Quintara::Campaign
