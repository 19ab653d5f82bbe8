// The furniture arrangement's text: records read and written exactly, a
// damaged record left out while the others count, the level a piece belongs
// to, and the arrangement kept per design in the user's settings.
#include "app/FurnitureArrangement.h"
#include "app/FurnitureStore.h"
#include "support/ScopedPlatformHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(FurnitureArrangement, ReadsAndWritesTheRecords)
{
    const std::string text = "0,-120,35,3,1,2|1,40,-60,4,0,0|4,0,0,8,16,7";
    const TiFurnitureRecords records = ParseArrangement(text);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (TiFurnitureRecord{0, -120, 35, 3, 1, 2}));
    EXPECT_EQ(records[1], (TiFurnitureRecord{1, 40, -60, 4, 0, 0}));
    EXPECT_EQ(records[2], (TiFurnitureRecord{4, 0, 0, 8, 16, 7}));
    EXPECT_EQ(ArrangementText(records), text);
    EXPECT_TRUE(ParseArrangement("").empty());
    EXPECT_EQ(ArrangementText({}), "");
}

TEST(FurnitureArrangement, DamagedRecordsAreLeftOutAndTheOthersCount)
{
    const TiFurnitureRecord good{0, 5, -6, 2, 3, 4};
    const std::string goodText = "0,5,-6,2,3,4";
    struct Case {
        const char* what;
        std::string record;
    };
    const Case cases[] = {
        {"five numbers", "0,1,2,3,4"},
        {"seven numbers", "0,1,2,3,4,5,6"},
        {"a letter", "0,1,x,3,4,5"},
        {"a number and letters", "0,12ab,2,3,4,5"},
        {"a space", "0, 1,2,3,4,5"},
        {"a plus sign", "0,+1,2,3,4,5"},
        {"an empty number", "0,,2,3,4,5"},
        {"beyond 32 bits", "0,2147483648,2,3,4,5"},
        {"a decimal point", "0,1.5,2,3,4,5"},
        {"plan 5", "5,0,0,0,0,0"},
        {"plan -1", "-1,0,0,0,0,0"},
        {"rotation 8", "0,0,0,0,0,8"},
        {"rotation -1", "0,0,0,0,0,-1"},
        {"an empty record", ""},
        {"bytes of another code page", "0,1,2,3,4,\xb9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TiFurnitureRecords records = ParseArrangement(goodText + "|" + c.record + "|" + goodText);
        EXPECT_EQ(records, (TiFurnitureRecords{good, good}));
    }
    // The extremes that do fit are kept as they are.
    const std::string extremes = "4,-2147483648,2147483647,-3,99,0";
    EXPECT_EQ(ArrangementText(ParseArrangement(extremes)), extremes);
    // A trailing separator ends nothing.
    EXPECT_EQ(ParseArrangement(goodText + "|"), (TiFurnitureRecords{good}));
}

TEST(FurnitureArrangement, APieceBelongsToTheNearestLevelTheEarlierOnATie)
{
    // Level 1 at 0..200, level 2 at 280..480 (a gap of 80).
    const std::vector<TiPlanSpan> levels = {{0, 200}, {280, 200}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(NearestPlan(levels, 100), 0);
    EXPECT_EQ(NearestPlan(levels, 230), 0);  // 30 right of level 1, 50 left of level 2
    EXPECT_EQ(NearestPlan(levels, 240), 0);  // exactly between
    EXPECT_EQ(NearestPlan(levels, 241), 1);
    EXPECT_EQ(NearestPlan(levels, 900), 1);
    EXPECT_EQ(NearestPlan(levels, -50), 0);
    // A level that is not there is never chosen.
    EXPECT_EQ(NearestPlan({{0, 0}, {500, 100}}, 0), 1);
    EXPECT_EQ(NearestPlan({}, 0), -1);
}

TEST(FurnitureStore, KeepsOneArrangementPerDesignAndFallsBackToTheDefault)
{
    TScopedRegistryFile settings;
    EXPECT_EQ(TiFurnitureStore::Read("Aster", "0,1,2,3,4,5"), "0,1,2,3,4,5");
    ASSERT_TRUE(TiFurnitureStore::Write("Aster", "0,10,20,1,2,3"));
    ASSERT_TRUE(TiFurnitureStore::Write("Brzoza", ""));
    EXPECT_EQ(TiFurnitureStore::Read("Aster", "default"), "0,10,20,1,2,3");
    // An empty arrangement stored is the user's choice, not a missing one.
    EXPECT_EQ(TiFurnitureStore::Read("Brzoza", "default"), "");
    ASSERT_TRUE(TiFurnitureStore::Write("Aster", "1,0,0,0,0,0"));
    EXPECT_EQ(TiFurnitureStore::Read("Aster", ""), "1,0,0,0,0,0");
    EXPECT_EQ(TiFurnitureStore::Read("Brzoza", "default"), "");
    // A value of another type is as good as none.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(TiFurnitureStore::Key, true));
        registry.WriteInteger("Dune", 7);
    }
    EXPECT_EQ(TiFurnitureStore::Read("Dune", "default"), "default");
    // A design without a name has nowhere to keep its furniture.
    EXPECT_FALSE(TiFurnitureStore::Write("", "0,0,0,0,0,0"));
    EXPECT_EQ(TiFurnitureStore::Read("", "default"), "default");
}

} // namespace
