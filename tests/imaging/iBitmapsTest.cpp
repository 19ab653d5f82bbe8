// TiBitmap: life cycle, fields, clip windows, pixels, palette, storage,
// surfaces, style conversion and the decoder and quantiser seams.

#include "core/Streams.h"
#include "imaging/iBitmapsPlugins.h"
#include "iBitmapsFixtures.h"

#include <cstring>
#include <functional>

namespace {

// A device context that remembers what was drawn into it.
class TRecordingDC : public TiDC {
public:
    // Copies exactly Header.SizeImage bytes, so the recorded Bytes are the image as the info block
    // declares it, padding included.
    void DrawDIB(int32_t x, int32_t y, const TiBitmapInfo& info, const uint8_t* bits) override
    {
        X = x;
        Y = y;
        Info = info;
        Bytes.assign(bits, bits + info.Header.SizeImage);
    }
    // X and Y start at -1 so a test can see whether DrawDIB ran at all.
    int32_t X = -1;
    int32_t Y = -1;
    TiBitmapInfo Info;
    std::vector<uint8_t> Bytes;
};

// Expected values for a bitmap 10 pixels wide and 3 high.
struct TStyleCase {
    TiBitmapStyle Style;
    int BitsPerPixel;
    int ColorCount;
    // Rows round up to a multiple of four bytes, e.g. ibColor24: 30 bytes of pixels become 32.
    int RowBytes;   // for width 10
    // RowBytes less the whole bytes the pixels fill: ibGray1 fills one whole byte of its 4, giving
    // 3; ibGray8 fills 10 of 12, giving 2.
    int RowPadding; // for width 10
    bool Gray;
    bool Paletted;
};

} // namespace

TEST(TiBitmap, PreparesTheFieldsOfEveryStyle)
{
    const TStyleCase cases[] = {
        {ibGray1, 1, 2, 4, 3, true, false},          {ibGray4, 4, 16, 8, 3, true, false},
        {ibGray8, 8, 256, 12, 2, true, false},       {ibPalette1, 1, 2, 4, 3, false, true},
        {ibPalette4, 4, 16, 8, 3, false, true},      {ibPalette8, 8, 256, 12, 2, false, true},
        {ibColor15, 16, 32768, 20, 0, false, false}, {ibColor16, 16, 65536, 20, 0, false, false},
        {ibColor24, 24, 16777216, 32, 2, false, false}, {ibColor32, 32, 16777216, 40, 0, false, false},
    };
    for (const TStyleCase& c : cases) {
        SCOPED_TRACE(int(c.Style));
        // Every style at 10 x 3, so the cases differ only in the per-style values.
        const auto bitmap = MakeBitmap(c.Style, 10, 3);
        EXPECT_TRUE(bitmap->Prepared());
        EXPECT_EQ(bitmap->BitsPerPixel(), c.BitsPerPixel);
        EXPECT_EQ(bitmap->ColorCount(), c.ColorCount);
        EXPECT_EQ(bitmap->RowBytes(), c.RowBytes);
        EXPECT_EQ(bitmap->RowPadding(), c.RowPadding);
        EXPECT_EQ(bitmap->DataSize(), c.RowBytes * 3);
        EXPECT_EQ(bitmap->Gray(), c.Gray);
        EXPECT_EQ(bitmap->Paletted(), c.Paletted);
        EXPECT_EQ(bitmap->PaletteColors() != nullptr, c.Paletted);
        EXPECT_EQ(bitmap->ClipRead(), MakeRect(0, 0, 10, 3));
        EXPECT_EQ(bitmap->ClipWrite(), MakeRect(0, 0, 10, 3));
        // Rows are stored top first, one RowBytes apart.
        EXPECT_EQ(bitmap->ScanLine(2), bitmap->Bits() + 2 * c.RowBytes);

        const TiBitmapInfoHeader& header = bitmap->Info().Header;
        EXPECT_EQ(header.Size, 40u);
        EXPECT_EQ(header.Width, 10);
        // A negative height marks the rows as top-down in a bitmap info header, which agrees with
        // ScanLine.
        EXPECT_EQ(header.Height, -3);
        EXPECT_EQ(header.Planes, 1);
        EXPECT_EQ(header.BitCount, c.BitsPerPixel);
        EXPECT_EQ(header.SizeImage, uint32_t(c.RowBytes * 3));
        // ClrUsed and ClrImportant carry the colour count even for the colour styles, e.g.
        // 16777216 for ibColor24.
        EXPECT_EQ(header.ClrUsed, uint32_t(c.ColorCount));
        EXPECT_EQ(header.ClrImportant, uint32_t(c.ColorCount));
        // Only ibColor16 is described by bit fields, with the 5-6-5 masks in the first three
        // Colors entries; ibColor15 stays biRGB.
        if (c.Style == ibColor16) {
            EXPECT_EQ(header.Compression, biBitFields);
            EXPECT_EQ(bitmap->Info().Colors[0], 0xF800u);
            EXPECT_EQ(bitmap->Info().Colors[1], 0x07E0u);
            EXPECT_EQ(bitmap->Info().Colors[2], 0x001Fu);
        } else {
            EXPECT_EQ(header.Compression, biRGB);
        }
    }
}

