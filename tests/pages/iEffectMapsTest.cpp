// Image maps on a real page: regions read from gray masks, hovered and
// selected under real mouse moves and presses, painted in the colour of
// their state where ColorVisible allows it, and hit only over a region.
#include "iEffectControlsFixtures.h"

#include "pages/iEffectMaps.h"

using namespace effects_test;

TEST_F(EffectPageTest, AnImageMapHighlightsAndSelectsItsRegions)
{
    pictures.Add("left.efx", GrayPicture(40, 30, 255, MakeRect(0, 0, 20, 30), 0));
    pictures.Add("right.efx", GrayPicture(40, 30, 255, MakeRect(20, 0, 20, 30), 0));
    pictures.Add("damaged.efx", "BAD picture");
    auto* map = New<TiEffectMap>("map", MakeRect(50, 50, 40, 30));
    for (const char* line : {"left.efx", "", "damaged.efx", "right.efx"})
        map->FileNames()->Add(line);
    map->SetColor(clLeaf);
    map->SetColorHovered(clBrick);
    map->SetColorPressed(clSlate);
    map->SetColorPressedHovered(clBlue);
    map->OnPress = Note("press");
    Start();

    ASSERT_EQ(map->RegionCount(), 4);
    EXPECT_EQ(map->Region(1), nullptr);
    EXPECT_EQ(map->Region(2), nullptr);
    EXPECT_EQ(Shown(55, 60), clLeaf);
    EXPECT_EQ(Shown(80, 60), clLeaf);
    // Column 0 and row 0 of a mask never count: the map is not hit there.
    EXPECT_EQ(page->ControlAtPos(MakePoint(50, 60)), nullptr);
    EXPECT_EQ(page->ControlAtPos(MakePoint(55, 50)), nullptr);
    EXPECT_EQ(page->ControlAtPos(MakePoint(51, 51)), map);

    map->SetColorVisible({TiEffectMapState::mvHovered, TiEffectMapState::mvPressed,
                          TiEffectMapState::mvPressedHovered});
    EXPECT_EQ(Shown(55, 60), clSand);
    MouseMove(page, 55, 60);
    EXPECT_EQ(map->FileHovered(), 0);
    EXPECT_EQ(Shown(55, 60), clBrick);
    EXPECT_EQ(Shown(80, 60), clSand);
    MousePress(page, 55, 60);
    MouseRelease(page, 55, 60);
    EXPECT_EQ(map->FilePressed(), 0);
    EXPECT_EQ(Shown(55, 60), clBlue);
    MouseClick(page, 56, 60); // the selected region again: no new selection
    EXPECT_EQ(log, (TLog{"press"}));

    MouseMove(page, 80, 60);
    EXPECT_EQ(map->FileHovered(), 3);
    EXPECT_EQ(Shown(55, 60), clSlate);
    EXPECT_EQ(Shown(80, 60), clBrick);
    MouseMove(page, 200, 150);
    EXPECT_EQ(map->FileHovered(), -1);
    EXPECT_EQ(Shown(80, 60), clSand);
    EXPECT_EQ(map->FilePressed(), 0);

    // Unloaded, the regions are gone.
    map->Unload();
    EXPECT_EQ(map->RegionCount(), 0);
}
