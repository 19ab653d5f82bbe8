/*
 * Checks the template expansion that fills drawings with values before they are rendered:
 * ExpandTemplate replaces {{name}} with a variable from the context's scopes, {{= ...}} with a
 * computed number and {{text:key}} with an escaped language text. Scopes are searched in order, so
 * the fixture's line settings hide the palette's and a state inserted at the front hides both, and
 * each value found is expanded in turn. Names listed as deferred survive for a second expansion.
 * ReadPalette, which supplies the scopes, and NumberText, which writes the numbers, are tested on
 * their own too.
 */
#include "ToolTitleErrors.h"
#include "ToolTitleExpressions.h"
#include "ToolTitleLanguages.h"
#include "ToolTitlePalette.h"
#include "ToolTitleTemplates.h"

#include <gtest/gtest.h>

namespace {

class ToolTitleTemplatesTest : public ::testing::Test {
protected:
    // Adds one text whose cells need escaping in SVG, and chains the line's scope before the
    // palette's common section.
    ToolTitleTemplatesTest()
    {
        texts.Add(ReadLanguageSource("key\tpl\ten\tlt\nhello\tCześć & <witaj>\tHi \"there\"\tLabas\n", "t.tsv"));
        context.Scopes = {&line, &palette.Common};
        context.Texts = &texts;
        context.Where = "art/x.svg";
    }

    std::string Expand(const std::string& text) { return ExpandTemplate(text, context); }

    std::string ErrorOf(const std::string& text)
    {
        try {
            Expand(text);
        } catch (const ETitleError& error) {
            return error.what();
        }
        return "no error";
    }

    TTitleTexts texts;
    // face refers to brick and half to w, so both settle only when expanded in a context.
    TTitlePalette palette = ReadPalette("[palette]\nbrick = #B4553A\nface = {{brick}}\nw = 120\nhalf = {{= w / 2}}\n"
                                        "[state hovered]\nface = #FFFFFF\n",
                                        "art/palette.txt");
    TTemplateScope line = {{"w", "100"}, {"n", "3"}};
    TTemplateContext context;
};

} // namespace

TEST_F(ToolTitleTemplatesTest, ReplacesVariablesTextsAndWorkedOutNumbers)
{
    // The line's own setting hides the palette's; values are expanded in turn.
    EXPECT_EQ(Expand("<rect width=\"{{w}}\" fill=\"{{ face }}\"/>"), "<rect width=\"100\" fill=\"#B4553A\"/>");
    // half takes the line's w of 100, not the palette's 120, giving 50; (100 + 10) × 3 / 4 = 82.5;
    // -100 / 3 is written with four decimals; max(2, min(3, 7)) + round(2.5) = 3 + 3 = 6.
    EXPECT_EQ(Expand("{{half}} {{= (w + 10) * n / 4}} {{= -w / 3}} {{= max(2, min(n, 7)) + round(2.5)}}"),
              "50 82.5 -33.3333 6");
    // sqrt(16) + 1 + 1 + 1 = 7, and sin(90) + cos(0) = 2 shows angles are taken in degrees.
    EXPECT_EQ(Expand("{{= sqrt(16) + abs(-1) + floor(1.9) + ceil(0.1)}} {{= sin(90) + cos(0)}}"), "7 2");
    // The hovered state's scope goes first, so its face wins over the common one.
    context.Scopes.insert(context.Scopes.begin(), &palette.States["hovered"]);
    EXPECT_EQ(Expand("{{face}}"), "#FFFFFF");

    context.Language = "pl";
    // "&", "<" and ">" become entities; on the next pair double quotes do too, and the key is
    // found despite its case.
    EXPECT_EQ(Expand("<text>{{text:hello}}</text>"), "<text>Cześć &amp; &lt;witaj&gt;</text>");
    context.Language = "en";
    EXPECT_EQ(Expand("{{text:HELLO}}"), "Hi &quot;there&quot;");
    // Without escaping the text goes in as written.
    context.EscapeTexts = false;
    EXPECT_EQ(Expand("{{text:hello}}"), "Hi \"there\"");
}

