// The colour visualisation's content files read leniently: colour tables,
// colour sets and paint makers' lists, with damaged, short and overlong
// content.
#include "app/ColourFiles.h"

#include <gtest/gtest.h>

TEST(ColourFiles, ColourLinesKeepTheirLimitsAndDamagedTextsStillGiveAColour)
{
    // CR LF, a lone LF, blanks around items, an empty item, a damaged text.
    const std::string text = "#FF0000, #00ff00,,#0000FF\r\n#12\nxABCDEF\r\n\r\n#FFFFFF";
    const auto lines = ReadColourLines(text, 9, 35);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (std::vector<TColor>{0x0000FF, 0x00FF00, 0xFF0000}));
    EXPECT_EQ(lines[1], (std::vector<TColor>{TextToColor("#12")}));
    EXPECT_EQ(lines[2], (std::vector<TColor>{0xEFCDAB})); // the first character is taken as "#"
    EXPECT_TRUE(lines[3].empty());
    EXPECT_EQ(ReadColourLines(text, 2, 35).size(), 2u);
    EXPECT_EQ(ReadColourLines(text, 9, 2)[0].size(), 2u);
    EXPECT_TRUE(ReadColourLines("", 9, 35).empty());
    EXPECT_EQ(JoinColours({0x0000FF, 0xEFCDAB}), "#FF0000,#ABCDEF");
    EXPECT_EQ(ReadColourLines(JoinColours({0x123456, 0xFFFFFF}), 1, 9)[0], (std::vector<TColor>{0x123456, 0xFFFFFF}));
}

TEST(ColourFiles, AColourTableHasItsPlacesAndEmptyOnesBeyondWhatWasRead)
{
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += "#0000" + std::string(i < 16 ? "0" : "") + [&] {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%X", i);
            return std::string(hex);
        }() + ",";
    const TiColourTable table = ReadColourTable(line + "\r\n#FFFFFF\r\n#000000\r\n", 2);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0][34], TColor(34) << 16); // 35 places; the 36th on are left out
    EXPECT_EQ(table[1][0], clWhite);
    EXPECT_EQ(table[1][1], cNoColour);
    const TiColourTable empty = ReadColourTable("", 9);
    ASSERT_EQ(empty.size(), 9u);
    EXPECT_EQ(empty[8][0], cNoColour);
}

TEST(ColourFiles, MakersOfferTheChannelsTheirLineNamesAndListTheirColours)
{
    const auto makers = ReadMakerLines("ardena\tdach sciany stolarka\r\nno tab here\r\n\tdach\r\n../up\tdach\r\nmiro\tcokol");
    ASSERT_EQ(makers.size(), 2u);
    EXPECT_EQ(makers[0].Folder, "ardena");
    EXPECT_TRUE(makers[0].Kanaly[2]);  // dach
    EXPECT_TRUE(makers[0].Kanaly[7]);  // sciany
    EXPECT_TRUE(makers[0].Kanaly[8]);  // stolarka
    EXPECT_FALSE(makers[0].Kanaly[1]); // cokol
    EXPECT_EQ(makers[1].Folder, "miro");
    EXPECT_TRUE(makers[1].Kanaly[1]);

    const auto colours = ReadMakerColours("#A8442F\tCeglasty 12\r\n#GG0000\r\n\r\n #FFFFFF \t Biały ");
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0].Kolor, TColor(0x2F44A8));
    EXPECT_EQ(colours[0].Nazwa, "Ceglasty 12");
    EXPECT_EQ(colours[1].Nazwa, "");
    EXPECT_EQ(colours[2].Nazwa, "Biały");
}
