/*
 * Tests for TiGraphic, which loads a picture and an optional mask through a TiFiler and prepares
 * an image or surface. Its Kind follows from DrawKind, FillStyle and the memory settings. It draws
 * into another TiGraphic by fill, copy, blend, colour key, alignment or tiling, always clipped to
 * its Bounds. Pictures are BMP bytes built in memory and served by TMemoryFiler. Targets come from
 * Target and sources from Source, and Prepare must succeed before DrawGraphic. TTestDisplay stands
 * in for a display, so surface graphics, lost surfaces and display teardown can be exercised. The
 * last test pins the published property list.
 */
#include "imaging/iGraphics.h"

#include "ImageWriters.h"
#include "RegisteredDecoders.h"
#include "core/Exceptions.h"
#include "resources/iFilers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Files served from memory.
class TMemoryFiler : public TiFiler {
public:
    // Maps a file name to the file's bytes.
    std::map<std::string, std::string> Files;
    // An unknown name returns false without touching the stream. A known name's bytes are written,
    // then the position is rewound to 0 so the reader starts at the beginning.
    bool Load(const std::string& name, TMemoryStream& stream) override
    {
        auto it = Files.find(name);
        if (it == Files.end())
            return false;
        stream.WriteBuffer(it->second.data(), int64_t(it->second.size()));
        stream.SetPosition(0);
        return true;
    }
    bool Exists(const std::string& name) override { return Files.count(name) != 0; }
};

// A display whose back surface is a plain memory surface.
class TTestDisplay : public TiGraphicDisplay {
public:
    // A 64 x 32 surface, which BackSurface returns as the display's back surface.
    TiGraphicSurface Back{64, 32};
    std::vector<TiGraphic*> Graphics;
    TiGraphicSurface* BackSurface() override { return &Back; }
    void GraphicRegister(TiGraphic* graphic) override { Graphics.push_back(graphic); }
    // std::erase removes every occurrence of the graphic, so registering twice and unregistering
    // once leaves none.
    void GraphicUnregister(TiGraphic* graphic) override { std::erase(Graphics, graphic); }
    void Notify(TiGraphicNotice notice)
    {
        // Iterates over a copy, so a graphic that unregisters itself while handling the notice
        // does not disturb the loop.
        for (TiGraphic* graphic : std::vector<TiGraphic*>(Graphics))
            graphic->DisplayNotice(notice);
    }
};

// A 24-bit picture whose pixel (x, y) has colour(x, y) as 0x00RRGGBB.
template <class Colour>
std::string Picture(int width, int height, Colour colour)
{
    TBmpPicture bmp;
    bmp.Width = width;
    // A negative height stores the rows top-down, so row 0 of Rows is y 0 of the picture.
    bmp.Height = -height;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // Each pixel is pushed as blue, green, red, the 24-bit BMP byte order, taken from the
            // low byte of colour upwards.
            row.push_back(uint8_t(c));
            row.push_back(uint8_t(c >> 8));
            row.push_back(uint8_t(c >> 16));
        }
        bmp.Rows.push_back(row);
    }
    return WriteBMP(bmp);
}

// Builds an 8-bit BMP with a grey ramp palette, entry i being i, i, i. Every pixel is the index
// level, so each pixel reads as grey level level.
std::string Gray(int width, int height, uint8_t level)
{
    TBmpPicture bmp;
    bmp.Width = width;
    bmp.Height = -height;
    bmp.BitsPerPixel = 8;
    bmp.Palette.resize(256 * 4);
    for (int i = 0; i < 256; ++i)
        std::fill_n(bmp.Palette.begin() + i * 4, 3, uint8_t(i));
    bmp.Rows.assign(height, std::vector<uint8_t>(width, level));
    return WriteBMP(bmp);
}

class GraphicTest : public ::testing::Test {
protected:
    TRegisteredDecoders decoders;
    TMemoryFiler filer;