TEST(TiBitmap, PreparesOnlyWithSizeAndStyleAndKeepsPixelsWhileNothingChanges)
{
    TiBitmap bitmap;
    bitmap.SetSize(4, 2);
    // A size alone does not prepare the bitmap; the style completes it.
    EXPECT_FALSE(bitmap.Prepared());
    bitmap.SetStyle(ibColor32);
    ASSERT_TRUE(bitmap.Prepared());
    bitmap.SetPixel(1, 1, 0x11223344);

    // Setting the same values again keeps the pixels.
    bitmap.SetSize(4, 2);
    bitmap.SetStyle(ibColor32);
    bitmap.SetStorage(bsMemory);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0x11223344u);

    // A change discards them (fresh pixels are zero).
    bitmap.SetSize(4, 3);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0u);

    // A zero width leaves the bitmap unprepared with no buffer, though the style is still set.
    bitmap.SetSize(0, 3);
    EXPECT_FALSE(bitmap.Prepared());
    EXPECT_EQ(bitmap.RowBytes(), 0);
    EXPECT_EQ(bitmap.Bits(), nullptr);

    bitmap.SetSize(2, 2);
    // Clear resets style and size as well, not only the pixels.
    bitmap.Clear();
    EXPECT_FALSE(bitmap.Prepared());
    EXPECT_EQ(bitmap.Style(), ibNone);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
}

TEST(TiBitmap, SizesBeyondTwoGigabytesAreRefusedAndLeaveTheBitmapReleased)
{
    TiBitmap bitmap;
    bitmap.SetStyle(ibColor32);
    // 40000 * 40000 * 4 bytes is 6.4 billion, past the two-gigabyte limit in the test's name.
    EXPECT_EQ(ErrorOf([&] { bitmap.SetSize(40000, 40000); }), "can't allocate the bitmap memory");
    EXPECT_FALSE(bitmap.Prepared());
}

TEST(TiBitmap, EveryOperationOnAnUnpreparedBitmapRaisesItsText)
{
    TiBitmap bitmap;
    const auto ready = MakeBitmap(ibColor32, 2, 2);
    const auto mask = MakeBitmap(ibGray8, 2, 2);
    const TRect r = MakeRect(0, 0, 1, 1);
    // Each action with the exact text it must raise; the texts are compared verbatim, so changing
    // any message means changing it here too.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { bitmap.GetPixelGray(0, 0); }, "bitmap is not prepared to read pixel"},
        {[&] { bitmap.GetPixel(0, 0); }, "bitmap is not prepared to read pixel"},
        {[&] { bitmap.SetPixel(0, 0, 0); }, "bitmap is not prepared to write pixel"},
        {[&] { bitmap.SetClipRead(r); }, "can't clip-read set on not prepared bitmap"},
        {[&] { bitmap.SetClipWrite(r); }, "can't set clip-write on not prepared bitmap"},
        {[&] { bitmap.PaletteColor(0); }, "can't get palette color from non palette bitmap"},
        {[&] { bitmap.SetPaletteColor(0, 0); }, "can't set palette color on non palette bitmap"},
        {[&] { bitmap.NearestPaletteIndex(0); }, "finding nearest palette color needs gray or palette bitmap"},
        {[&] { TRecordingDC dc; bitmap.DrawToDC(dc, 0, 0); }, "can't copy not prepared bitmap to dc"},
        {[&] { ready->CopyFrom(bitmap); }, "can't copy not prepared bitmap to another bitmap"},
        {[&] { bitmap.CopyFrom(*ready); }, "can't copy bitmap to not prepared bitmap"},
        {[&] { bitmap.DrawBitmap(*ready); }, "can't copy bitmap to not prepared bitmap"},
        {[&] { ready->DrawBitmapTransparent(bitmap, r, {}); }, "can't copy not prepared bitmap to another bitmap"},
        {[&] { bitmap.DrawBitmapTransparent(*ready, r, {}, uint8_t(5)); }, "can't copy bitmap to not prepared bitmap"},
        {[&] { bitmap.DrawFillRect(0); }, "TiBitmap is not Prepared in DrawFillRect"},
        {[&] { bitmap.DrawFillRect(0, r, trAlpha); }, "TiBitmap is not Prepared in DrawFillRect"},
        {[&] { bitmap.DrawFillRect(0xFF000000, r, trThreshold); }, "TiBitmap is not Prepared in DrawFillRect"},
        {[&] { bitmap.PixelsReplace(0, 0); }, "TiBitmap is not Prepared in PixelsReplace"},
        {[&] { bitmap.LoadAlpha(*mask); }, "TiBitmap is not Prepared in TiBitmap.LoadAlpha"},
        {[&] { ready->LoadAlpha(bitmap); }, "TiBitmap is not Prepared in TiBitmap.LoadAlpha"},
        {[&] { bitmap.DrawColorMasked(0, *mask, {}, r); }, "TiBitmap is not Prepared in TiBitmap.DrawColorMasked"},
        {[&] { ready->DrawColorMasked(0, bitmap, {}, r); }, "TiBitmap is not Prepared in TiBitmap.DrawColorMasked"},
        {[&] { bitmap.StretchTo(*ready, smFiltered); }, "can't stretch not prepared bitmap"},
        {[&] { ready->StretchTo(bitmap, smFiltered); }, "can't stretch to not ready bitmap"},
        {[&] { bitmap.FlipVert(); }, "can't flip not prepared bitmap"},
        {[&] { bitmap.FlipHorz(); }, "can't flip not prepared bitmap"},
        {[&] { bitmap.Invert(); }, "can't invert not prepared bitmap"},
        {[&] { bitmap.ConvertStyle(ibColor24); }, "can't copy not prepared bitmap to another bitmap"},
    };
    // ErrorOf runs each action and yields the text it raised.
    for (const auto& [action, message] : cases)
        EXPECT_EQ(ErrorOf(action), message);
}

