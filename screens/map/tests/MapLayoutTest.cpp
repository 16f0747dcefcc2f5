#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/map/MapGraphicsBuilder.h"

namespace {

using Quintara::Map::MapGraphicsBuilder;

// A layout written as its segments in map order: "m3" a main segment of three, "e1" an extra one.
std::vector<std::string> Sizes(const std::vector<MapGraphicsBuilder::SegmentPlan>& layout) {
    std::vector<std::string> out;
    for (const auto& s : layout) out.push_back((s.extra ? "e" : "m") + std::to_string(s.size));
    return out;
}

struct LayoutCase {
    int main, extra;
    std::vector<std::string> layout;
};

TEST(MapLayoutTest, MainAndExtraSegmentsInterleaveAsTheWorkedLayoutsShow) {
    const std::vector<LayoutCase> cases = {
        {3, 0, {"m3"}},
        {4, 0, {"m3", "m1"}},
        {12, 0, {"m3", "m3", "m3", "m3"}},
        {12, 1, {"m3", "e1", "m3", "m3", "m3"}},
        {12, 2, {"m3", "e1", "m3", "e1", "m3", "m3"}},
        {12, 4, {"m3", "e1", "m3", "e2", "m3", "e1", "m3"}},
        {12, 7, {"m3", "e1", "m3", "e3", "m3", "e3", "m3"}},
        {10, 5, {"m3", "e1", "m3", "e3", "m3", "e1", "m1"}},
        {20, 6, {"m3", "e1", "m3", "e1", "m3", "e2", "m3", "e1", "m3", "e1", "m3", "m2"}},
        {9, 9, {"m3", "e1", "m3", "e3", "m2", "e3", "m1", "e2"}},
        {6, 12, {"m3", "e1", "m1", "e3", "m1", "e3", "m1", "e3", "e2"}},
        {3, 5, {"m3", "e1", "e3", "e1"}},
        // Shorter paths than the first segment's three: the map draws what there is.
        {2, 0, {"m2"}},
        {1, 1, {"m1", "e1"}},
        {0, 2, {"e1", "e1"}},
        {0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sizes(MapGraphicsBuilder::PlanPackagesLayout(c.main, c.extra)), c.layout)
            << c.main << " main, " << c.extra << " extra";
}

TEST(MapLayoutTest, EveryPackageIsPlacedOnceInListOrderAndNoSegmentIsEmpty) {
    for (int main = 0; main <= 24; ++main) {
        for (int extra = 0; extra <= 24; ++extra) {
            int nextMain = 0, nextExtra = 0;
            for (const auto& s : MapGraphicsBuilder::PlanPackagesLayout(main, extra)) {
                ASSERT_GE(s.size, 1) << main << "/" << extra;
                ASSERT_LE(s.size, 3) << main << "/" << extra;
                int& next = s.extra ? nextExtra : nextMain;
                ASSERT_EQ(s.start, next) << main << "/" << extra;
                next += s.size;
            }
            EXPECT_EQ(nextMain, main) << main << "/" << extra;
            EXPECT_EQ(nextExtra, extra) << main << "/" << extra;
        }
    }
}

TEST(MapLayoutTest, SplittingAPlanKeepsItsPackagesAndStopsWhenTheSplitSizeRunsOut) {
    // The extra plan of five packages split towards five segments ends at four: 1, 2, 1, 1.
    MapGraphicsBuilder::MapPackagesSegmentsInfo plan(5);
    MapGraphicsBuilder::SplitSegmentsUntilTarget(plan, 5, 2);
    EXPECT_EQ(plan.FullSegmentsCount, 0);
    EXPECT_EQ(plan.PartialSegments, (std::vector<int>{1, 2, 1, 1}));
    // A plan without segments is left alone.
    MapGraphicsBuilder::MapPackagesSegmentsInfo empty(0);
    MapGraphicsBuilder::SplitSegmentsUntilTarget(empty, 3, 2);
    EXPECT_EQ(empty.TotalSegmentsCount(), 0);
    // Segment sizes by index: full ones, then the partial ones, then none.
    MapGraphicsBuilder::MapPackagesSegmentsInfo seven(7);
    EXPECT_EQ(MapGraphicsBuilder::GetNextSegmentSize(seven, 0), 3);
    EXPECT_EQ(MapGraphicsBuilder::GetNextSegmentSize(seven, 1), 3);
    EXPECT_EQ(MapGraphicsBuilder::GetNextSegmentSize(seven, 2), 1);
    EXPECT_EQ(MapGraphicsBuilder::GetNextSegmentSize(seven, 3), 0);
}

}  // namespace