    // A blank memory graphic to draw into, filled with fill.
    std::unique_ptr<TiGraphic> Target(int width, int height, uint32_t fill = 0)
    {
        auto target = std::make_unique<TiGraphic>();
        target->SetDrawKind(TiGraphic::kMemory);
        target->SetFillStyle(TiGraphicFillStyle::idCopy);
        target->SetSize(width, height);
        target->SetBounds(MakeRect(0, 0, width, height));
        EXPECT_TRUE(target->Prepare());
        target->Image()->DrawFillRect(fill);
        return target;
    }

    // Only stores settings. Nothing is loaded until the test calls Prepare.
    std::unique_ptr<TiGraphic> Source(TiGraphicFillStyle style, const std::string& bitmap, const std::string& mask,
                                      TRect bounds)
    {
        auto graphic = std::make_unique<TiGraphic>();
        graphic->SetFiler(&filer);
        graphic->SetDrawKind(TiGraphic::kMemory);
        graphic->SetFillStyle(style);
        graphic->SetFileBitmap(bitmap);
        graphic->SetFileMask(mask);
        graphic->SetBounds(bounds);
        return graphic;
    }

    // Keeps the low 24 bits of the pixel, so its top byte never affects a comparison.
    static uint32_t Rgb(const TiGraphic& target, int x, int y) { return target.Image()->GetPixel(x, y) & 0xFFFFFF; }
};

TEST_F(GraphicTest, KindFollowsDrawKindFillStyleAndMemory)
{
    using S = TiGraphicFillStyle;
    // drawKind 0 always gives 0. drawKind 1 gives 0 for idNone and idFill, else 1. drawKind 2
    // gives 0 for idFill and 1 for blends. A plain copy gives 2, except 1 when Memory is set
    // without MemorySurface.
    struct Case {
        uint8_t drawKind;
        S style;
        bool memory;
        bool memorySurface;
        uint8_t kind;
    } cases[] = {
        {0, S::idCopy, false, false, 0},   {1, S::idNone, false, false, 0},  {1, S::idFill, false, false, 0},
        {1, S::idCopy, false, false, 1},   {1, S::idBlend, false, false, 1}, {1, S::idFillBlend, false, false, 1},
        {2, S::idFill, false, false, 0},   {2, S::idCopy, false, false, 2},  {2, S::idBlend, false, false, 1},
        {2, S::idCopy, true, false, 1},    {2, S::idCopy, true, true, 2},    {2, S::idFillBlend, false, true, 1},
    };
    for (const Case& c : cases) {
        TiGraphic graphic;
        graphic.SetMemory(c.memory);
        graphic.SetMemorySurface(c.memorySurface);
        graphic.SetDrawKind(c.drawKind);
        graphic.SetFillStyle(c.style);
        EXPECT_EQ(graphic.Kind(), c.kind) << int(c.drawKind) << " " << int(c.style) << " " << c.memory;
    }
}

TEST_F(GraphicTest, FillNeedsNoFileAndFillsItsBoundsOnly)
{
    auto target = Target(8, 8, 0x000000);
    TiGraphic fill;
    fill.SetDrawKind(TiGraphic::kMemory);
    fill.SetFillStyle(TiGraphicFillStyle::idFill);
    // FillColor is read with its low byte as red, so 0x0000FF reads back from the image as
    // 0xFF0000.
    fill.SetFillColor(0x0000FF); // red as a platform colour
    // MakeRect takes x, y, width, height. Bounds 2, 2, 10, 3 reach past the 8-wide target, so the
    // fill covers columns 2..7 of rows 2..4 only.
    fill.SetBounds(MakeRect(2, 2, 10, 3));
    EXPECT_TRUE(fill.Prepare());
    // A plain fill needs no file; it prepares to Kind 0.
    EXPECT_EQ(fill.Kind(), 0);
    fill.DrawGraphic(*target);
    EXPECT_EQ(Rgb(*target, 2, 2), 0xFF0000u);
    EXPECT_EQ(Rgb(*target, 7, 4), 0xFF0000u);
    EXPECT_EQ(Rgb(*target, 1, 2), 0u);
    EXPECT_EQ(Rgb(*target, 2, 5), 0u);

    // A blended fill: FillAlpha 128 over black gives half of the colour.
    fill.SetFillAlpha(128);
    fill.SetBounds(MakeRect(0, 6, 8, 2));
    fill.DrawGraphic(*target);
    EXPECT_EQ(Rgb(*target, 0, 6), 0x7F0000u);
    // FillAlpha 255 draws nothing visible: the black pixel at 0, 0 stays 0.
    fill.SetFillAlpha(255);
    fill.SetBounds(MakeRect(0, 0, 1, 1));
    fill.DrawGraphic(*target);
    EXPECT_EQ(Rgb(*target, 0, 0), 0u);
}