TEST(TiBitmap, ClipReadMovesTheOriginAndClipWriteLimitsWrites)
{
    const auto bitmap = MakeBitmap(ibColor32, 10, 8);
    // The window is cut to the 10 x 8 bitmap: x starts at 0 with width -5 + 10 = 5, and the height
    // is 8 - 2 = 6.
    bitmap->SetClipRead(MakeRect(-5, 2, 10, 100));
    EXPECT_EQ(bitmap->ClipRead(), MakeRect(0, 2, 5, 6));
    // The write window is expressed relative to the read window and starts out covering all of it.
    EXPECT_EQ(bitmap->ClipWrite(), MakeRect(0, 0, 5, 6));

    // With the read origin at (3, 2), pixel (0, 0) is stored at (3, 2) in the buffer, as LoadPixel
    // shows.
    bitmap->SetClipRead(MakeRect(3, 2, 4, 4));
    bitmap->SetPixel(0, 0, 0x01020304);
    EXPECT_EQ(LoadPixel(*bitmap, 3, 2), 0x01020304u);
    EXPECT_EQ(bitmap->GetPixel(0, 0), 0x01020304u);
    EXPECT_EQ(bitmap->GetPixel(3, 3), 0u);

    // Reads stop at the read window.
    EXPECT_EQ(ErrorOf([&] { bitmap->GetPixel(4, 0); }), "can't read pixel from out of bitmap clip region");
    EXPECT_EQ(ErrorOf([&] { bitmap->GetPixel(0, -1); }), "can't read pixel from out of bitmap clip region");
    // GetPixelGray refuses the same read with its own text.
    EXPECT_EQ(ErrorOf([&] { bitmap->GetPixelGray(4, 0); }), "can't read pixel from out of bitmap");

    // The write window is relative to the read window and cut to it.
    bitmap->SetClipWrite(MakeRect(1, 1, 10, 10));
    EXPECT_EQ(bitmap->ClipWrite(), MakeRect(1, 1, 3, 3));
    // Writes outside the write window are refused with the read text; (4, 1) is also past the read
    // window.
    EXPECT_EQ(ErrorOf([&] { bitmap->SetPixel(0, 0, 1); }), "can't read pixel from out of bitmap clip region");
    EXPECT_EQ(ErrorOf([&] { bitmap->SetPixel(4, 1, 1); }), "can't read pixel from out of bitmap clip region");
    // (3, 3) in window coordinates lands at (3 + 3, 2 + 3) = (6, 5) in the buffer.
    bitmap->SetPixel(3, 3, 0xAABBCCDD);
    EXPECT_EQ(LoadPixel(*bitmap, 6, 5), 0xAABBCCDDu);

    // A new read window resets the write window.
    bitmap->SetClipRead(MakeRect(0, 0, 10, 8));
    EXPECT_EQ(bitmap->ClipWrite(), MakeRect(0, 0, 10, 8));
}

TEST(TiBitmap, PixelsAreStoredInTheStyleAndReadBackAsColourAndGray)
{
    // Red 0xFF, green 0x80, blue 0x40 (channel sum 447), alpha 0x80.
    const uint32_t color = 0x80FF8040;
    // Expected colour and gray of the same pixel per style; gray comes from the channel sum, e.g.
    // ibGray8 stores round(447 / 3) = 149.
    const struct {
        TiBitmapStyle Style;
        uint32_t Color;
        int Gray;
    } cases[] = {
        {ibGray1, 0x00FFFFFF, 255},    // round(447 / 765) = 1
        {ibGray4, 0x00999999, 153},    // round(447 / 48) = 9
        {ibGray8, 0x00959595, 149},    // round(447 / 3)
        {ibPalette1, 0x00FFFFFF, 255}, // the nearer of black and white
        {ibPalette4, 0x00999999, 153}, // the gray ramp's entry 9
        {ibPalette8, 0x00959595, 149}, // alpha counts alike for every gray entry
        {ibColor15, 0x00FF8442, 151},  // 5 bits widened: 16 -> 0x84, 8 -> 0x42
        {ibColor16, 0x00FF8242, 150},  // green keeps 6 bits: 32 -> 0x82
        {ibColor24, 0x00FF8040, 149},
        {ibColor32, 0x80FF8040, 149},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Style));
        // Width 11 puts pixel 9 in the second byte of the 1- and 4-bit styles, beside neighbours 8
        // and 10 that must stay zero.
        const auto bitmap = MakeBitmap(c.Style, 11, 2);
        bitmap->SetPixel(9, 1, color);
        EXPECT_EQ(bitmap->GetPixel(9, 1), c.Color);
        EXPECT_EQ(bitmap->GetPixelGray(9, 1), c.Gray);
        // Nothing else changed.
        EXPECT_EQ(bitmap->GetPixel(8, 1), 0u);
        EXPECT_EQ(bitmap->GetPixel(10, 1), 0u);
    }
}