TEST_F(ToolTitleTemplatesTest, LeavesDeferredNamesForASecondExpansion)
{
    // w is left untouched wherever it appears, inside an expression and inside half's value too,
    // while n still expands.
    context.Deferred = {"w"};
    const std::string first = Expand("width=\"{{w}}\" x=\"{{= w / 2}}\" half=\"{{half}}\" n=\"{{n}}\"");
    EXPECT_EQ(first, "width=\"{{w}}\" x=\"{{= w / 2}}\" half=\"{{= w / 2}}\" n=\"3\"");
    const TTemplateScope fitted = {{"w", "64"}};
    // The second context holds only the fitted w; n is already 3 from the first pass.
    TTemplateContext second;
    second.Scopes = {&fitted};
    EXPECT_EQ(ExpandTemplate(first, second), "width=\"64\" x=\"32\" half=\"32\" n=\"3\"");
}

TEST_F(ToolTitleTemplatesTest, FaultsNameTheDrawing)
{
    // a and b refer to each other to provoke the loop error, and word is not a number.
    palette.Common["a"] = "{{b}}";
    palette.Common["b"] = "{{a}}";
    palette.Common["word"] = "wide";
    const struct {
        std::string Text;
        // "{{= w / (n - 3)}}" divides 100 by 3 - 3 = 0.
        std::string Error;
    } cases[] = {
        {"{{colour}}", "art/x.svg: no variable \"colour\""},
        {"{{w", "art/x.svg: a \"{{\" is not closed"},
        {"{{a}}", "art/x.svg: variables refer to each other in a loop"},
        {"{{text:hello}}", "art/x.svg: it shows the text \"hello\" but its name has no \"~\" for the language"},
        {"{{= word * 2}}", "art/x.svg: the variable \"word\" is \"wide\", not a number"},
        {"{{= w / (n - 3)}}", "art/x.svg: in \"{{= w / (n - 3)}}\": division by zero"},
        {"{{= w +}}", "art/x.svg: in \"{{= w +}}\": the expression ends too early"},
        {"{{= w w}}", "art/x.svg: in \"{{= w w}}\": unexpected \"w\""},
        {"{{= pow(w, 2)}}", "art/x.svg: in \"{{= pow(w, 2)}}\": no function \"pow\""},
        {"{{= min(w)}}", "art/x.svg: in \"{{= min(w)}}\": \"min\" takes 2 values"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ErrorOf(item.Text), item.Error) << item.Text;
}

TEST(ToolTitlePaletteTest, ReadsSectionsAndRefusesWhatItCannotPlace)
{
    // Spaces around names and values are dropped, and a line starting with "#" is a comment.
    const TTitlePalette palette =
        ReadPalette("# colours\n[palette]\n brick = #B4553A \n[state pressed]\npress = 1\n", "art/palette.txt");
    EXPECT_EQ(palette.Common.at("brick"), "#B4553A");
    EXPECT_EQ(palette.States.at("pressed").at("press"), "1");

    const struct {
        std::string Text;
        std::string Error;
    } cases[] = {
        {"brick = 1\n", "art/palette.txt:1: a variable before the first section"},
        {"[palette]\nbrick\n", "art/palette.txt:2: expected \"name = value\", \"[palette]\" or \"[state NAME]\""},
        {"[palette]\n2x = 1\n", "art/palette.txt:2: \"2x\" is not a variable name"},
        {"[palette]\na = 1\na = 2\n", "art/palette.txt:3: \"a\" is already set in this section"},
        {"[state hover ed]\n", "art/palette.txt:1: \"hover ed\" is not a state name"},
    };
    for (const auto& item : cases) {
        try {
            ReadPalette(item.Text, "art/palette.txt");
            ADD_FAILURE() << "no error for " << item.Text;
        } catch (const ETitleError& error) {
            EXPECT_EQ(std::string(error.what()), item.Error);
        }
    }
}

TEST(ToolTitleExpressionsTest, NumbersAreWrittenShortAndPlain)
{
    // Numbers keep at most four decimals and drop trailing zeros; a value that rounds to zero is
    // written "0" without a sign.
    EXPECT_EQ(NumberText(3), "3");
    EXPECT_EQ(NumberText(-0.5), "-0.5");
    EXPECT_EQ(NumberText(1.0 / 3), "0.3333");
    EXPECT_EQ(NumberText(-0.00001), "0");
    EXPECT_EQ(NumberText(2.10000001), "2.1");
}