TEST_F(GraphicTest, PictureWithMaskTakesTheSmallerSizeAndAlpha)
{
    // A 200 x 100 picture with a 150 x 120 mask: the graphic takes the smaller size in each
    // direction, 150 x 100.
    filer.Files["p.bmp"] = Picture(200, 100, [](int, int) { return 0x102030u; });
    filer.Files["m.bmp"] = Gray(150, 120, 40);
    auto graphic = Source(TiGraphicFillStyle::idBlend, "p.bmp", "m.bmp", MakeRect(0, 0, 300, 300));
    ASSERT_TRUE(graphic->Prepare());
    EXPECT_EQ(graphic->Width(), 150);
    EXPECT_EQ(graphic->Height(), 100);
    // MaskImage stays null for this blend, but AlphaAt still reports the mask's level 40 inside
    // it. Outside the mask, or outside the picture, AlphaAt gives 255.
    EXPECT_EQ(graphic->MaskImage(), nullptr);
    EXPECT_EQ(graphic->AlphaAt(MakePoint(10, 10)), 40);
    EXPECT_EQ(graphic->AlphaAt(MakePoint(160, 10)), 255); // picture outside the mask
    EXPECT_EQ(graphic->AlphaAt(MakePoint(-1, 0)), 255);
    EXPECT_EQ(graphic->AlphaAt(MakePoint(200, 0)), 255);
}

TEST_F(GraphicTest, CopyPlacesThePictureByAlignment)
{
    // A 10 x 4 picture whose columns are numbered in blue.
    filer.Files["p.bmp"] = Picture(10, 4, [](int x, int) { return uint32_t(x + 1); });
    // The expected starts follow from 20 x 10 bounds at 2, 1 and a 10 x 4 picture. Right gives 2 +
    // 20 - 10 = 12 and bottom 1 + 10 - 4 = 7. Centre gives 2 + 10 / 2 = 7 and 1 + 6 / 2 = 4.
    struct Case {
        TiAlignHorz horz;
        TiAlignVert vert;
        TRect bounds;
        int firstX; // target column of the picture's column 0
        int firstY;
    } cases[] = {
        {TiAlignHorz::ihLeft, TiAlignVert::ivTop, MakeRect(2, 1, 20, 10), 2, 1},
        {TiAlignHorz::ihRight, TiAlignVert::ivBottom, MakeRect(2, 1, 20, 10), 12, 7},
        {TiAlignHorz::ihCenter, TiAlignVert::ivCenter, MakeRect(2, 1, 20, 10), 7, 4},
        // Wider than its bounds: starts left of them by half the difference,
        // rounded toward zero (-3 / 2 = -1).
        {TiAlignHorz::ihCenter, TiAlignVert::ivTop, MakeRect(4, 1, 7, 4), 3, 1},
    };
    for (const Case& c : cases) {
        auto target = Target(32, 16, 0x00FFFFFF);
        auto graphic = Source(TiGraphicFillStyle::idCopy, "p.bmp", "", c.bounds);
        graphic->SetAlignHorz(c.horz);
        graphic->SetAlignVert(c.vert);
        ASSERT_TRUE(graphic->Prepare());
        graphic->DrawGraphic(*target);
        // When the picture starts left of the bounds, the first drawn column is the bounds' left
        // edge. In the last row it is column 4, showing picture column 1 with value 2.
        const int visibleLeft = std::max(c.firstX, c.bounds.Left);
        EXPECT_EQ(Rgb(*target, visibleLeft, c.firstY), uint32_t(visibleLeft - c.firstX + 1)) << c.firstX;
        EXPECT_EQ(Rgb(*target, visibleLeft - 1, c.firstY), 0xFFFFFFu) << c.firstX; // clipped to Bounds
        EXPECT_EQ(Rgb(*target, visibleLeft, c.firstY - 1), 0xFFFFFFu) << c.firstX;
        // The row just past the picture's four rows stays white.
        EXPECT_EQ(Rgb(*target, visibleLeft, c.firstY + 4), 0xFFFFFFu) << c.firstX;
    }
}

