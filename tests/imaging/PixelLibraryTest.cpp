// The pixel library "i\data2.i": every entry against its plain routine, at
// every instruction set this processor has; the loader's rules and errors;
// and the buffers drawing the same bytes with and without the library.

#include "imaging/PixelLibrary.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/iFunctions.h"
#include "iBitmapsOldFixtures.h"
#include "imaging/PixelRoutines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// Widths in blocks of 8 units: small ones, ones around the 16- and 32-byte
// vectors and the 16- and 32-pixel groups, and a page row (800 pixels).
const std::vector<int32_t> blockCounts = {1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 23, 37, 100, 300};

// Rows of random bytes with room for padding between them.
struct TRows {
    // Each row takes bytesPerRow + Skip bytes, and the padding is random too. Tests compare the
    // whole of Bytes, so an entry that writes into the gaps between rows fails.
    std::vector<uint8_t> Bytes;
    int32_t Skip;

    // For example, 24 bytes a row, 3 rows and a skip of 3 give 81 bytes.
    TRows(int32_t bytesPerRow, int32_t rows, int32_t skip, std::mt19937& random, bool mask)
            : Bytes(size_t(bytesPerRow + skip) * rows), Skip(skip)
    {
        // Masks come in runs of one value (wholly clear or opaque groups
        // take the vector loops' short cuts) between random stretches.
        for (size_t i = 0; i < Bytes.size();) {
            // Runs are 1 to 70 bytes long. For masks, kind 0 gives zeros, 1 gives 255s, 2 random
            // bytes and 3 MaskByte values; data that is not a mask is random whatever the kind.
            const size_t run = 1 + random() % 70;
            const uint32_t kind = random() % 4;
            for (size_t k = 0; k < run && i < Bytes.size(); ++k, ++i) {
                if (!mask || kind == 2)
                    Bytes[i] = uint8_t(random());
                else
                    Bytes[i] = kind == 0 ? 0 : kind == 1 ? 255 : MaskByte(random);
            }
        }
    }
    uint8_t* Data() { return Bytes.data(); }
};

