/*
 * Collects the levels that pass the event's filters and hands out random ones. Generate fills a
 * list and an index by level id from the same objects; Draw picks from the list and Find reads the
 * index. Both are empty until Generate has run, and a later Generate replaces their content. The
 * random source is shared by all pools, so replacing it affects each of them.
 */
#include "campaigns/surprise/EventLevelPool.h"

#include <random>
#include <utility>

#include "campaigns/ICampaignProgression.h"
#include "content/config/CampaignConfig.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Campaign {

namespace {

EventLevelPool::RandomRange& Range() {
    // Built on first use. An empty function here means that RandomIndex falls back to the shared
    // generator.
    static EventLevelPool::RandomRange range;
    return range;
}

int SharedGeneratorRange(int min, int maxExclusive) {
    static std::mt19937 generator{std::random_device{}()};
    // The standard distribution includes its upper bound, hence the minus one. It needs min <
    // maxExclusive, which RandomIndex ensures by returning early for a count of 0 or less.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator);
}

}  // namespace

void EventLevelPool::Generate(const std::vector<std::shared_ptr<ICampaignProgression>>& sources,
                              const std::set<std::string>& packBlackList, const std::set<std::string>& levelBlackList,
                              const RangeInt& tileAmountRange) {
    Clear();
    for (const auto& source : sources) {
        if (!source) continue;
        const auto config = source->CampaignConfig();
        if (!config) continue;
        std::vector<std::string> ids = config->CampaignPackageIds;
        ids.insert(ids.end(), config->ExtraPackageIds.begin(), config->ExtraPackageIds.end());
        for (const auto& id : ids) {
            auto package = source->GetPackageResourcesProvider(id);
            if (!package || packBlackList.count(package->Id)) continue;
            for (const auto& level : package->LevelConfigs()) {
                if (!level || levelBlackList.count(level->Id) || level->IsTutorial()) continue;
                if (!tileAmountRange.Contains(level->CellCount())) continue;
                auto data = std::make_shared<SurpriseLevelData>(package, package->Id, level->Id);
                levels_.push_back(data);
                // Emplace keeps the first entry of a repeated level id, while the list above holds
                // both, so source order decides which one Find returns.
                byLevelId_.emplace(level->Id, std::move(data));
            }
        }
    }
}

void EventLevelPool::Clear() {
    levels_.clear();
    byLevelId_.clear();
}

std::shared_ptr<SurpriseLevelData> EventLevelPool::Find(const std::string& levelId) const {
    auto found = byLevelId_.find(levelId);
    return found == byLevelId_.end() ? nullptr : found->second;
}

std::shared_ptr<SurpriseLevelData> EventLevelPool::Draw() const {
    if (levels_.empty()) return nullptr;
    return levels_[static_cast<size_t>(RandomIndex(static_cast<int>(levels_.size())))];
}

void EventLevelPool::SetRandomRange(RandomRange range) { Range() = std::move(range); }

int EventLevelPool::RandomIndex(int count) {
    if (count <= 0) return 0;
    // A replaced source gets the same half-open range: for a count of 5 it should give 0 to 4, and
    // an answer of 7 becomes 4.
    const int index = Range() ? Range()(0, count) : SharedGeneratorRange(0, count);
    // A replaced source outside the range is held to it rather than read past the pool.
    return index < 0 ? 0 : index >= count ? count - 1 : index;
}

}  // namespace Quintara::Campaign