TEST_F(GraphicTest, TilingCoversTheClipFromTheFirstVisibleTile)
{
    // Each picture pixel encodes its position as y * 16 + x + 1, so any misplaced tile shows up.
    filer.Files["p.bmp"] = Picture(4, 3, [](int x, int y) { return uint32_t(y * 16 + x + 1); });
    auto target = Target(16, 10);
    // The bounds reach left of the target, so the clip starts 5 pixels
    // left of... the target's edge: tiles are laid from the bounds' origin.
    auto graphic = Source(TiGraphicFillStyle::idCopy, "p.bmp", "", MakeRect(-5, -2, 30, 20));
    graphic->SetRepeatHorz(true);
    graphic->SetRepeatVert(true);
    // The source offset is set to 0, 0 explicitly, so the tiling depends only on the bounds'
    // origin.
    graphic->SetSourceOffset(MakePoint(0, 0));
    ASSERT_TRUE(graphic->Prepare());
    graphic->DrawGraphic(*target);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Tiles run from the origin -5, -2, so target column x shows picture column (x + 5)
            // mod 4. For example, x 0 shows column 1 and y 0 shows row 2.
            const int px = ((x + 5) % 4);
            const int py = ((y + 2) % 3);
            ASSERT_EQ(Rgb(*target, x, y), uint32_t(py * 16 + px + 1)) << x << "," << y;
        }
    }
    // With the origin right of the clip's start, the first tile moves back
    // by whole tiles until it covers the clip's left edge.
    auto moved = Source(TiGraphicFillStyle::idCopy, "p.bmp", "", MakeRect(0, 0, 16, 3));
    moved->SetRepeatHorz(true);
    moved->SetAlignHorz(TiAlignHorz::ihRight); // x0 = 0 + 16 - 4 = 12
    ASSERT_TRUE(moved->Prepare());
    auto second = Target(16, 3);
    moved->DrawGraphic(*second);
    // Stepping back from 12 by whole 4-pixel tiles reaches 0, so every column x shows picture
    // column x mod 4.
    for (int x = 0; x < 16; ++x)
        ASSERT_EQ(Rgb(*second, x, 0), uint32_t(x % 4 + 1)) << x;
}

TEST_F(GraphicTest, BlendUsesAlphaAndMasksPaintTheFillColour)
{
    filer.Files["p.bmp"] = Picture(4, 4, [](int, int) { return 0xFF0000u; });
    filer.Files["half.bmp"] = Gray(4, 4, 128);
    filer.Files["clear.bmp"] = Gray(4, 4, 0);
    filer.Files["gone.bmp"] = Gray(4, 4, 255);

    // Picture blended by its alpha: alpha 128, 255 over 0 gives 127.
    auto target = Target(4, 4, 0);
    // The red picture is blended through a mask that is level 128 everywhere.
    auto picture = Source(TiGraphicFillStyle::idBlend, "p.bmp", "half.bmp", MakeRect(0, 0, 4, 4));
    ASSERT_TRUE(picture->Prepare());
    picture->DrawGraphic(*target);
    EXPECT_EQ(Rgb(*target, 1, 1), 0x7F0000u);

    // A mask alone with FillAlpha 0: mask 0 paints FillColor fully.
    for (auto [mask, expected] : {std::pair{"clear.bmp", 0x00FF00u}, std::pair{"gone.bmp", 0x000000u}}) {
        auto t = Target(4, 4, 0);
        // No picture file, only the mask. With the 255 mask the black target stays untouched.
        auto masked = Source(TiGraphicFillStyle::idBlend, "", mask, MakeRect(0, 0, 4, 4));
        masked->SetFillColor(0x00FF00); // green
        ASSERT_TRUE(masked->Prepare());
        masked->DrawGraphic(*t);
        EXPECT_EQ(Rgb(*t, 2, 2), expected) << mask;
    }

    // idFillBlend fills first, then blends: the picture half over blue.
    auto fillBlend = Source(TiGraphicFillStyle::idFillBlend, "p.bmp", "half.bmp", MakeRect(0, 0, 4, 4));
    fillBlend->SetFillColor(0xFF0000); // blue
    ASSERT_TRUE(fillBlend->Prepare());
    auto t2 = Target(4, 4, 0);
    fillBlend->DrawGraphic(*t2);
    // The red picture weighted by 128 gives 0x7F red, and the blue fill weighted by the rest gives
    // 0x7F blue, so the result is 0x7F007F.
    EXPECT_EQ(Rgb(*t2, 0, 0), 0x7F007Fu);
}

