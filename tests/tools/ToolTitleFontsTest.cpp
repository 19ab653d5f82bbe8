/*
 * Checks the font renaming used for the title's fonts: a DejaVu face is rewritten under a new
 * family name, then registered with Qt, reopened as a raw font and walked table by table to prove
 * it still loads, keeps its style, glyphs and notices, and has consistent checksums. Word and Sum
 * read the big-endian sfnt layout directly, so the checksum test does not rely on the code under
 * test to check itself. Malformed byte strings are fed in to check each refusal message word for
 * word. Every test runs with the offscreen Qt application set up in SetUp.
 */
#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"
#include "ToolTitleFonts.h"
#include "support/OffscreenApplication.h"

#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// Folder the DejaVu faces are read from; the tests need them installed there.
const std::string cFolder = "/usr/share/fonts/truetype/dejavu/";

// Reads four bytes starting at at as one big-endian number; bytes past the end count as zero, so
// "\x01\x02" read at 0 gives 0x01020000.
uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | (at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : 0);
    return value;
}

// Adds up length bytes from at as big-endian 32-bit words, letting the sum wrap; a final partial
// word is padded with zero bytes, so for length 6 it adds the word at at and then the two
// remaining bytes followed by two zeros.
uint32_t Sum(const std::string& bytes, size_t at, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4)
        sum += i + 4 <= length ? Word(bytes, at + i) : Word(bytes.substr(at + i, length - i) + std::string(3, '\0'), 0);
    return sum;
}

// The families and styles Qt sees in a font file's bytes.
std::vector<std::string> Registered(const std::string& font)
{
    // Registers the bytes as an application font, collects the family names Qt reports for that
    // id, then removes the font again so later calls and tests start from the same font database.
    const int id = QFontDatabase::addApplicationFontFromData(QByteArray(font.data(), static_cast<qsizetype>(font.size())));
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::applicationFontFamilies(id))
        names.push_back(family.toStdString());
    QFontDatabase::removeApplicationFont(id);
    return names;
}

class ToolTitleFontsTest : public ::testing::Test {
protected:
    // Each test starts with the offscreen application in place, since the Qt font database and
    // QRawFont need a GUI application.
    void SetUp() override { UseOffscreenApplication(); }
};

} // namespace

TEST_F(ToolTitleFontsTest, RenamedFaceRegistersUnderTheTitlesFamilyWithItsStyleAndNotices)
{
    const std::string bold = ReadTitleFile(cFolder + "DejaVuSans-Bold.ttf");
    // The third argument is the file name that error messages quote, as the refusal test shows
    // with 'f.ttf'.
    const std::string renamed = RenameFontFamily(bold, "Embed 4", "DejaVuSans-Bold.ttf");

    // The untouched face registers under its own family, so the family seen on the next line comes
    // from the rename.
    EXPECT_EQ(Registered(bold), std::vector<std::string>{"DejaVu Sans"});
    EXPECT_EQ(Registered(renamed), std::vector<std::string>{"Embed 4"});
    // The rename must leave the style name and the weight as they were.
    EXPECT_EQ(FontStyleName(renamed), "Bold");
    const QRawFont raw(QByteArray(renamed.data(), static_cast<qsizetype>(renamed.size())), 12);
    EXPECT_EQ(raw.weight(), QFont::Bold);
    // A Latin letter with an ogonek and a Cyrillic letter must still have glyphs after the
    // rewrite.
    EXPECT_TRUE(raw.supportsCharacter(QChar(0x0173))); // ų
    EXPECT_TRUE(raw.supportsCharacter(QChar(0x0436))); // ж
    // The copyright and the licence stay word for word.
    for (const char* notice : {"Copyright (c) 2003 by Bitstream", "DejaVu changes are in public domain",
                               "The above copyright and trademark notices and this permission notice shall"})
        EXPECT_NE(renamed.find(notice), std::string::npos) << notice;
}