// The library opened directly, its level switchable.
class PixelLibraryEntries : public ::testing::Test {
protected:
    // The library is opened once for the whole suite. RTLD_NOW resolves its symbols at load, so an
    // unresolved one fails here. A failure leaves handle_ null, and SetUp then stops each test
    // with the dlerror text.
    static void SetUpTestSuite()
    {
        handle_ = ::dlopen(PixelLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    static void TearDownTestSuite()
    {
        if (handle_)
            ::dlclose(handle_);
        handle_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(handle_, nullptr) << ::dlerror(); }

    // dlsym gives null for a name the library lacks; each test asserts its entries are non-null
    // before calling them.
    template<class Proc> static Proc Entry(const char* name)
    {
        return reinterpret_cast<Proc>(::dlsym(handle_, name));
    }

    // Runs check at every level from plain loops to the best the processor
    // has, then goes back to the best.
    template<class Check> void AtEveryLevel(Check check)
    {
        // Passing -1 returns the best level, and the code relies on it selecting that level too:
        // the last call restores the best level for the tests that follow. Any other value must
        // return the level it selected.
        const auto select = Entry<int32_t (*)(int32_t)>("Data2SelectLevel");
        ASSERT_NE(select, nullptr);
        const int32_t best = select(-1);
        for (int32_t level = 0; level <= best; ++level) {
            ASSERT_EQ(select(level), level);
            SCOPED_TRACE("level " + std::to_string(level));
            check();
            // The loop stops at the first level with a failure, so one fault is not reported again
            // at every higher level.
            if (HasFatalFailure() || HasNonfatalFailure())
                break;
        }
        select(-1);
    }

    // The fixed seed makes every run draw the same data. The generator is shared, so each level
    // and block count still gets fresh bytes.
    std::mt19937 random_ {20240501};

private:
    static void* handle_;
};

// The handle is shared by all tests of the suite and set only in SetUpTestSuite.
void* PixelLibraryEntries::handle_ = nullptr;

// Alphas, amounts and magnitudes: every byte, and values beyond a byte that
// both sides must take as their low 8 bits.
std::vector<int32_t> EveryByte()
{
    // The list holds 258 values: 0 to 255, then 300 and -5.
    std::vector<int32_t> values;
    for (int32_t v = 0; v < 256; ++v)
        values.push_back(v);
    values.push_back(300);
    values.push_back(-5);
    return values;
}

} // namespace

// The entries take their width in blocks of 8 bytes, the plain routine in bytes. The other
// arguments are source, destination, source skip 3, destination skip 5, rows 3 and alpha.
TEST_F(PixelLibraryEntries, AlphaEntriesEqualThePlainBlend)
{
    const auto simpleMMX = Entry<TAlphaSimpleProc>("AlphaSimpleMMX");
    const auto simple = Entry<TAlphaSimpleProc>("AlphaSimple");
    ASSERT_TRUE(simpleMMX && simple);
    AtEveryLevel([&] {
        for (const int32_t blocks : blockCounts) {
            const int32_t bytes = blocks * 8;
            TRows source(bytes, 3, 3, random_, false);
            const TRows dest(bytes, 3, 5, random_, false);
            for (const int32_t alpha : EveryByte()) {
                TRows viaEntry = dest, viaPlain = dest;
                simpleMMX(source.Data(), viaEntry.Data(), 3, 5, blocks, 3, alpha);
                PlainAlphaSimple(source.Data(), viaPlain.Data(), 3, 5, bytes, 3, alpha);
                ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes) << blocks << " blocks, alpha " << alpha;
            }
            // One source row read again for every row (a skip of minus the row).
            TRows viaEntry = dest, viaPlain = dest;
            // With a skip of -bytes, the source pointer moves forward one row and then back by the
            // same amount: for 24 bytes, +24 and then -24. So all 3 rows read the first source
            // row.
            simpleMMX(source.Data(), viaEntry.Data(), -bytes, 5, blocks, 3, 77);
            PlainAlphaSimple(source.Data(), viaPlain.Data(), -bytes, 5, bytes, 3, 77);
            ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes) << blocks << " blocks, repeated row";
        }
        // "AlphaSimple" takes any count of bytes.
        for (int32_t bytes = 1; bytes <= 100; ++bytes) {
            TRows source(bytes, 2, 1, random_, false);
            TRows viaEntry(bytes, 2, 2, random_, false);
            TRows viaPlain = viaEntry;
            simple(source.Data(), viaEntry.Data(), 1, 2, bytes, 2, int32_t(bytes * 7 % 256));
            PlainAlphaSimple(source.Data(), viaPlain.Data(), 1, 2, bytes, 2, bytes * 7 % 256);
            ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes) << bytes << " bytes";
        }
    });
}

// The blend written to a third picture gives the bytes of a copy of the
// pixels below followed by the blend in place, at every level.
TEST_F(PixelLibraryEntries, TheCopyingBlendEqualsACopyAndTheBlendInPlace)
{
    // The arguments are source, under, destination, their skips 3, 1 and 5, blocks, rows 3 and
    // alpha.
    const auto copyMMX = Entry<TAlphaCopyProc>("AlphaCopyMMX");
    ASSERT_NE(copyMMX, nullptr);
    AtEveryLevel([&] {
        for (const int32_t blocks : blockCounts) {
            const int32_t bytes = blocks * 8;
            TRows source(bytes, 3, 3, random_, false);
            TRows under(bytes, 3, 1, random_, false);
            const TRows dest(bytes, 3, 5, random_, false);
            for (const int32_t alpha : EveryByte()) {
                TRows viaEntry = dest, viaPlain = dest, viaCopy = dest;
                copyMMX(source.Data(), under.Data(), viaEntry.Data(), 3, 1, 5, blocks, 3, alpha);
                PlainAlphaCopy(source.Data(), under.Data(), viaPlain.Data(), 3, 1, 5, bytes, 3,
                               alpha);
                // The expected bytes: each row of under (stride bytes + 1) is copied into a
                // destination row (stride bytes + 5), leaving the padding of dest as it was, and
                // then blended in place.
                for (int32_t row = 0; row < 3; ++row)
                    std::copy_n(under.Data() + row * (bytes + 1), bytes,
                                viaCopy.Data() + row * (bytes + 5));
                PlainAlphaSimple(source.Data(), viaCopy.Data(), 3, 5, bytes, 3, alpha);
                ASSERT_EQ(viaEntry.Bytes, viaCopy.Bytes) << blocks << " blocks, alpha " << alpha;
                ASSERT_EQ(viaPlain.Bytes, viaCopy.Bytes) << blocks << " blocks, alpha " << alpha;
            }
        }
    });
}