TEST_F(GraphicTest, ColourKeyLeavesOutPixelsOfTheFillColour)
{
    // Column 0 is magenta, equal to the key; column 1 is a colour that is not the key.
    filer.Files["p.bmp"] = Picture(2, 1, [](int x, int) { return x == 0 ? 0xFF00FFu : 0x123456u; });
    auto target = Target(2, 1, 0x00ABCDEF);
    auto graphic = Source(TiGraphicFillStyle::idCopy, "p.bmp", "", MakeRect(0, 0, 2, 1));
    graphic->SetFillTransparent(true);
    graphic->SetFillColor(0xFF00FF); // magenta either way round
    ASSERT_TRUE(graphic->Prepare());
    graphic->DrawGraphic(*target);
    // The keyed pixel keeps the target's colour, while the other pixel is copied as usual.
    EXPECT_EQ(Rgb(*target, 0, 0), 0xABCDEFu);
    EXPECT_EQ(Rgb(*target, 1, 0), 0x123456u);
}

TEST_F(GraphicTest, MisuseRaisesTheErrorTexts)
{
    auto target = Target(4, 4);
    TiGraphic unprepared;
    unprepared.SetDrawKind(TiGraphic::kMemory);
    unprepared.SetFillStyle(TiGraphicFillStyle::idCopy);
    // Drawing or filling before Prepare throws an Exception whose text names the method.
    try {
        unprepared.DrawGraphic(*target);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TiGraphic not Prepared in TiGraphic.DrawGraphic");
    }
    try {
        unprepared.Fill();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TiGraphic not Prepared in TiGraphic.Fill");
    }
    TiGraphic wrongKind;
    wrongKind.SetDrawKind(TiGraphic::kSurface);
    wrongKind.SetFillStyle(TiGraphicFillStyle::idFill);
    // kSurface with idFill prepares to Kind 0, which differs from its draw kind, so DrawGraphic
    // reports the mismatch instead of drawing.
    ASSERT_TRUE(wrongKind.Prepare());
    try {
        wrongKind.DrawGraphic(*target);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TiGraphic.Kind and DrawKind differs TiGraphic.Draw");
    }
    // idNone draws nothing and raises nothing, prepared or not.
    TiGraphic none;
    // A default-constructed graphic draws nothing, even though Prepare was never called.
    EXPECT_NO_THROW(none.DrawGraphic(*target));
}

TEST_F(GraphicTest, MissingOrDamagedPicturesStayUnprepared)
{
    // bad.bmp starts like a BMP but holds no valid picture. half.bmp is the first 20 bytes of a
    // real BMP, cut off inside its headers.
    filer.Files["bad.bmp"] = "BM not really a picture";
    filer.Files["half.bmp"] = Picture(0, 0, [](int, int) { return 0u; }).substr(0, 20);
    for (const char* name : {"missing.bmp", "bad.bmp", "half.bmp"}) {
        auto graphic = Source(TiGraphicFillStyle::idCopy, name, "", MakeRect(0, 0, 4, 4));
        // Each case must fail Prepare, leave Image null, and make AlphaAt report 255.
        EXPECT_FALSE(graphic->Prepare()) << name;
        EXPECT_EQ(graphic->Image(), nullptr);
        EXPECT_EQ(graphic->AlphaAt(MakePoint(0, 0)), 255);
    }
    // No filer at all.
    TiGraphic orphan;
    orphan.SetDrawKind(TiGraphic::kMemory);
    orphan.SetFillStyle(TiGraphicFillStyle::idCopy);
    orphan.SetFileBitmap("p.bmp");
    // Without a filer, Prepare cannot load the named file and fails.
    EXPECT_FALSE(orphan.Prepare());
}