TEST(TiBitmap, SubBytePixelsChangeOnlyTheirOwnBitsWithTheHighBitsLeftmost)
{
    const auto gray4 = MakeBitmap(ibGray4, 3, 1);
    // Pixel 1 is the low nibble of the first byte, so white there gives 0x0F.
    gray4->SetPixel(1, 0, 0x00FFFFFF);
    EXPECT_EQ(gray4->ScanLine(0)[0], 0x0F);
    gray4->SetPixel(0, 0, 0x00888888); // sum 408: 8.5 rounds to even
    EXPECT_EQ(gray4->ScanLine(0)[0], 0x8F);
    // Pixel 2 starts the second byte and fills its high nibble.
    gray4->SetPixel(2, 0, 0x00FFFFFF);
    EXPECT_EQ(gray4->ScanLine(0)[1], 0xF0);

    const auto gray1 = MakeBitmap(ibGray1, 10, 1);
    // At one bit, pixel 0 is the top bit of byte 0 and pixel 9 is bit 6 of byte 1, hence 0x80 and
    // 0x40.
    gray1->SetPixel(0, 0, 0x00FFFFFF);
    gray1->SetPixel(9, 0, 0x00FFFFFF);
    EXPECT_EQ(gray1->ScanLine(0)[0], 0x80);
    EXPECT_EQ(gray1->ScanLine(0)[1], 0x40);
    EXPECT_EQ(gray1->GetPixelGray(9, 0), 255);
    EXPECT_EQ(gray1->GetPixelGray(8, 0), 0);
}

TEST(TiBitmap, PaletteEntriesCanBeReadAndSetWithinTheColourCount)
{
    const auto bitmap = MakeBitmap(ibPalette4, 4, 1);
    EXPECT_TRUE(bitmap->Paletted());
    // A fresh ibPalette4 holds a gray ramp from black at entry 0 to white at entry 15.
    EXPECT_EQ(bitmap->PaletteColor(0), 0x000000u);
    EXPECT_EQ(bitmap->PaletteColor(15), 0xFFFFFFu);
    bitmap->SetPaletteColor(15, 0x00123456);
    EXPECT_EQ(bitmap->PaletteColor(15), 0x00123456u);
    EXPECT_EQ(bitmap->PaletteColors()[15], 0x00123456u);
    // Sixteen entries, so 16 is one past the end.
    EXPECT_EQ(ErrorOf([&] { bitmap->PaletteColor(16); }), "index out of bounds on bitmap palette color get");
    // SetPaletteColor reports its bounds with the same text as PaletteColor.
    EXPECT_EQ(ErrorOf([&] { bitmap->SetPaletteColor(-1, 0); }), "index out of bounds on bitmap palette color get");

    const auto colour = MakeBitmap(ibColor24, 1, 1);
    EXPECT_EQ(ErrorOf([&] { colour->PaletteColor(0); }), "can't get palette color from non palette bitmap");
    EXPECT_EQ(ErrorOf([&] { colour->SetPaletteColor(0, 0); }), "can't set palette color on non palette bitmap");
    EXPECT_EQ(ErrorOf([&] { colour->NearestPaletteIndex(0); }),
              "finding nearest palette color needs gray or palette bitmap");
}

TEST(TiBitmap, NearestPaletteIndexWeighsAllFourBytesAndPrefersTheFirstOnATie)
{
    const auto bitmap = MakeBitmap(ibPalette8, 1, 1);
    // Every entry starts white so that only entries 3, 7 and 9 are close to the searched colours.
    for (int i = 0; i < 256; ++i)
        bitmap->SetPaletteColor(i, 0x00FFFFFF);
    bitmap->SetPaletteColor(3, 0x00000010);
    bitmap->SetPaletteColor(7, 0x00000030); // as far from 0x20 as entry 3
    bitmap->SetPaletteColor(9, 0x60000020); // exact colour, but alpha 0x60 away
    // Entries 3 and 7 are both 0x10 from 0x20 in blue and entry 9 is 0x60 away in alpha; of the
    // tie the lower index wins.
    EXPECT_EQ(bitmap->NearestPaletteIndex(0x00000020), 3);
    // Entry 9 now differs only by 0x10 in alpha, while entry 3 differs by 0x50 in alpha and 0x10
    // in blue.
    EXPECT_EQ(bitmap->NearestPaletteIndex(0x50000020), 9);

    // SetPixel uses the same search.
    bitmap->SetPixel(0, 0, 0x00000021);
    EXPECT_EQ(bitmap->ScanLine(0)[0], 7);

    // Gray styles answer with the colour's level in that style.
    EXPECT_EQ(MakeBitmap(ibGray8, 1, 1)->NearestPaletteIndex(0x00FF8040), 149);
    EXPECT_EQ(MakeBitmap(ibGray4, 1, 1)->NearestPaletteIndex(0x00FF8040), 9);
    EXPECT_EQ(MakeBitmap(ibGray1, 1, 1)->NearestPaletteIndex(0x00FF8040), 1);
}