TEST_F(PixelLibraryEntries, MaskEntriesEqualThePlainBlends)
{
    const auto alphaMMX = Entry<TAlphaMaskProc>("AlphaMMX");
    const auto plusMMX = Entry<TAlphaMaskAlphaProc>("AlphaPlusMMX");
    const auto minusMMX = Entry<TAlphaMaskAlphaProc>("AlphaMinusMMX");
    const auto watermarkMMX = Entry<TWatermarkProc>("WatermarkMMX");
    ASSERT_TRUE(alphaMMX && plusMMX && minusMMX && watermarkMMX);
    AtEveryLevel([&] {
        for (const int32_t blocks : blockCounts) {
            const int32_t pixels = blocks * 8;
            // Source rows hold 3 bytes per pixel with a skip of 6; the mask holds one byte per
            // pixel with a skip of 1; the destination skip is 3.
            TRows source(3 * pixels, 3, 6, random_, false);
            TRows mask(pixels, 3, 1, random_, true);
            const TRows dest(3 * pixels, 3, 3, random_, false);
            // Every call starts from its own copy of dest. An ASSERT failing here returns only
            // from this lambda, so the loop checks HasFatalFailure below to leave the level.
            const auto compare = [&](auto&& entry, auto&& plain, const std::string& what) {
                TRows viaEntry = dest, viaPlain = dest;
                entry(viaEntry.Data());
                plain(viaPlain.Data());
                ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes) << what << ", " << blocks << " blocks";
            };
            compare(
                [&](uint8_t* d) { alphaMMX(source.Data(), d, mask.Data(), 6, 3, 1, blocks, 3); },
                [&](uint8_t* d) {
                    PlainAlphaMask(source.Data(), d, mask.Data(), 6, 3, 1, pixels, 3);
                },
                "AlphaMMX");
            for (const int32_t alpha : EveryByte()) {
                compare(
                    [&](uint8_t* d) {
                        plusMMX(source.Data(), d, mask.Data(), 6, 3, 1, blocks, 3, alpha);
                    },
                    [&](uint8_t* d) {
                        PlainAlphaPlus(source.Data(), d, mask.Data(), 6, 3, 1, pixels, 3, alpha);
                    },
                    "AlphaPlusMMX " + std::to_string(alpha));
                compare(
                    [&](uint8_t* d) {
                        minusMMX(source.Data(), d, mask.Data(), 6, 3, 1, blocks, 3, alpha);
                    },
                    [&](uint8_t* d) {
                        PlainAlphaMinus(source.Data(), d, mask.Data(), 6, 3, 1, pixels, 3, alpha);
                    },
                    "AlphaMinusMMX " + std::to_string(alpha));
                // The watermark colour follows alpha: for alpha 10 it is red 10, green 245 and
                // blue 370 % 256 = 114. The watermark reads only the mask, with skips 1 and 3.
                const int32_t red = alpha, green = 255 - alpha, blue = alpha * 37 % 256;
                compare(
                    [&](uint8_t* d) {
                        watermarkMMX(mask.Data(), d, 1, 3, blocks, 3, red, green, blue);
                    },
                    [&](uint8_t* d) {
                        PlainWatermark(mask.Data(), d, 1, 3, pixels, 3, red, green, blue);
                    },
                    "WatermarkMMX " + std::to_string(alpha));
                if (HasFatalFailure())
                    return;
            }
        }
    });
}

