// The recolourable house picture on a real page: frames read from name
// patterns and lists, band maps stacked from files, repainting by the
// bands' formula, mirroring, the hover highlight and its animation, and
// channel selection whose clicks fall through where no surface is.
#include "pages/iEffectControlsFixtures.h"

#include "app/ChromeFrames.h"
#include "app/ChromeHighlight.h"
#include "app/iChromesOld.h"
#include "animation/iDirectorsOld.h"
#include "core/StringLists.h"

using namespace effects_test;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A gray picture: the left half s = 200, the right half s = 100, a pale
// stripe of 250 at the bottom (rows 25..29), where no surface lies.
std::unique_ptr<TiBitmap24> HousePicture(uint8_t left = 200)
{
    auto picture = std::make_unique<TiBitmap24>();
    TiBitmap24& p = *picture;
    p.SetSize(kWidth, kHeight);
    p.FillRect(MakeRect(0, 0, 20, 25), TColor(left * 0x010101));
    p.FillRect(MakeRect(20, 0, 20, 25), 0x646464);
    p.FillRect(MakeRect(0, 25, kWidth, 5), 0xFAFAFA);
    return picture;
}

// Band 0 (walls) covers the left half, band 1 (roof) the right half; band 2
// holds a 64 at (5, 5) and a 65 at (25, 5), below the others' weight there
// except that (5, 5) and (25, 5) are left out of bands 0 and 1.
std::unique_ptr<TiBitmap8> Band(int band)
{
    auto map = std::make_unique<TiBitmap8>();
    map->SetSize(kWidth, kHeight);
    map->Fill(0);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if ((band == 0 && x < 20) || (band == 1 && x >= 20))
                map->ScanLine(y)[x] = 255;
        }
    map->ScanLine(5)[5] = band == 2 ? 64 : 0;
    map->ScanLine(5)[25] = band == 2 ? 65 : 0;
    return map;
}

std::unique_ptr<TiBitmap8> StackedMap()
{
    auto map = std::make_unique<TiBitmap8>();
    map->SetSize(kWidth, 3 * kHeight);
    for (int t = 0; t < 3; ++t) {
        const auto band = Band(t);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(map->ScanLine(t * kHeight + y), band->ScanLine(y), kWidth);
    }
    return map;
}

// The bands' formula for one fully weighted band: s multiplied by the colour.
TColor Repainted(uint8_t gray, TColor color)
{
    TColor result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int(color >> shift) & 255;
        const int w = c * 255;
        result |= TColor((gray * w / 256) / 256) << shift;
    }
    return result;
}

constexpr TColor clRoof = 0x2040C0;  // a brick red
constexpr TColor clWalls = 0x90D0F0; // a light cream

class ChromeTest : public EffectPageTest {
protected:
    void SetUp() override
    {
        EffectPageTest::SetUp();
        // The director runs the highlight; the page draws at once.
        director = new TiDirectorOld(form.get());
        pages->SetDirector(director);
        page->SetRefreshByDirector(false);
    }
    ChromeTest()
    {
        pictures.Add("k1.efx", *HousePicture());
        pictures.Add("k2.efx", *HousePicture(160));
        pictures.Add("m1.efx", *StackedMap());
        pictures.Add("m2.efx", *StackedMap());
        pictures.Add("b0.efx", *Band(0));
        pictures.Add("b1.efx", *Band(1));
        pictures.Add("b2.efx", *Band(2));
    }

    TiChromeOld* NewChrome(const std::string& name, const TRect& bounds)
    {
        auto* chrome = New<TiChromeOld>(name, bounds);
        chrome->SetBitmapFileName("k#.efx");
        chrome->SetChannelFileName("m#.efx");
        chrome->SetFrameCount(2);
        return chrome;
    }

    TiDirectorOld* director = nullptr;
};

} // namespace

TEST(ChromeFrames, NamesFromPatternsAndLists)
{
    EXPECT_EQ(FrameNumberText(1, 36), "01");
    EXPECT_EQ(FrameNumberText(36, 36), "36");
    EXPECT_EQ(FrameNumberText(2, 2), "2");
    EXPECT_EQ(FrameNumberText(7, 100), "007");
    TStringList list;
    list.Add("front.jpg");
    EXPECT_EQ(FrameFileName("anim\\k#.jpg", list, 9, 36), "anim\\k09.jpg");
    EXPECT_EQ(FrameFileName("", list, 1, 2), "front.jpg");
    EXPECT_EQ(FrameFileName("", list, 2, 2), "");
    EXPECT_EQ(BandFileNames("a.png,,c.png", true), (std::vector<std::string>{"a.png", "", "c.png"}));
    EXPECT_EQ(BandFileNames("a.png", false), (std::vector<std::string>{"a.png"}));
}