TEST(TiBitmap, SwapExchangesPixelsAndFields)
{
    const auto a = MakeBitmap(ibColor32, 3, 2);
    const auto b = MakeBitmap(ibPalette8, 5, 4);
    a->SetPixel(2, 1, 0x12345678);
    b->SetPaletteColor(1, 0x00ABCDEF);
    b->SetPixel(4, 3, 0x00ABCDEF);
    // The clip window travels with the swap: a reads (3, 2) from stored (4, 3) through the origin
    // (1, 1).
    b->SetClipRead(MakeRect(1, 1, 4, 3));

    a->Swap(*b);
    EXPECT_EQ(a->Style(), ibPalette8);
    EXPECT_EQ(a->Width(), 5);
    EXPECT_EQ(a->ClipRead(), MakeRect(1, 1, 4, 3));
    EXPECT_EQ(a->GetPixel(3, 2), 0x00ABCDEFu);
    EXPECT_EQ(b->Style(), ibColor32);
    // b now has a's ibColor32 rows of 3 pixels, 3 * 4 = 12 bytes, and no palette.
    EXPECT_EQ(b->RowBytes(), 12);
    EXPECT_EQ(b->GetPixel(2, 1), 0x12345678u);
    EXPECT_EQ(b->PaletteColors(), nullptr);
}

// --- DIB sections ---

namespace {

// Sections and device contexts in memory, with a step that can be made to fail.
class TTestFactory : public TiDeviceFactory {
public:
    // Which factory step returns a failure; None lets every step succeed.
    enum TStep { None, Section, Context, Selection };
    TStep Failing = None;
    // Counts live sections through TSection's constructor and destructor, so tests can see that a
    // section was released.
    int Sections = 0;
    // Every colour table entry handed to a section, as (index, colour).
    std::vector<std::pair<int, uint32_t>> TableUpdates;

    class TSection : public TiDIBSection {
    public:
        // The section's pixel memory is a vector of the requested size.
        TSection(TTestFactory& factory, size_t size) : factory_(factory), bits_(size) { ++factory_.Sections; }
        ~TSection() override { --factory_.Sections; }
        uint8_t* Bits() override { return bits_.data(); }
        void SetColorTable(int first, int count, const uint32_t* colors) override
        {
            // One record per entry, indexed from first.
            for (int i = 0; i < count; ++i)
                factory_.TableUpdates.push_back({first + i, colors[i]});
        }

    private:
        TTestFactory& factory_;
        std::vector<uint8_t> bits_;
    };

    class TCanvas : public TiCanvas {};

    class TContext : public TiMemoryDC {
    public:
        explicit TContext(bool selects) : selects_(selects) {}
        // Selection fails exactly when the factory was told to fail at Selection.
        bool Select(TiDIBSection&) override { return selects_; }
        std::unique_ptr<TiCanvas> CreateCanvas() override { return std::make_unique<TCanvas>(); }
        void DrawDIB(int32_t, int32_t, const TiBitmapInfo&, const uint8_t*) override {}

    private:
        bool selects_;
    };

    // The section is sized by the header's SizeImage.
    std::unique_ptr<TiDIBSection> CreateDIBSection(const TiBitmapInfo& info) override
    {
        if (Failing == Section)
            return nullptr;
        return std::make_unique<TSection>(*this, info.Header.SizeImage);
    }
    std::unique_ptr<TiMemoryDC> CreateCompatibleDC() override
    {
        if (Failing == Context)
            return nullptr;
        return std::make_unique<TContext>(Failing != Selection);
    }
};

// Installs the test factory for each test and removes it afterwards, so tests outside this fixture
// never reach it.
class TiBitmapDIB : public ::testing::Test {
protected:
    void SetUp() override { SetDeviceFactory(&factory); }
    void TearDown() override { SetDeviceFactory(nullptr); }
    TTestFactory factory;
};

} // namespace

TEST_F(TiBitmapDIB, DIBStorageKeepsItsPixelsInASectionSelectedIntoADCWithACanvas)
{
    const auto bitmap = MakeBitmap(ibPalette8, 6, 2);
    // Moving to section storage makes the bitmap create a section, a DC and a canvas through the
    // installed factory.
    bitmap->SetStorage(bsDIBSection);
    ASSERT_TRUE(bitmap->Prepared());
    ASSERT_NE(bitmap->DIB(), nullptr);
    EXPECT_NE(bitmap->DC(), nullptr);
    EXPECT_NE(bitmap->Canvas(), nullptr);
    // Pixels live in the section's memory, not in a separate buffer.
    EXPECT_EQ(bitmap->Bits(), bitmap->DIB()->Bits());
    EXPECT_EQ(factory.Sections, 1);

    // Palette changes reach the section's colour table.
    bitmap->SetPaletteColor(5, 0x00102030);
    ASSERT_EQ(factory.TableUpdates.size(), 1u);
    EXPECT_EQ(factory.TableUpdates[0], std::make_pair(5, 0x00102030u));

    // Returning to memory storage destroys the section and drops DC and canvas while the bitmap
    // stays prepared.
    bitmap->SetStorage(bsMemory);
    EXPECT_EQ(factory.Sections, 0);
    EXPECT_EQ(bitmap->DC(), nullptr);
    EXPECT_EQ(bitmap->Canvas(), nullptr);
    EXPECT_TRUE(bitmap->Prepared());
}