TEST_F(PixelLibraryEntries, InPlaceEntriesEqualThePlainRoutines)
{
    const auto invertMMX = Entry<TInvertProc>("InvertMMX");
    const auto plusMMX = Entry<TAdditionProc>("AdditionPlusMMX");
    const auto minusMMX = Entry<TAdditionProc>("AdditionMinusMMX");
    const auto rgbMMX = Entry<TAdditionRGBProc>("AdditionRGBMMX");
    ASSERT_TRUE(invertMMX && plusMMX && minusMMX && rgbMMX);
    AtEveryLevel([&] {
        for (const int32_t blocks : blockCounts) {
            // Each row is blocks * 8 pixels of 3 bytes, with a skip of 2.
            const TRows pixels(blocks * 8 * 3, 3, 2, random_, false);
            const auto compare = [&](auto&& entry, auto&& plain, const std::string& what) {
                TRows viaEntry = pixels, viaPlain = pixels;
                entry(viaEntry.Data());
                plain(viaPlain.Data());
                ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes) << what << ", " << blocks << " blocks";
            };
            // Byte entries: 8-byte blocks over rows of 3 * blocks blocks.
            const int32_t byteBlocks = blocks * 3;
            compare([&](uint8_t* p) { invertMMX(p, 2, byteBlocks, 3); },
                    [&](uint8_t* p) { PlainInvert(p, 2, byteBlocks * 8, 3); }, "InvertMMX");
            for (const int32_t amount : EveryByte()) {
                compare([&](uint8_t* p) { plusMMX(p, 2, byteBlocks, 3, amount); },
                        [&](uint8_t* p) { PlainAdditionPlus(p, 2, byteBlocks * 8, 3, amount); },
                        "AdditionPlusMMX " + std::to_string(amount));
                compare([&](uint8_t* p) { minusMMX(p, 2, byteBlocks, 3, amount); },
                        [&](uint8_t* p) { PlainAdditionMinus(p, 2, byteBlocks * 8, 3, amount); },
                        "AdditionMinusMMX " + std::to_string(amount));
                if (HasFatalFailure())
                    return;
            }
            // Pixel entry: additions and subtractions per channel, also both
            // at once and beyond a byte.
            for (int round = 0; round < 40; ++round) {
                // For rounds 0 to 35 each argument is either 0 or 0..255, as the random factor 0
                // or 1 zeroes about half of them. Rounds 36 to 39 draw from -200 to 499.
                int32_t args[6];
                for (int32_t& a : args)
                    a = round < 36 ? int32_t(random_() % 256) * (random_() % 2)
                                   : int32_t(random_() % 700) - 200;
                compare(
                    [&](uint8_t* p) {
                        rgbMMX(p, 2, blocks, 3, args[0], args[1], args[2], args[3], args[4],
                               args[5]);
                    },
                    [&](uint8_t* p) {
                        PlainAdditionRGB(p, 2, blocks * 8, 3, args[0], args[1], args[2], args[3],
                                         args[4], args[5]);
                    },
                    "AdditionRGBMMX");
                if (HasFatalFailure())
                    return;
            }
        }
    });
}

