#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaigns/surprise/RangeInt.h"
#include "campaigns/surprise/SurpriseLevelData.h"

namespace Quintara::Campaign {

class ICampaignProgression;

// The levels a weekly event may draw from other campaigns' packages: every level a source package
// holds loaded, in source, package (path then extra) and level order, except tutorial levels,
// levels of black-listed packages or ids, and levels whose cell count is outside the range.
// Shared by the surprise level and the erase-mode event. Main thread only.
class EventLevelPool {
public:
    // A uniform integer in [min, maxExclusive).
    using RandomRange = std::function<int(int min, int maxExclusive)>;

    // Rebuilds the pool from the sources (null entries are skipped).
    void Generate(const std::vector<std::shared_ptr<ICampaignProgression>>& sources,
                  const std::set<std::string>& packBlackList, const std::set<std::string>& levelBlackList,
                  const RangeInt& tileAmountRange);
    void Clear();

    const std::vector<std::shared_ptr<SurpriseLevelData>>& Levels() const { return levels_; }
    // The candidate of a level id (the first one of that id in pool order); null when none.
    std::shared_ptr<SurpriseLevelData> Find(const std::string& levelId) const;
    bool Empty() const { return levels_.empty(); }

    // A candidate drawn uniformly with the random source; null for an empty pool.
    std::shared_ptr<SurpriseLevelData> Draw() const;

    // The draws' random source (a shared generator unless replaced); null restores it.
    static void SetRandomRange(RandomRange range);
    static int RandomIndex(int count);

private:
    std::vector<std::shared_ptr<SurpriseLevelData>> levels_;
    std::map<std::string, std::shared_ptr<SurpriseLevelData>> byLevelId_;
};

}  // namespace Quintara::Campaign