TEST_F(TiBitmapDIB, AFailingStepRaisesItsTextAndLeavesTheBitmapReleased)
{
    const std::pair<TTestFactory::TStep, std::string> cases[] = {
        {TTestFactory::Section, "can't allocate the DIB handle"},
        {TTestFactory::Context, "can't create compatible DC"},
        {TTestFactory::Selection, "can't select an object into DC"},
    };
    for (const auto& [step, message] : cases) {
        // The same factory serves every case; only the failing step changes.
        factory.Failing = step;
        const auto bitmap = MakeBitmap(ibColor24, 4, 4);
        EXPECT_EQ(ErrorOf([&] { bitmap->SetStorage(bsDIBSection); }), message);
        EXPECT_FALSE(bitmap->Prepared());
        EXPECT_EQ(bitmap->DIB(), nullptr);
        EXPECT_EQ(bitmap->DC(), nullptr);
        // Even when the context or the selection fails after the section was made, no section is
        // left alive.
        EXPECT_EQ(factory.Sections, 0);
    }
}

TEST(TiBitmapDevices, TheMemoryDCCopiesPicturesIntoItsSectionConvertingPixels)
{
    const auto target = MakeBitmap(ibColor24, 5, 4);
    target->SetStorage(bsDIBSection);
    ASSERT_NE(target->DC(), nullptr);
    // This target has a DC but no canvas.
    EXPECT_EQ(target->Canvas(), nullptr);

    // A paletted picture carries its palette, a gray one its levels.
    const auto paletted = MakeBitmap(ibPalette4, 2, 1);
    paletted->SetPaletteColor(3, 0x00AA5511);
    paletted->SetPixel(1, 0, 0x00AA5511);
    // Drawn at (3, 3), source pixel 1 lands at (4, 3) and pixel 0, palette entry 0, stays black.
    paletted->DrawToDC(*target->DC(), 3, 3);
    EXPECT_EQ(target->GetPixel(4, 3), 0x00AA5511u);
    EXPECT_EQ(target->GetPixel(3, 3), 0u);

    const auto gray = MakeRow(ibGray8, {0x00404040, 0x00C0C0C0});
    // At x = -1 the first pixel falls off the left edge and the second lands at (0, 0).
    gray->DrawToDC(*target->DC(), -1, 0);
    EXPECT_EQ(target->GetPixel(0, 0), 0x00C0C0C0u);
}

TEST(TiBitmapDevices, DrawToDCHandsOverTheInfoBlockAndPixels)
{
    const auto bitmap = MakeRow(ibColor16, {0x00FF0000, 0x000000FF, 0x0000FF00});
    TRecordingDC dc;
    bitmap->DrawToDC(dc, 7, -2);
    EXPECT_EQ(dc.X, 7);
    EXPECT_EQ(dc.Y, -2);
    EXPECT_EQ(dc.Info.Header.Compression, biBitFields);
    // The 5-6-5 words in little-endian order: red 0xF800, blue 0x001F, green 0x07E0, then two
    // padding bytes to fill the 8-byte row.
    EXPECT_EQ(dc.Bytes, std::vector<uint8_t>({0x00, 0xF8, 0x1F, 0x00, 0xE0, 0x07, 0x00, 0x00}));
}

// --- Surfaces ---

namespace {

class TTestSurface : public TiSurface {
public:
    // The memory is pitch * height bytes and the descriptor points at it.
    TTestSurface(int width, int height, int pitch, int bitCount, bool rgb = true)
        : memory(size_t(pitch) * height), desc{width, height, pitch, rgb, bitCount, nullptr}
    {
        desc.Bits = memory.data();
    }
    // Fails without counting when not lockable; otherwise counts the lock and hands out the
    // descriptor.
    bool Lock(TiSurfaceDesc& out) override
    {
        if (!Lockable)
            return false;
        ++Locks;
        out = desc;
        return true;
    }
    void Unlock() override { ++Unlocks; }

    // Lockable = false makes Lock fail; Locks and Unlocks let tests check that each lock is
    // undone.
    bool Lockable = true;
    int Locks = 0;
    int Unlocks = 0;
    std::vector<uint8_t> memory;
    TiSurfaceDesc desc;
};

} // namespace