TEST_F(GraphicTest, SettingsReloadAndMirrorTheLoadedPicture)
{
    filer.Files["a.bmp"] = Picture(3, 2, [](int x, int y) { return uint32_t(y * 3 + x + 1); });
    filer.Files["b.bmp"] = Picture(5, 5, [](int, int) { return 7u; });
    auto graphic = Source(TiGraphicFillStyle::idCopy, "a.bmp", "", MakeRect(0, 0, 8, 8));
    int changes = 0;
    // Counts the OnChange notifications over the steps below.
    graphic->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    ASSERT_TRUE(graphic->Prepare());
    // Changing the file on a prepared graphic reloads it at once: it stays prepared and takes the
    // new width, 5.
    graphic->SetFileBitmap("b.bmp");
    EXPECT_TRUE(graphic->Prepared());
    EXPECT_EQ(graphic->Width(), 5);
    graphic->SetFileBitmap("a.bmp");
    // Mirroring reloads the picture, so pixel 0, 0 becomes the last pixel of row 0, value 3.
    // Flipping as well then brings row 1's last pixel there, value 6.
    graphic->SetMirrorOnLoad(true);
    EXPECT_EQ(graphic->Image()->GetPixel(0, 0) & 0xFFFFFF, 3u);
    graphic->SetFlipOnLoad(true);
    EXPECT_EQ(graphic->Image()->GetPixel(0, 0) & 0xFFFFFF, 6u);
    // A reload applies both again.
    graphic->SetLoaded(false);
    graphic->SetLoaded(true);
    EXPECT_EQ(graphic->Image()->GetPixel(0, 0) & 0xFFFFFF, 6u);
    // Only two OnChange calls are expected over all these setters and the reload, so not every
    // change here fires the event.
    EXPECT_EQ(changes, 2);
}

TEST_F(GraphicTest, SurfaceGraphicsCopyKeyBlendAndComeBackAfterALostSurface)
{
    // Column 1 is green; the other three columns are 0x0000FF.
    filer.Files["p.bmp"] = Picture(4, 2, [](int x, int) { return x == 1 ? 0x00FF00u : 0x0000FFu; });
    TTestDisplay display;

    TiGraphic back;
    back.SetDisplay(&display);
    // Binding makes back the display's back surface: it is prepared at once, as kSurface, 64
    // pixels wide.
    back.BindToDisplay(true);
    ASSERT_TRUE(back.Prepared());
    EXPECT_EQ(back.Kind(), TiGraphic::kSurface);
    EXPECT_EQ(back.Width(), 64);
    back.SetFillColor(0x000000);
    back.Fill();

    TiGraphic sprite;
    sprite.SetFiler(&filer);
    sprite.SetDisplay(&display);
    sprite.SetDrawKind(TiGraphic::kSurface);
    sprite.SetFillStyle(TiGraphicFillStyle::idCopy);
    sprite.SetFileBitmap("p.bmp");
    sprite.SetFillTransparent(true);
    sprite.SetFillColor(0x00FF00); // green is the key
    sprite.SetBounds(MakeRect(10, 5, 4, 2));
    ASSERT_TRUE(sprite.Prepare());
    EXPECT_EQ(sprite.Kind(), TiGraphic::kSurface);
    sprite.DrawGraphic(back);
    auto pixel = [&](int x, int y) {
        // Reads the back surface's memory directly, at 4 bytes per pixel with rows Pitch bytes
        // apart.
        return *reinterpret_cast<const uint32_t*>(display.Back.Bits() + y * display.Back.Pitch() + x * 4) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(10, 5), 0x0000FFu);
    EXPECT_EQ(pixel(11, 5), 0u); // keyed out
    EXPECT_EQ(pixel(13, 6), 0x0000FFu);
    // Copying with a colour key leaves the back surface unlocked.
    EXPECT_FALSE(back.MemoryLocked());

    // A blended fill locks the back surface into memory for the step.
    TiGraphic shade;
    shade.SetDrawKind(TiGraphic::kSurface);
    shade.SetFillStyle(TiGraphicFillStyle::idFill);
    shade.SetFillAlpha(128);
    shade.SetFillColor(0xFFFFFF);
    shade.SetBounds(MakeRect(0, 0, 2, 2));
    ASSERT_TRUE(shade.Prepare());
    shade.DrawGraphic(back);
    EXPECT_EQ(pixel(0, 0), 0x7F7F7Fu); // 255 + floor(128 * (0 - 255) / 256)
    // The lock taken for the blended fill is released once the step ends.
    EXPECT_FALSE(back.MemoryLocked());

    // The surfaces are lost (mode change) and restored: the sprite reloads.
    sprite.Surface()->Lose();
    // On the restore notice the sprite reloads its picture. Back is filled again, and drawing then
    // gives the same pixels as before the loss.
    display.Notify(TiGraphicNotice::gnSurfacesRestored);
    back.Fill();
    sprite.DrawGraphic(back);
    EXPECT_EQ(pixel(10, 5), 0x0000FFu);

    // The display goes away: the graphics let go of it.
    display.Notify(TiGraphicNotice::gnDisplayDestroying);
    EXPECT_FALSE(sprite.Prepared());
    EXPECT_EQ(sprite.Display(), nullptr);
    // The back graphic also loses its prepared state when the display goes away.
    EXPECT_FALSE(back.Prepared());
}