TEST_F(PixelLibraryEntries, ColourFilterEntriesEqualThePlainRoutines)
{
    const auto saturationMMX = Entry<TSaturationProc>("SaturationMMX");
    const auto colorizeMMX = Entry<TColorizeProc>("ColorizeMMX");
    ASSERT_TRUE(saturationMMX && colorizeMMX);
    // Amounts toward gray and away from it, at the ends of the vector
    // loops' range (1..32767) and beyond it, where the plain routine serves.
    const std::vector<int32_t> amounts = {1,   2,    100,   128,   180,   254,   256,  257,
                                          300, 1000, 32767, 32768, 70000, -1,    -50,  0};
    AtEveryLevel([&] {
        for (const int32_t blocks : blockCounts) {
            const int32_t pixels = blocks * 8;
            const TRows base(3 * pixels, 3, 2, random_, false);
            for (const int32_t amount : amounts) {
                TRows viaEntry = base, viaPlain = base;
                saturationMMX(viaEntry.Data(), 2, blocks, 3, amount);
                PlainSaturation(viaPlain.Data(), 2, pixels, 3, amount);
                ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes)
                    << "SaturationMMX " << amount << ", " << blocks << " blocks";
            }
            // Bands stacked one after the other (as in a mask read downwards:
            // a negative distance), with runs of 0 and 255 and overlaps.
            for (const int32_t bands : {1, 2, 3, 4, 5, 65}) {
                TRows source(3 * pixels, 3, 6, random_, false);
                TRows mask(pixels, 3 * bands, 1, random_, true);
                // Three colour bytes per band, in the same order as the bands.
                std::vector<uint8_t> colors(3 * size_t(bands));
                for (uint8_t& c : colors)
                    c = uint8_t(random_());
                colors[0] = 255; // one band of white
                const int32_t distance = -3 * (pixels + 1);
                const uint8_t* band0 = mask.Data() + int64_t(bands - 1) * 3 * (pixels + 1);
                const TRows dest(3 * pixels, 3, 3, random_, false);
                TRows viaEntry = dest, viaPlain = dest;
                colorizeMMX(source.Data(), viaEntry.Data(), band0, 6, 3, 1, blocks, 3, bands,
                            distance, colors.data());
                PlainColorize(source.Data(), viaPlain.Data(), band0, 6, 3, 1, pixels, 3, bands,
                              distance, colors.data());
                ASSERT_EQ(viaEntry.Bytes, viaPlain.Bytes)
                    << "ColorizeMMX, " << bands << " bands, " << blocks << " blocks";
            }
        }
    });
}

// Source byte i / 256 and destination byte i % 256 cover every pair once.
TEST_F(PixelLibraryEntries, PlainRoutinesFollowTheFormulas)
{
    // The plain routines are the reference the entries are held to; check
    // them against the formulas as written, over every byte pair.
    std::vector<uint8_t> source(256 * 256), dest(256 * 256), mask(256 * 256);
    for (int i = 0; i < 256 * 256; ++i) {
        source[size_t(i)] = uint8_t(i / 256);
        dest[size_t(i)] = uint8_t(i % 256);
    }
    for (const int alpha : {1, 77, 128, 200, 254}) {
        std::vector<uint8_t> out = dest;
        PlainAlphaSimple(source.data(), out.data(), 0, 0, 256 * 256, 1, alpha);
        for (int i = 0; i < 256 * 256; ++i)
            ASSERT_EQ(out[size_t(i)], Blend(source[size_t(i)], dest[size_t(i)], alpha));
    }
    // Masked forms per pixel: one pixel per (mask, alpha) pair.
    for (const int alpha : {0, 1, 100, 254}) {
        // Each expected result follows the formulas. With m 200 and alpha 100, k is 300, so the
        // plus blend leaves the destination as it is; the minus blend uses m - alpha and keeps the
        // source when m <= alpha. The plain mask keeps the destination only at 255.
        for (int m = 0; m < 256; ++m) {
            const uint8_t s[3] = {10, 200, 255}, d0[3] = {250, 3, 128};
            const uint8_t maskByte = uint8_t(m);
            uint8_t plus[3], minus[3], masked[3], mark[3];
            std::memcpy(plus, d0, 3);
            std::memcpy(minus, d0, 3);
            std::memcpy(masked, d0, 3);
            std::memcpy(mark, d0, 3);
            PlainAlphaPlus(s, plus, &maskByte, 0, 0, 0, 1, 1, alpha);
            PlainAlphaMinus(s, minus, &maskByte, 0, 0, 0, 1, 1, alpha);
            PlainAlphaMask(s, masked, &maskByte, 0, 0, 0, 1, 1);
            // Passing s[2], s[1] and s[0] as red, green and blue lays the colour out as the bytes
            // of s. The watermark must then match the masked blend byte for byte.
            PlainWatermark(&maskByte, mark, 0, 0, 1, 1, s[2], s[1], s[0]);
            for (int c = 0; c < 3; ++c) {
                const int k = m + alpha;
                EXPECT_EQ(plus[c], k < 255 ? Blend(s[c], d0[c], k) : d0[c]);
                EXPECT_EQ(minus[c], m > alpha ? Blend(s[c], d0[c], m - alpha) : s[c]);
                EXPECT_EQ(masked[c], m == 255 ? d0[c] : Blend(s[c], d0[c], m));
                EXPECT_EQ(mark[c], masked[c]);
            }
        }
    }
}