TEST_F(ToolTitleFontsTest, RenamedFileKeepsEveryChecksumTrue)
{
    const std::string renamed = RenameFontFamily(ReadTitleFile(cFolder + "DejaVuSans.ttf"), "Embed 4", "DejaVuSans.ttf");
    // The table count is the 16-bit number at byte 4, which is the high half of the word read
    // there.
    const size_t count = Word(renamed, 4) >> 16;
    uint32_t head = 0;
    for (size_t i = 0; i < count; ++i) {
        // Table records follow the 12-byte header at 16 bytes each: tag, checksum, offset and
        // length.
        const size_t record = 12 + 16 * i;
        const uint32_t tag = Word(renamed, record);
        const uint32_t offset = Word(renamed, record + 8);
        const uint32_t length = Word(renamed, record + 12);
        // A table reaching past the end would make Sum quietly read zeros, so this stops the test
        // instead.
        ASSERT_LE(size_t{offset} + length, renamed.size());
        EXPECT_EQ(offset % 4, 0u);
        uint32_t checksum = Sum(renamed, offset, length);
        if (tag == 0x68656164) { // "head": its checksum leaves out the adjustment
            // Remembered so the check after the loop proves a head table was seen; offset 0 is the
            // file header itself, never a table.
            head = offset;
            checksum -= Word(renamed, offset + 8);
        }
        EXPECT_EQ(checksum, Word(renamed, record + 4)) << "table " << i;
    }
    ASSERT_NE(head, 0u);
    // The whole file sums to the magic number.
    EXPECT_EQ(Sum(renamed, 0, renamed.size()), 0xB1B0AFBAu);
}

TEST_F(ToolTitleFontsTest, BytesThatAreNoFontAreRefusedWithTheReason)
{
    const std::string font = ReadTitleFile(cFolder + "DejaVuSans.ttf");
    std::string outside = font;
    // Overwrites the top byte of the first record's offset.
    outside[12 + 8] = '\x7F'; // the first table's offset far beyond the end
    std::string twice = font;
    twice.replace(12 + 16, 4, font.substr(12, 4)); // the second table under the first one's tag
    std::string collection = font;
    // "ttcf" at the start marks a collection of fonts rather than one font.
    collection.replace(0, 4, "ttcf");
    // The second case has a header claiming 0x20 tables but no bytes for their records; the last
    // one claims no tables at all.
    const struct {
        std::string Bytes;
        std::string Error;
    } cases[] = {
        {"", "'f.ttf' cannot be used as a font: it is too short"},
        {std::string("\x00\x01\x00\x00\x00\x20", 6) + std::string(6, '\0'),
         "'f.ttf' cannot be used as a font: its table directory is cut short"},
        {"GIF89a" + std::string(20, '\0'), "'f.ttf' cannot be used as a font: it does not start like a TrueType or OpenType font"},
        {collection, "'f.ttf' cannot be used as a font: it is a font collection; give one of its fonts"},
        {outside, "'f.ttf' cannot be used as a font: a table lies outside the file"},
        {twice, "'f.ttf' cannot be used as a font: a table occurs twice"},
        {std::string("\x00\x01\x00\x00\x00\x00", 6) + std::string(6, '\0'),
         "'f.ttf' cannot be used as a font: it has no naming table"},
    };
    for (const auto& item : cases) {
        // A case that is accepted fails through ADD_FAILURE; any other exception type escapes the
        // try and fails the test as well.
        try {
            RenameFontFamily(item.Bytes, "Embed 4", "f.ttf");
            ADD_FAILURE() << "no error for " << item.Error;
        } catch (const ETitleError& error) {
            EXPECT_EQ(std::string(error.what()), item.Error);
        }
    }
    // A family name containing a tab is refused too; only the exception type is checked here.
    EXPECT_THROW(RenameFontFamily(font, "Embed\t4", "f.ttf"), ETitleError);
}
