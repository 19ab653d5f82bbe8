/*
 * Tests scripts in which several text-form objects are joined by '|' bars. SplitScript cuts a
 * script into pieces and drops blank ones, and JoinScript reassembles pieces with one bar between
 * each pair. ReadScript parses each piece into a TStreamObject, counting lines across the whole
 * script, and WriteScript must reproduce the original layout exactly. Errors name the script and
 * its line.
 */
#include "stream/Scripts.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each bar follows "end" directly, with no line break before it, and the script has no line break
// at the end; WriteScript must reproduce both.
const std::string cThreeActions = "object pomoc_menu_ejecting: TiActionAlpha\r\n"
                                  "  ActionFor = iForma.pomoc_rzuty_meble_obrot\r\n"
                                  "  Tweening = tsTime\r\n"
                                  "  Time = 5\r\n"
                                  "  Amount = 0\r\n"
                                  "end|object TiActionPosition\r\n"
                                  "  ActionFor = iForma.pomoc_menu\r\n"
                                  "  X = 120\r\n"
                                  "end|object TiActionAlpha\r\n"
                                  "  ActionFor = iForma.finish_vexo_www2\r\n"
                                  "  Amount = 255\r\n"
                                  "end";

} // namespace

TEST(Scripts, ThreeObjectsSeparatedByBarsReadInOrder)
{
    ASSERT_EQ(SplitScript(cThreeActions).size(), 3u);
    const std::vector<TStreamObject> objects = ReadScript(cThreeActions, "Ejecting.Data");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].Name, "pomoc_menu_ejecting");
    EXPECT_EQ(objects[1].ClassName, "TiActionPosition");
    EXPECT_EQ(objects[1].Name, "");
    EXPECT_EQ(objects[2].Properties[1].Value, TStreamValue::Integer(255));
    // Lines count through the whole script.
    EXPECT_EQ(objects[2].Properties[1].Place, TStreamPlace::Line(11));

    // Written back: CR LF lines, no line break before a bar or at the end.
    EXPECT_EQ(WriteScript(objects), cThreeActions);
}

TEST(Scripts, BlankPiecesAreLeftOut)
{
    EXPECT_TRUE(SplitScript("").empty());
    EXPECT_TRUE(ReadScript(" \r\n", "Hiding.Data").empty());
    // Empty pieces and pieces holding only spaces are dropped, while the CR LF inside a kept piece
    // stays.
    const std::vector<std::string> pieces = SplitScript("object A\r\nend\r\n||  |object B\r\nend\r\n|");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "object A\r\nend\r\n");
    EXPECT_EQ(pieces[1], "object B\r\nend\r\n");
    // Joining puts one bar between pieces and none after the last; no pieces give an empty string.
    EXPECT_EQ(JoinScript(pieces), "object A\r\nend\r\n|object B\r\nend\r\n");
    EXPECT_EQ(JoinScript({}), "");
}

TEST(Scripts, ErrorsNameTheScriptLine)
{
    const std::string broken = "object TiActionAlpha\r\nend|object TiActionAlpha\r\n  Amount = [\r\nend";
    try {
        ReadScript(broken, "script");
        FAIL() << "read a broken script";
    } catch (const EStreamFormatError& error) {
        EXPECT_STREQ(error.what(), "script: line 4: ']' expected");
    }
}