// --- The loader ---

class PixelLibraryLoader : public ::testing::Test {
protected:
    // The routine table is global, so each test ends with the library unloaded and starts from the
    // plain routines.
    void TearDown() override { UnloadPixelLibrary(); }

    // A resolver that knows the given names (any routine will do as the
    // address) and records what it was asked.
    TiPixelEntryResolver Knowing(std::set<std::string> names)
    {
        // asked_ records each name in the order it is looked up, so tests can check which entries
        // were resolved and where resolving stopped.
        return [this, names](const char* name) -> void* {
            asked_.push_back(name);
            return names.count(name) ? reinterpret_cast<void*>(&PlainInvert) : nullptr;
        };
    }
    std::vector<std::string> asked_;
};

// AlphaSimple is replaced whether or not the processor has MMX. The MMX entries are set exactly
// when HasMMX is true, and unloading restores the plain AlphaSimple and nulls the entries.
TEST_F(PixelLibraryLoader, LoadsEveryEntryAndUnloadsBackToThePlainRoutines)
{
    LoadPixelLibrary(TitlePath(PixelLibraryPath()));
    const TiPixelRoutines& r = PixelRoutines();
    EXPECT_NE(r.AlphaSimple, &PlainAlphaSimple);
    const bool mmx = HasMMX();
    for (const void* entry :
         {(void*)r.AlphaSimpleMMX, (void*)r.WatermarkMMX, (void*)r.AlphaMMX, (void*)r.AlphaPlusMMX,
          (void*)r.AlphaMinusMMX, (void*)r.InvertMMX, (void*)r.AdditionPlusMMX,
          (void*)r.AdditionMinusMMX, (void*)r.AdditionRGBMMX})
        EXPECT_EQ(entry != nullptr, mmx);

    UnloadPixelLibrary();
    EXPECT_EQ(PixelRoutines().AlphaSimple, &PlainAlphaSimple);
    EXPECT_EQ(PixelRoutines().AlphaMMX, nullptr);
    EXPECT_EQ(PixelRoutines().AdditionRGBMMX, nullptr);
}