TEST(ChromeHighlight, PulsesFadesAndShiftsColoursByTheirValue)
{
    // Hovered for 15 frames: a flash of 0.4, 0.25, down to -0.25 at phase 8,
    // up to 0 at 11 and 0.25 at phase 2 again.
    TiChromeHighlight hovered;
    hovered.Start();
    std::vector<double> amounts{hovered.Amount};
    for (int frame = 0; frame < 14; ++frame) {
        hovered.Step();
        amounts.push_back(hovered.Amount);
    }
    const std::vector<double> expected{0.4, 0.25, 0.25 * 2 / 3, 0.25 / 3, 0, -0.25 / 3, -0.25 * 2 / 3, -0.25,
                                       -0.25 * 2 / 3, -0.25 / 3, 0, 0.25 / 3, 0.25 * 2 / 3, 0.25, 0.25 * 2 / 3};
    ASSERT_EQ(amounts.size(), expected.size());
    for (size_t i = 0; i < amounts.size(); ++i)
        EXPECT_NEAR(amounts[i], expected[i], 1e-9) << "frame " << i;

    // Faded from anywhere in the pulse it comes to rest within a few frames.
    for (int start = 0; start < 14; ++start) {
        TiChromeHighlight h;
        h.Start();
        for (int i = 0; i < start; ++i)
            h.Step();
        h.Fade();
        int frames = 0;
        while (h.Step())
            ASSERT_LT(++frames, 8) << "from frame " << start;
        EXPECT_EQ(h.Amount, 0) << "from frame " << start;
    }

    // Value 51 %: the components go down by 0.4 x 128 = 51; value 50 %: up.
    const struct {
        TColor color;
        double amount;
        TColor expected;
    } cases[] = {
        {0x828282, 0.4, 0x4F4F4F}, // value 51 %
        {0x808080, 0.4, 0xB3B3B3}, // value 50 %
        {0x1E0000, 0.4, 0x513333}, // dark blue lightens, clamped at 255 nowhere
        {0x202020, -0.4, 0x000000}, // a dark colour pulsing darker clamps at 0
        {0xFFFFFF, 0.25, 0xDFDFDF},
        {0x123456, 0, 0x123456},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighlightedColor(c.color, c.amount), c.expected) << std::hex << c.color << " " << c.amount;
}

TEST_F(ChromeTest, RepaintsASurfaceByTheBandFormulaLeavingTheOthers)
{
    auto* chrome = NewChrome("view", MakeRect(50, 40, kWidth, kHeight));
    auto* list = New<TiChromeOld>("list", MakeRect(150, 40, kWidth, kHeight));
    // Bands from files of their own; the second band's name is empty.
    list->BitmapFileList()->Add("k1.efx");
    list->ChannelFileList()->Add("b0.efx,,b2.efx");
    Start();

    ASSERT_EQ(chrome->FramesLoaded(), 2);
    EXPECT_EQ(chrome->ChannelCount(), 3); // a 90-row map under a 30-row picture
    // White surfaces: the picture as it is (255 weight of white scales by 255/256).
    EXPECT_EQ(Shown(53, 48), Repainted(200, clWhite));
    chrome->SetChannelColor(1, clRoof);
    EXPECT_EQ(Shown(73, 48), Repainted(100, clRoof));
    EXPECT_EQ(Shown(53, 48), Repainted(200, clWhite));
    chrome->SetChannelColor(0, clWalls);
    EXPECT_EQ(Shown(53, 48), Repainted(200, clWalls));
    EXPECT_EQ(Shown(73, 48), Repainted(100, clRoof));
    // Where no band weighs, the picture shows unchanged.
    EXPECT_EQ(Shown(60, 67), TColor(0xFAFAFA));

    // Channel under a point: 64 selects nothing, 65 selects.
    EXPECT_EQ(chrome->ChannelAt(5, 5), -1);
    EXPECT_EQ(chrome->ChannelAt(25, 5), 2);
    EXPECT_EQ(chrome->ChannelAt(2, 2), 0);
    EXPECT_EQ(chrome->ChannelAt(30, 2), 1);
    EXPECT_EQ(chrome->ChannelAt(30, 27), -1);

    // Frame 2 has a darker left half; frames outside 1..2 are ignored.
    chrome->SetFrame(2);
    EXPECT_EQ(Shown(53, 48), Repainted(160, clWalls));
    chrome->SetFrame(3);
    chrome->SetFrame(0);
    EXPECT_EQ(chrome->Frame(), 2);

    // Mirrored: the roof is now on the left.
    chrome->SetFlipHorizontal(true);
    EXPECT_EQ(Shown(53, 48), Repainted(100, clRoof));
    EXPECT_EQ(chrome->ChannelAt(2, 2), 1);
    chrome->SetFlipHorizontal(false);
    EXPECT_EQ(Shown(53, 48), Repainted(160, clWalls));

    // The stacked bands: band 1 left empty, so the right half is no surface.
    EXPECT_EQ(list->ChannelCount(), 3);
    list->SetChannelColors({clWalls, clRoof});
    EXPECT_EQ(Shown(153, 48), Repainted(200, clWalls));
    EXPECT_EQ(Shown(173, 48), TColor(0x646464));
    EXPECT_EQ(list->ChannelAt(25, 5), 2);

    // The plain drawing for the clipboard has the chosen colours only.
    TiBitmap24 plain;
    chrome->DrawPlain(plain);
    EXPECT_EQ(BufferColor(plain, 3, 8), Repainted(160, clWalls));

    // An external picture and map take precedence.
    const auto external = HousePicture(40);
    const auto externalMap = StackedMap();
    chrome->SetExternal(external.get(), externalMap.get());
    EXPECT_EQ(Shown(53, 48), Repainted(40, clWalls));
    chrome->SetExternal(nullptr, nullptr);
    EXPECT_EQ(Shown(53, 48), Repainted(160, clWalls));
}

