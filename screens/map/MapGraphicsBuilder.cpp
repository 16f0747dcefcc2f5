/*
 * Turns a campaign's main and extra package lists into one ordered list of segments, first as
 * plain counts and then as loaded configurations. PlanPackagesLayout opens with a main segment and
 * a single extra package, cuts the rest of both lists into plans, evens out their segment counts
 * and alternates them. GeneratePackagesLayout walks the result and has CreatePackagesSegment load
 * each slice in turn. Splitting only moves packages between segments of one plan, so a plan's sum
 * must stay the same.
 */
#include "screens/map/MapGraphicsBuilder.h"

#include <algorithm>

#include "content/campaigns/ICampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"

namespace Quintara::Map {

MapGraphicsBuilder::MapPackagesSegmentsInfo::MapPackagesSegmentsInfo(int packagesCount) {
    // The count is what remains after the opening segments and can be negative: an empty main list
    // arrives as -3, which would make FullSegmentsCount -1. Seven packages give two full segments
    // and a partial one of 1.
    packagesCount = std::max(0, packagesCount);
    FullSegmentsCount = packagesCount / 3;
    if (packagesCount % 3 >= 1) PartialSegments.push_back(packagesCount % 3);
}

void MapGraphicsBuilder::MapPackagesSegmentsInfo::RemoveFromFirstSegment(int decrease) {
    int base = 0;
    if (FullSegmentsCount != 0) {
        --FullSegmentsCount;
        base = 3;
    } else {
        // With no full segment left the partial list must hold an entry, because front() on an
        // empty vector is undefined.
        base = PartialSegments.front();
        PartialSegments.erase(PartialSegments.begin());
    }
    PartialSegments.push_back(base - decrease);
}

int MapGraphicsBuilder::MapPackagesSegmentsInfo::FillLastSegment(int targetSize) {
    const int replaced = PartialSegments.back();
    PartialSegments.back() = targetSize;
    // The growth has to come off another segment to keep the sum: filling a 1 up to 2 returns 1.
    return targetSize - replaced;
}

int MapGraphicsBuilder::GetNextSegmentSize(const MapPackagesSegmentsInfo& info, int index) {
    if (index < info.FullSegmentsCount) return 3;
    // A size of 0 means this plan has run out, while the other may still have a segment at the
    // same index.
    if (index >= info.TotalSegmentsCount()) return 0;
    return info.PartialSegments[index - info.FullSegmentsCount];
}

void MapGraphicsBuilder::SplitSegmentsUntilTarget(MapPackagesSegmentsInfo& info, int targetSize, int s) {
    if (info.TotalSegmentsCount() == 0) return;
    while (info.TotalSegmentsCount() < targetSize) {
        // A piece must be smaller than the segment it is cut from, or nothing would remain. The
        // size therefore drops first, and at zero the cutting ends short of the target. A lone
        // segment of 2 lowers s to 1 and becomes 1, 1.
        if (info.HasPartialSegments() && info.PartialSegments.front() <= s) {
            if (--s <= 0) return;
            continue;
        }
        int amount = s;
        if (info.HasPartialSegments() && info.LastPartialSegmentSize() < s)
            amount = info.FillLastSegment(s);
        else
            info.PartialSegments.push_back(s);
        // Takes off the front what the back just gained: one full segment with s = 2 becomes 2, 1.
        info.RemoveFromFirstSegment(amount);
    }
}

std::vector<MapGraphicsBuilder::SegmentPlan> MapGraphicsBuilder::PlanPackagesLayout(int mainCount, int extraCount) {
    std::vector<SegmentPlan> layout;
    mainCount = std::max(0, mainCount);
    extraCount = std::max(0, extraCount);
    const int first = std::min(3, mainCount);
    if (first > 0) layout.push_back({false, 0, first});
    if (extraCount > 0) layout.push_back({true, 0, 1});
    MapPackagesSegmentsInfo mainPlan(mainCount - 3);
    MapPackagesSegmentsInfo extraPlan(extraCount - 1);
    const int d = mainPlan.TotalSegmentsCount() - extraPlan.TotalSegmentsCount();
    // The main path may have one segment more, since it both opens and closes the alternation.
    // With 12 main and 4 extra packages the plans hold 3 and 1 segments, so the extra 3 is cut
    // into 2 and 1, giving main 3, extra 1, main 3, extra 2, main 3, extra 1, main 3.
    if (d >= 2)
        SplitSegmentsUntilTarget(extraPlan, mainPlan.TotalSegmentsCount() - 1, 2);
    else if (d < 0)
        SplitSegmentsUntilTarget(mainPlan, extraPlan.TotalSegmentsCount(), 2);
    int nextMain = 3, nextExtra = 1, i = 0;
    for (; i < mainPlan.TotalSegmentsCount(); ++i) {
        if (const int size = GetNextSegmentSize(mainPlan, i); size > 0) {
            layout.push_back({false, nextMain, size});
            nextMain += size;
        }
        if (const int size = GetNextSegmentSize(extraPlan, i); size > 0) {
            layout.push_back({true, nextExtra, size});
            nextExtra += size;
        }
    }
    // Extra segments remain here when the main plan could not be cut far enough; they close the
    // map in a row.
    for (; i < extraPlan.TotalSegmentsCount(); ++i) {
        if (const int size = GetNextSegmentSize(extraPlan, i); size > 0) {
            layout.push_back({true, nextExtra, size});
            nextExtra += size;
        }
    }
    return layout;
}

// The ids are taken by value so that the coroutine owns them across its awaits.
KVKit::Task<MapGraphicsBuilder::Segment> MapGraphicsBuilder::CreatePackagesSegment(
    std::vector<std::string> packageIds, int segmentSize, int start,
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider) {
    Segment segment;
    // Awaited as plain statements on named tasks: the compiler mishandles an await inside a
    // larger expression.
    for (int i = start; i < start + segmentSize && i < static_cast<int>(packageIds.size()); ++i) {
        // Stays null without a provider but is still appended, so entries keep their package
        // positions.
        std::shared_ptr<Content::PackageConfig> config;
        if (resourcesProvider) {
            auto load = resourcesProvider->LoadPackageConfig(packageIds[i]);
            config = co_await load;
        }
        segment.push_back(std::move(config));
    }
    co_return segment;
}

KVKit::Task<std::vector<MapGraphicsBuilder::Segment>> MapGraphicsBuilder::GeneratePackagesLayout(
    std::shared_ptr<Content::CampaignConfig> campaignConfig,
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider) {
    std::vector<Segment> layout;
    if (!campaignConfig) co_return layout;
    const auto plan = PlanPackagesLayout(static_cast<int>(campaignConfig->CampaignPackageIds.size()),
                                         static_cast<int>(campaignConfig->ExtraPackageIds.size()));
    for (const auto& segment : plan) {
        auto load =
            CreatePackagesSegment(segment.extra ? campaignConfig->ExtraPackageIds : campaignConfig->CampaignPackageIds,
                                  segment.size, segment.start, resourcesProvider);
        auto configs = co_await load;
        layout.push_back(std::move(configs));
    }
    co_return layout;
}

}  // namespace Quintara::Map