TEST_F(PixelLibraryLoader, AMissingOrBrokenFileIsCantFindDLL)
{
    TempFolder folder;
    const std::string notALibrary = folder.Write("data2.i", "not a shared library");
    // The three cases: a missing file, a file that is not a shared library, and a bare name. All
    // must give the same message and leave the plain routines in place.
    for (const std::string& name : {folder.File("absent.i"), notALibrary, std::string("data2.i")}) {
        try {
            LoadPixelLibrary(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Can't find DLL.");
        }
        EXPECT_EQ(PixelRoutines().AlphaSimple, &PlainAlphaSimple);
    }
}

TEST_F(PixelLibraryLoader, AMissingEntryStopsWithItsNameKeepingTheEntriesBefore)
{
    // The known names skip AlphaPlusMMX, so resolving stops there. The entries looked up before it
    // stay installed, and AlphaMinusMMX and InvertMMX stay null even though the resolver knows
    // them.
    try {
        InstallPixelEntries(Knowing({"AlphaSimple", "AlphaSimpleMMX", "WatermarkMMX", "AlphaMMX",
                                     "AlphaMinusMMX", "InvertMMX"}),
                            true);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Can't find AlphaPlusMMX.");
    }
    const TiPixelRoutines& r = PixelRoutines();
    EXPECT_NE(r.AlphaSimpleMMX, nullptr);
    EXPECT_NE(r.WatermarkMMX, nullptr);
    EXPECT_NE(r.AlphaMMX, nullptr);
    EXPECT_EQ(r.AlphaPlusMMX, nullptr);
    EXPECT_EQ(r.AlphaMinusMMX, nullptr);
    EXPECT_EQ(r.InvertMMX, nullptr);

    // The inner catch checks the message and rethrows, so EXPECT_THROW also checks the type.
    // Without MMX and with no names known, the first lookup, AlphaSimple, fails.
    EXPECT_THROW(
        {
            try {
                InstallPixelEntries(Knowing({}), false);
            } catch (const Exception& error) {
                EXPECT_STREQ(error.what(), "Can't find AlphaSimple.");
                throw;
            }
        },
        Exception);
}

TEST_F(PixelLibraryLoader, WithoutMMXOnlyAlphaSimpleIsResolved)
{
    // With false, only AlphaSimple is looked up; the MMX entries stay null even when their names
    // are known.
    InstallPixelEntries(Knowing({"AlphaSimple", "AlphaSimpleMMX", "AlphaMMX"}), false);
    EXPECT_EQ(asked_, std::vector<std::string> {"AlphaSimple"});
    EXPECT_EQ(PixelRoutines().AlphaSimpleMMX, nullptr);
    EXPECT_EQ(PixelRoutines().AlphaMMX, nullptr);
}

TEST_F(PixelLibraryLoader, TheColourFilterEntriesAreOptional)
{
    // A library with only the title's entries loads without an error and
    // leaves the colour filters to the plain routines.
    InstallPixelEntries(Knowing({"AlphaSimple", "AlphaSimpleMMX", "WatermarkMMX", "AlphaMMX",
                                 "AlphaPlusMMX", "AlphaMinusMMX", "InvertMMX", "AdditionPlusMMX",
                                 "AdditionMinusMMX", "AdditionRGBMMX"}),
                        true);
    EXPECT_NE(PixelRoutines().AdditionRGBMMX, nullptr);
    EXPECT_EQ(PixelRoutines().SaturationMMX, nullptr);
    EXPECT_EQ(PixelRoutines().ColorizeMMX, nullptr);
    EXPECT_EQ(PixelRoutines().AlphaCopyMMX, nullptr);

    // Ours has them.
    LoadPixelLibrary(PixelLibraryPath());
    EXPECT_EQ(PixelRoutines().SaturationMMX != nullptr, HasMMX());
    EXPECT_EQ(PixelRoutines().ColorizeMMX != nullptr, HasMMX());
    EXPECT_EQ(PixelRoutines().AlphaCopyMMX != nullptr, HasMMX());
    UnloadPixelLibrary();
    EXPECT_EQ(PixelRoutines().SaturationMMX, nullptr);
    EXPECT_EQ(PixelRoutines().ColorizeMMX, nullptr);
}

// --- The buffers with and without the library ---

TEST(PixelLibraryBuffers, DrawTheSameBytesWithAndWithoutTheLibrary)
{
    // The fixed seed makes the buffers the same on every run.
    std::mt19937 random(7);
    // Rectangles whose rows leave every kind of rest beside whole blocks.
    const std::vector<TRect> rects = {MakeRect(3, 2, 1, 5),   MakeRect(0, 0, 2, 3),
                                      MakeRect(1, 1, 3, 4),   MakeRect(5, 3, 7, 6),
                                      MakeRect(2, 4, 8, 9),   MakeRect(7, 0, 13, 11),
                                      MakeRect(0, 5, 33, 12), MakeRect(9, 1, 70, 13)};
    auto source = MakeBuffer<TiBitmap24>(90, 20, random);
    auto mask = MakeBuffer<TiBitmap8>(90, 20, random, true);
    // The destination is one pixel wider and taller than the sources.
    auto base = MakeBuffer<TiBitmap24>(91, 21, random);
    auto picture = MakeBuffer<TiBitmap24>(90, 10, random);
    // Two bands of 10 rows each, with stretches wholly inside band 0 and
    // outside both beside the random overlaps.
    auto bands = MakeBuffer<TiBitmap8>(90, 20, random, true);
    // In rows 0 to 5, pixels 0 to 39 are 255 in band 0 and 0 in band 1, so they lie wholly inside
    // band 0. Pixels 40 to 59 are 0 in both bands; the rest stay random.
    for (int32_t y = 0; y < 6; ++y) {
        std::memset(bands->ScanLine(y), 255, 40);
        std::memset(bands->ScanLine(10 + y), 0, 60);
        std::memset(bands->ScanLine(y) + 40, 0, 20);
    }

    using TOperation = std::function<void(TiBitmap24&, const TRect&)>;
    // A map runs the operations in name order, and each name appears in a failure message.
    const std::map<std::string, TOperation> operations = {
        {"DrawAlpha", [&](TiBitmap24& b, const TRect& r) { b.DrawAlpha(*source, 93, 1, 2, r); }},
        {"FillRectAlpha",
         [&](TiBitmap24& b, const TRect& r) { b.FillRectAlpha(r, 0x3388CC, 170); }},
        {"DrawMasked",
         [&](TiBitmap24& b, const TRect& r) { b.DrawMasked(*source, *mask, 2, 1, r, r); }},
        {"DrawMaskedAlpha+",
         [&](TiBitmap24& b, const TRect& r) { b.DrawMaskedAlpha(*source, *mask, 0, 0, r, r, 60); }},
        {"DrawMaskedAlpha-",
         [&](TiBitmap24& b, const TRect& r) {
             b.DrawMaskedAlpha(*source, *mask, 0, 0, r, r, -60);
         }},
        {"DrawColorMask",
         [&](TiBitmap24& b, const TRect& r) { b.DrawColorMask(*mask, 0x10A0F0, 1, 1, r); }},
        {"Invert", [&](TiBitmap24& b, const TRect& r) { b.Invert(r); }},
        {"AddRGB+", [&](TiBitmap24& b, const TRect& r) { b.AddRGB(40, 40, 40, r); }},
        {"AddRGB-", [&](TiBitmap24& b, const TRect& r) { b.AddRGB(-40, -40, -40, r); }},
        {"AddRGB", [&](TiBitmap24& b, const TRect& r) { b.AddRGB(-40, 300, 12, r); }},
        {"Saturation", [&](TiBitmap24& b, const TRect& r) { b.Saturation(180, r); }},
        {"Saturation+", [&](TiBitmap24& b, const TRect& r) { b.Saturation(600, r); }},
        {"DrawColorized",
         [&](TiBitmap24& b, const TRect& r) {
             b.DrawColorized(*picture, *bands, 1, 0, r, {0x3050C0, 0x40A060});
         }},
    };
    for (const auto& [name, operation] : operations) {
        for (const TRect& r : rects) {
            // Both copies start from the same base. The plain run happens with the library
            // unloaded, and the accelerated run between load and unload. The final unload leaves
            // the plain routines in place for whatever runs next.
            auto plain = Copy(*base);
            UnloadPixelLibrary();
            operation(*plain, r);
            auto accelerated = Copy(*base);
            LoadPixelLibrary(PixelLibraryPath());
            operation(*accelerated, r);
            UnloadPixelLibrary();
            ASSERT_EQ(BytesOf(*accelerated), BytesOf(*plain))
                << name << " in (" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height
                << ")";
        }
    }
}
