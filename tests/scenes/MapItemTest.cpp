// The image map item: regions hit by their gray masks (the first listed
// wins, gray 255 is outside), hovered and pressed with the real mouse, and
// painted in the colour of their state through their masks.

#include "SceneFixtures.h"

#include "../imaging/RegisteredDecoders.h"

#include "core/Files.h"
#include "resources/iFilers.h"
#include "scenes/iMaps.h"
#include "support/TempFolder.h"

#include <QImage>

namespace scenes_test {
namespace {

// A 40 x 30 mask: gray 0 inside rect, 255 elsewhere.
void WriteMask(const TempFolder& folder, const std::string& name, QRect inside)
{
    QImage mask(40, 30, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(mask.save(QString::fromStdString(folder.File(name)), "PNG"));
}

class MapItemTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        director->Filer()->SetPath(TitlePath(folder.Path().string()));
        WriteMask(folder, "left.png", QRect(0, 0, 20, 30));
        WriteMask(folder, "middle.png", QRect(10, 0, 20, 30)); // overlaps both
        folder.Write("broken.png", "not a picture");
        TiScene* scene = Scene("map");
        TiLayer* layer = Layer(scene);
        Fill(layer, MakeRect(0, 0, kWidth, kHeight), clBlack);
        map = new TiMap(form.get());
        map->SetViewPositionX(10);
        map->SetViewPositionY(10);
        map->SetViewSizeX(40);
        map->SetViewSizeY(30);
        map->FileNames()->SetText("left.png\nmissing.png\nbroken.png\n\nmiddle.png");
        map->SetColor(clBlue);
        map->SetColorHovered(clLime);
        map->SetColorPressed(clRed);
        map->SetColorPressedHovered(TColor(0x00FFFF)); // yellow
        map->OnPress = TNotifyEvent([this](TObject*) { ++presses; });
        map->SetLayer(layer);
        director->SetSceneStart(scene);
        director->DirectorStart();
    }

    TRegisteredDecoders decoders;
    TempFolder folder;
    TiMap* map = nullptr;
    int presses = 0;
};

TEST_F(MapItemTest, RegionsAreHitWhereTheirMasksAreNotWhite)
{
    ASSERT_TRUE(map->Prepared());
    ASSERT_EQ(map->MaskCount(), 5);
    EXPECT_NE(map->Mask(0), nullptr);
    EXPECT_EQ(map->Mask(1), nullptr) << "missing";
    EXPECT_EQ(map->Mask(2), nullptr) << "not a picture";
    EXPECT_EQ(map->Mask(3), nullptr) << "empty line";
    EXPECT_NE(map->Mask(4), nullptr);
    EXPECT_EQ(map->RegionAt(MakePointReal(5, 5)), 0);
    EXPECT_EQ(map->RegionAt(MakePointReal(15, 5)), 0) << "the first listed wins";
    EXPECT_EQ(map->RegionAt(MakePointReal(25, 5)), 4);
    EXPECT_EQ(map->RegionAt(MakePointReal(35, 5)), -1) << "255 is outside";
    EXPECT_EQ(map->RegionAt(MakePointReal(-1, 5)), -1);
    EXPECT_EQ(map->RegionAt(MakePointReal(45, 5)), -1);
    // Painted through the masks, the rest left as it was.
    EXPECT_EQ(Frame(12, 12), 0x0000FFu);
    EXPECT_EQ(Frame(37, 12), 0x0000FFu);
    EXPECT_EQ(Frame(45, 12), 0u);
}

TEST_F(MapItemTest, TheMouseHoversAndPressesRegions)
{
    MouseMove(display, 12 + 25, 15); // region 4 at (25..29)
    MouseMove(display, 10 + 25, 15);
    EXPECT_EQ(map->FileHovered(), 4);
    EXPECT_EQ(Frame(35, 15), 0x00FF00u);
    MouseClick(display, 35, 15);
    EXPECT_EQ(map->FilePressed(), 4);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Frame(35, 15), 0xFFFF00u) << "pressed and hovered";
    MouseClick(display, 35, 15);
    EXPECT_EQ(presses, 1) << "pressing the pressed region again does nothing";
    MouseMove(display, 12, 15);
    EXPECT_EQ(map->FileHovered(), 0);
    EXPECT_EQ(Frame(35, 15), 0xFF0000u) << "pressed";
    EXPECT_EQ(Frame(12, 15), 0x00FF00u) << "hovered";
    MouseMove(display, 47, 15); // inside the item, outside every region
    EXPECT_EQ(map->FileHovered(), -1);

    // Only the states asked for are painted.
    map->SetColorVisible(TiMapVisibles{TiMapVisible::ivPressed});
    EXPECT_EQ(Frame(12, 15), 0u);
    EXPECT_EQ(Frame(35, 15), 0xFF0000u);
}

} // namespace
} // namespace scenes_test