TEST(TiBitmapSurface, WrapsTheLockedSurfaceMemoryWithItsPitch)
{
    TTestSurface surface(3, 2, 16, 32);
    TiBitmap bitmap;
    // The style, size and storage set here are all replaced by the surface's once it is locked.
    bitmap.SetStyle(ibGray8);
    bitmap.SetSize(9, 9);
    bitmap.SetStorage(bsDIBSection);
    ASSERT_TRUE(bitmap.LockSurface(surface));
    EXPECT_EQ(bitmap.Surface(), &surface);
    EXPECT_EQ(bitmap.Style(), ibColor32);
    EXPECT_EQ(bitmap.Storage(), bsMemory);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.RowBytes(), 16);
    // Pitch 16 less 3 pixels of 4 bytes leaves 4 bytes of padding.
    EXPECT_EQ(bitmap.RowPadding(), 4);
    EXPECT_EQ(bitmap.ClipRead(), MakeRect(0, 0, 3, 2));
    EXPECT_EQ(bitmap.SurfaceDesc().Pitch, 16);
    EXPECT_EQ(bitmap.PaletteColors(), nullptr);

    // Pixel (2, 1) sits at 16 * 1 + 2 * 4 = 24 bytes into the surface memory.
    bitmap.SetPixel(2, 1, 0x11223344);
    uint32_t stored;
    std::memcpy(&stored, surface.memory.data() + 16 + 8, 4);
    EXPECT_EQ(stored, 0x11223344u);

    // Unlocking hands the surface back and leaves the bitmap unprepared.
    bitmap.UnlockSurface();
    EXPECT_EQ(surface.Unlocks, 1);
    EXPECT_FALSE(bitmap.Prepared());
    EXPECT_EQ(bitmap.Surface(), nullptr);

    // Destroying a bitmap that wraps a surface unlocks it too.
    {
        TiBitmap wrapper;
        ASSERT_TRUE(wrapper.LockSurface(surface));
    }
    EXPECT_EQ(surface.Unlocks, 2);
}

TEST(TiBitmapSurface, SixteenAndTwentyFourBitSurfacesGiveTheirStyles)
{
    // The pitches fit the widths exactly: 4 * 2 = 8 and 4 * 3 = 12.
    TTestSurface wide(4, 1, 8, 16);
    TTestSurface deep(4, 1, 12, 24);
    TiBitmap bitmap;
    ASSERT_TRUE(bitmap.LockSurface(wide));
    EXPECT_EQ(bitmap.Style(), ibColor16);
    // Locking another surface lets go of the first.
    ASSERT_TRUE(bitmap.LockSurface(deep));
    EXPECT_EQ(wide.Unlocks, 1);
    EXPECT_EQ(bitmap.Style(), ibColor24);
}

TEST(TiBitmapSurface, UnusableSurfacesAreRefusedAndLeftUnlocked)
{
    // Refused for 8 bits, for a non-RGB surface, for a pitch of 12 below 4 * 4 = 16, and for a
    // surface that cannot be locked.
    TTestSurface palette(4, 4, 4, 8);
    TTestSurface notRGB(4, 4, 16, 32, false);
    TTestSurface shortPitch(4, 4, 12, 32);
    TTestSurface busy(4, 4, 16, 32);
    busy.Lockable = false;
    for (TTestSurface* surface : {&palette, &notRGB, &shortPitch, &busy}) {
        TiBitmap bitmap;
        EXPECT_FALSE(bitmap.LockSurface(*surface));
        EXPECT_FALSE(bitmap.Prepared());
        EXPECT_EQ(bitmap.Surface(), nullptr);
        // Whatever was locked during a refusal has been unlocked again.
        EXPECT_EQ(surface->Locks, surface->Unlocks);
    }
}

// --- Style conversion ---

TEST(TiBitmap, ConvertStyleConvertsIntoPlainMemoryKeepingTheClipWindows)
{
    const auto bitmap = MakeBitmap(ibColor24, 3, 1);
    bitmap->SetStorage(bsDIBSection);
    bitmap->SetPixel(0, 0, 0x00FF8040);
    bitmap->SetPixel(2, 0, 0x00FFFFFF);
    // The read window starts at x = 1, and the write window covers one pixel of it.
    bitmap->SetClipRead(MakeRect(1, 0, 2, 1));
    bitmap->SetClipWrite(MakeRect(1, 0, 1, 1));

    // Conversion leaves the DIB section for plain memory while the clip windows survive.
    bitmap->ConvertStyle(ibColor16);
    EXPECT_EQ(bitmap->Style(), ibColor16);
    EXPECT_EQ(bitmap->Storage(), bsMemory);
    EXPECT_EQ(bitmap->DIB(), nullptr);
    EXPECT_EQ(bitmap->ClipRead(), MakeRect(1, 0, 2, 1));
    EXPECT_EQ(bitmap->ClipWrite(), MakeRect(1, 0, 1, 1));
    // Window pixel (1, 0) is stored pixel (2, 0), the white one.
    EXPECT_EQ(bitmap->GetPixel(1, 0), 0x00FFFFFFu);
    // 0x00FF8040 packs as (0xFF >> 3) << 11 | (0x80 >> 2) << 5 | 0x40 >> 3 = 0xF800 | 0x400 | 0x8
    // = 0xFC08.
    EXPECT_EQ(LoadPixel(*bitmap, 0, 0) & 0xFFFF, 0xFC08u); // 5-6-5 of the first pixel

    // The same style again changes nothing.
    const uint8_t* bits = bitmap->Bits();
    bitmap->ConvertStyle(ibColor16);
    EXPECT_EQ(bitmap->Bits(), bits);
}