TEST_F(ChromeTest, AFileThatCannotBeReadShowsNothingAndADamagedFrameOnlyItself)
{
    pictures.Add("bad2.efx", "BAD picture");
    auto* missing = NewChrome("missing", MakeRect(50, 40, kWidth, kHeight));
    missing->SetChannelFileName("m#.efx,gone.efx");
    auto* damaged = New<TiChromeOld>("damaged", MakeRect(150, 40, kWidth, kHeight));
    damaged->BitmapFileList()->Add("k1.efx");
    damaged->BitmapFileList()->Add("bad2.efx");
    damaged->ChannelFileList()->Add("m1.efx");
    damaged->ChannelFileList()->Add("m2.efx");
    damaged->SetFrameCount(2);
    Start();

    EXPECT_EQ(missing->FramesLoaded(), 0);
    EXPECT_EQ(Shown(53, 48), clSand);
    ASSERT_EQ(damaged->FramesLoaded(), 2);
    EXPECT_EQ(Shown(153, 48), Repainted(200, clWhite));
    damaged->SetFrame(2);
    EXPECT_TRUE(damaged->Picture().IsEmpty());
    EXPECT_EQ(Shown(153, 48), clSand);
    damaged->SetFrame(1);
    EXPECT_EQ(Shown(153, 48), Repainted(200, clWhite));
}

TEST_F(ChromeTest, HoverHighlightsOnlyTheSurfaceUnderTheMouseAndClicksFallThroughGaps)
{
    // A button-like control below the picture notes the clicks it gets.
    TLog below;
    auto* under = new pages_test::TSwatch(form.get(), page, "under", MakeRect(40, 30, 60, 50), clSlate);
    under->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { below.push_back("under"); });
    auto* chrome = NewChrome("view", MakeRect(50, 40, kWidth, kHeight));
    chrome->SetHoverEnabled(true);
    chrome->SetSelectEnabled(true);
    chrome->OnSelectChannel = Note("select");
    Start();
    chrome->SetChannelColors({clWalls, clRoof});

    MouseMove(page, 73, 48);
    EXPECT_EQ(chrome->HoveredChannel(), 1);
    EXPECT_EQ(chrome->EffectiveColor(1), HighlightedColor(clRoof, 0.4));
    EXPECT_EQ(chrome->EffectiveColor(0), clWalls);
    EXPECT_EQ(Shown(73, 48), Repainted(100, HighlightedColor(clRoof, 0.4)));
    EXPECT_EQ(Shown(53, 48), Repainted(200, clWalls));

    // The frame director runs the pulse while the page is shown.
    director->Frame();
    EXPECT_EQ(chrome->EffectiveColor(1), HighlightedColor(clRoof, 0.25));
    EXPECT_EQ(Shown(73, 48), Repainted(100, HighlightedColor(clRoof, 0.25)));
    EXPECT_EQ(chrome->EffectiveColor(0), clWalls);

    // Onto the walls: they flash, the roof comes to rest.
    MouseMove(page, 53, 48);
    EXPECT_EQ(chrome->HoveredChannel(), 0);
    EXPECT_EQ(Shown(53, 48), Repainted(200, HighlightedColor(clWalls, 0.4)));
    for (int frame = 0; frame < 8; ++frame)
        chrome->AnimateHighlight();
    EXPECT_EQ(chrome->EffectiveColor(1), clRoof);
    EXPECT_EQ(Shown(73, 48), Repainted(100, clRoof));

    // A click on a surface chooses it.
    MouseClick(page, 73, 48);
    EXPECT_EQ(chrome->SelectChannel(), 1);
    EXPECT_EQ(log, (TLog{"select"}));
    EXPECT_TRUE(below.empty());
    // A click where no surface lies reaches the control below.
    MouseClick(page, 60, 67);
    EXPECT_EQ(below, (TLog{"under"}));
    EXPECT_EQ(chrome->SelectChannel(), 1);
    MouseClick(page, 55, 45); // (5, 5) weighs 64 at most: no surface either
    EXPECT_EQ(below, (TLog{"under", "under"}));
    MouseClick(page, 53, 48);
    EXPECT_EQ(chrome->SelectChannel(), 0);
    EXPECT_EQ(log, (TLog{"select", "select"}));

    // Leaving: nothing hovered, every surface back to its colour.
    MouseMove(page, 250, 150);
    EXPECT_EQ(chrome->HoveredChannel(), -1);
    for (int frame = 0; frame < 8; ++frame)
        chrome->AnimateHighlight();
    EXPECT_EQ(Shown(53, 48), Repainted(200, clWalls));
}
