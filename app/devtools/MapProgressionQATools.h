#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devtools/IQATool.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class IMapCampaignProgression;
}  // namespace Quintara::Campaign

namespace Quintara::QATools {

// One package's row: its name and three actions.
struct QAToolsPackButtons {
    std::string packageName;
    std::function<void()> onComplete, onAlmostComplete, onErase;

    void Setup(std::string id, std::function<void()> complete, std::function<void()> almostComplete,
               std::function<void()> erase);
    void Complete() {
        if (onComplete) onComplete();
    }
    void AlmostComplete() {
        if (onAlmostComplete) onAlmostComplete();
    }
    void Erase() {
        if (onErase) onErase();
    }
};

// A daily package's row; nothing creates these in this edition (the daily campaign is not registered).
struct QAToolsDailyPackButtons {
    std::string packageName;
    std::function<void()> onComplete, onAlmostComplete, onBronzeComplete, onSilverComplete, onGoldComplete, onErase;
};

// One row per package of the classic (or, with isExpert, the expert) campaign's main path: its
// levels completed, all but the last completed, or none; then the campaign's map.
class MapProgressionQATools : public IQATool {
public:
    explicit MapProgressionQATools(bool expert = false) : isExpert(expert) {}
    std::string Name() const override { return isExpert ? "Expert map" : "Map"; }
    void Draw() override;
    void OnShown() override;

    void BuildRows();
    void CompletePackage(const std::string& packageId);
    void AlmostCompletePackage(const std::string& packageId);
    void ErasePackage(const std::string& packageId);

    bool isExpert = false;
    std::vector<QAToolsPackButtons> rows;

private:
    std::shared_ptr<Campaign::IMapCampaignProgression> Campaign() const;
    // Sets the package's levels (every one, or all but the last) and refreshes the campaign.
    bool SetLevels(const std::string& packageId, bool allButLast, bool completed);
};

// The same level operations over any campaign progression, with the progression's own campaign
// type for new rows, and no refresh, navigation or analytics.
struct CampaignProgressionQATool {
    static void CompletePackage(Campaign::ICampaignProgression& campaign, const std::string& packageId);
    static void AlmostCompletePackage(Campaign::ICampaignProgression& campaign, const std::string& packageId);
    static void ErasePackage(Campaign::ICampaignProgression& campaign, const std::string& packageId);
};

}  // namespace Quintara::QATools