namespace {

// The arguments of the last quantizer call, for the test to inspect.
struct TQuantizerCall {
    const TiBitmap* Source = nullptr;
    TiBitmapStyle TargetStyle = ibNone;
    int Method = -1;
} quantizerCall;

// Sizes the target, sets palette entry 1 to 0x00ABCDEF and writes index 1 across row 0, so every
// pixel of a one-row bitmap reads as that colour.
void TestQuantizer(const TiBitmap& source, TiBitmap& target, int method)
{
    // The target already has its palette style when the quantizer is called, so recording it shows
    // which style was asked for.
    quantizerCall = {&source, target.Style(), method};
    target.SetSize(source.Width(), source.Height());
    target.SetPaletteColor(1, 0x00ABCDEF);
    for (int32_t x = 0; x < target.Width(); ++x)
        target.ScanLine(0)[x] = 1;
}

} // namespace

TEST(TiBitmap, ConvertStyleToAPaletteGoesThroughTheQuantizer)
{
    // Two colours one apart, which the stub maps to the same entry.
    const auto bitmap = MakeRow(ibColor32, {0x00ABCDEF, 0x00ABCDEE});
    // Without a quantizer the conversion is refused and the style stays ibColor32.
    EXPECT_EQ(ErrorOf([&] { bitmap->ConvertStyle(ibPalette8); }),
              "can't convert bitmap to a palette style without a colour quantizer");
    EXPECT_EQ(bitmap->Style(), ibColor32);

    // Installed only around the call and removed again, so no other test reaches this stub.
    SetBitmapQuantizer(TestQuantizer);
    bitmap->ConvertStyle(ibPalette8);
    SetBitmapQuantizer(nullptr);
    EXPECT_EQ(quantizerCall.Source, bitmap.get());
    EXPECT_EQ(quantizerCall.TargetStyle, ibPalette8);
    // ConvertStyle asks for method 0.
    EXPECT_EQ(quantizerCall.Method, 0);
    EXPECT_EQ(bitmap->Style(), ibPalette8);
    EXPECT_EQ(ColorRow(*bitmap), std::vector<uint32_t>({0x00ABCDEF, 0x00ABCDEF}));
}

// --- Loading ---

namespace {

// Where the stream stood when the decoder was called, and the number passed to it.
struct TDecoderCall {
    int64_t Position = -1;
    int32_t Number = -1;
} decoderCall;

void TestDecoder(TiBitmap& bitmap, TStream& stream, int32_t number)
{
    // Records the position at entry, then gives the bitmap a style and size so it comes out
    // prepared.
    decoderCall = {stream.Position(), number};
    bitmap.SetStyle(ibGray8);
    bitmap.SetSize(2, 2);
}

} // namespace

TEST(TiBitmapLoad, RecognisesFormatsByTheirFirstBytesAndRestoresThePosition)
{
    // Short prefixes such as "GIF7" or three TIFF bytes, and an empty stream, are not recognised.
    const std::pair<std::string, TiBitmapFormat> cases[] = {
        {"BMxx", bfBMP},
        {"\xFF\xD8\xFF\xE0", bfJPEG},
        {"\x89PNG\r\n", bfPNG},
        {std::string("II\x2A\x00", 4), bfTIFF},
        {std::string("MM\x00\x2A", 4), bfTIFF},
        {"GIF89a", bfGIF},
        {"GIF7", bfUnknown},
        {std::string("II\x2A", 3), bfUnknown},
        {"", bfUnknown},
    };
    for (const auto& [bytes, format] : cases) {
        // Two leading bytes and position 2 check that detection reads from the current position
        // and puts it back.
        TMemoryStream stream("xy" + bytes);
        stream.SetPosition(2);
        EXPECT_EQ(BitmapFormatOf(stream), format) << bytes;
        EXPECT_EQ(stream.Position(), 2);
    }
}

TEST(TiBitmapLoad, HandsTheStreamToTheDecoderOfItsFormat)
{
    TiBitmap bitmap;
    TMemoryStream png(std::string("..\x89PNG\r\n\x1A\n"));
    png.SetPosition(2);
    // No PNG decoder is registered yet, so PNG bytes are refused with the generic text.
    EXPECT_EQ(ErrorOf([&] { bitmap.LoadFromStream(png, 0); }), "bitmap load doesn't support that format");

    // Registered only for this call and removed afterwards.
    RegisterBitmapDecoder(bfPNG, TestDecoder);
    bitmap.LoadFromStream(png, 3);
    RegisterBitmapDecoder(bfPNG, nullptr);
    // The decoder starts at position 2, where the PNG bytes begin, so the format check restored
    // the position before handing over.
    EXPECT_EQ(decoderCall.Position, 2);
    // The number given to LoadFromStream is passed through unchanged.
    EXPECT_EQ(decoderCall.Number, 3);
    EXPECT_EQ(bitmap.Style(), ibGray8);
    EXPECT_TRUE(bitmap.Prepared());

    // Bytes of no known format are refused the same way.
    TMemoryStream text(std::string("text"));
    EXPECT_EQ(ErrorOf([&] { bitmap.LoadFromStream(text, 0); }), "bitmap load doesn't support that format");
}
