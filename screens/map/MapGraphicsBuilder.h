#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/async/Task.h"

namespace Quintara::Content {
class CampaignConfig;
class ICampaignResourcesProvider;
class PackageConfig;
}  // namespace Quintara::Content

namespace Quintara::Map {

// Cuts a campaign's packages into segments of at most three and interleaves the segments of the
// main path with those of the extra packages, so the extra packages spread along the whole map.
class MapGraphicsBuilder {
public:
    // How many segments one package list is cut into: leading segments of exactly three, then the
    // partial segments of 1 to 3 in order.
    class MapPackagesSegmentsInfo {
    public:
        explicit MapPackagesSegmentsInfo(int packagesCount);

        int FullSegmentsCount = 0;
        std::vector<int> PartialSegments;

        int TotalSegmentsCount() const { return FullSegmentsCount + static_cast<int>(PartialSegments.size()); }
        bool HasPartialSegments() const { return !PartialSegments.empty(); }
        int LastPartialSegmentSize() const { return PartialSegments.back(); }
        // Takes the first segment off and appends what is left of it after `decrease`.
        void RemoveFromFirstSegment(int decrease);
        // Sets the last partial segment to targetSize; returns by how much it grew.
        int FillLastSegment(int targetSize);
    };

    // One segment of the layout: `size` packages from position `start` of the main or extra list.
    struct SegmentPlan {
        bool extra = false;
        int start = 0;
        int size = 0;
        bool operator==(const SegmentPlan&) const = default;
    };
    using Segment = std::vector<std::shared_ptr<Content::PackageConfig>>;

    // The segments in map order for the given list sizes. The first segment takes the first three
    // main packages, or as many as there are when the path is shorter.
    static std::vector<SegmentPlan> PlanPackagesLayout(int mainCount, int extraCount);

    // The layout of the campaign with its package configurations, loaded one after another; an
    // entry is empty where a configuration could not be loaded.
    static KVKit::Task<std::vector<Segment>> GeneratePackagesLayout(
        std::shared_ptr<Content::CampaignConfig> campaignConfig,
        std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);
    static KVKit::Task<Segment> CreatePackagesSegment(
        std::vector<std::string> packageIds, int segmentSize, int start,
        std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);

    static int GetNextSegmentSize(const MapPackagesSegmentsInfo& info, int index);
    // Cuts segments of the plan until it has targetSize segments or cannot be cut further.
    static void SplitSegmentsUntilTarget(MapPackagesSegmentsInfo& info, int targetSize, int splittedSegmentSize);
};

}  // namespace Quintara::Map