TEST_F(GraphicTest, OpaqueCoverageIsKnownBeforeDrawing)
{
    filer.Files["p.bmp"] = Picture(10, 10, [](int, int) { return 1u; });
    // A fill covers the area only when it is opaque (alpha 0) and its bounds match exactly. A 10 x
    // 10 picture covers it only when repeated both ways, and a colour key or a blend never counts
    // as covering.
    const TRect area = MakeRect(0, 0, 20, 20);
    struct Case {
        TiGraphicFillStyle style;
        TRect bounds;
        bool repeat;
        bool transparent;
        uint8_t alpha;
        bool covers;
    } cases[] = {
        {TiGraphicFillStyle::idFill, MakeRect(0, 0, 20, 20), false, false, 0, true},
        {TiGraphicFillStyle::idFill, MakeRect(0, 0, 20, 20), false, false, 10, false},
        {TiGraphicFillStyle::idFill, MakeRect(1, 0, 20, 20), false, false, 0, false},
        {TiGraphicFillStyle::idCopy, MakeRect(0, 0, 20, 20), false, false, 0, false}, // one 10 x 10 tile
        {TiGraphicFillStyle::idCopy, MakeRect(0, 0, 20, 20), true, false, 0, true},
        {TiGraphicFillStyle::idCopy, MakeRect(0, 0, 20, 20), true, true, 0, false},
        {TiGraphicFillStyle::idBlend, MakeRect(0, 0, 20, 20), true, false, 0, false},
    };
    for (const Case& c : cases) {
        auto graphic = Source(c.style, c.style == TiGraphicFillStyle::idFill ? "" : "p.bmp", "", c.bounds);
        graphic->SetRepeatHorz(c.repeat);
        graphic->SetRepeatVert(c.repeat);
        graphic->SetFillTransparent(c.transparent);
        graphic->SetFillAlpha(c.alpha);
        ASSERT_TRUE(graphic->Prepare());
        EXPECT_EQ(graphic->CoversOpaquely(area), c.covers) << int(c.style) << " " << c.repeat;
    }
}

TEST_F(GraphicTest, PublishedSettingsAreTheStreamedOnes)
{
    // The names come in the order AllProperties returns them, and the whole ordered list is
    // compared.
    const TClassInfo& info = TiGraphicPublic::StaticClassInfo();
    std::vector<std::string> names;
    for (const TPropertyInfo* p : info.AllProperties())
        names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Memory", "MemorySurface", "FileBitmap", "FileMask", "FillStyle",
                                               "FillTransparent", "FillColor", "FillAlpha", "RepeatHorz",
                                               "RepeatVert", "AlignHorz", "AlignVert"}));
}

} // namespace
