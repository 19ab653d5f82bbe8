/*
 * Tests "hearth-tool title build", which reads recipes from a source folder and writes the data
 * folder the runtime reads. The fixture's SetUp writes a small source tree under src: a recipe, a
 * language table, a palette, two SVG drawings, a sound recipe, a stream text and a note. Build
 * runs the tool on that tree into a chosen output folder, with a shared cache if one is named. The
 * helpers read back plain outputs, the entries of the data3.i archive through TiStorage, and file
 * times. Summary strips the timing from the tool's one-line report, so runs can be compared as
 * exact strings.
 */
#include "ToolCommands.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"
#include "media/iVideos.h"
#include "resources/iStorages.h"
#include "stream/StreamConversions.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The first test also converts this text in-process and compares the result with the built file.
const std::string cStream = "object iStarter: TiStarter\n  Caption = 'Hearth'\nend\n";

const std::string cRecipe = "# a small title\n"
                            "folder\n"
                            "font i\\embed4.i /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf family=\"Embed 4\"\n"
                            "stream tistarter.dfm streams/tistarter.txt\n"
                            "stream tiforma.dfm streams/tiforma.txt\n"
                            "copy i\\teksty\\info.txt notes/info.txt\n"
                            "archive i\\data3.i\n"
                            "language i\\starter\\language.txt languages/texts.tsv\n"
                            "picture i\\starter\\~\\sign.png art/sign.svg mask=i\\starter\\~\\sign_m.png\n"
                            "strip i\\starter\\button.png art/button.svg states=normal,hovered\n"
                            "sound i\\sound\\tick.wav sounds/tick.txt\n";

struct TToolRun {
    int Code;
    std::string Out;
    std::string Err;
};

class ToolTitleBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        Write("recipes/title.txt", cRecipe);
        // The table has columns only for pl, en and lt; de, cz, lv and ru fall back to English.
        Write("languages/texts.tsv", "key\tpl\ten\tlt\ntitle\tDom\tHouse\tNamas\n");
        // The palette gives ink, plus one face for each strip state, and the drawings fill these
        // into their {{...}} places.
        Write("art/palette.txt", "[palette]\nink = #2F3A44\n[state normal]\nface = #E3D2AE\n[state hovered]\nface = #FFFFFF\n");
        Write("art/sign.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"20\">"
                              "<text x=\"2\" y=\"15\" font-family=\"Embed 4\" font-size=\"12\" fill=\"{{ink}}\">"
                              "{{text:title}}</text></svg>");
        Write("art/button.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"6\">"
                                "<rect width=\"12\" height=\"6\" fill=\"{{face}}\"/></svg>");
        Write("sounds/tick.txt", "length 0.02\nvoice sine freq=2000 gain=0.2\n");
        Write("streams/tistarter.txt", cStream);
        Write("notes/info.txt", "notes");
    }

    // The first test loads a language table, and clearing it keeps that table from carrying into
    // later tests.
    void TearDown() override { ClearLanguageTable(); }

    void Write(const std::string& name, const std::string& text) { folder.Write("src/" + name, text); }

    // output and cache are names inside the temp folder. An empty cache passes no --cache, and the
    // cache then sits inside the output under .titlebuild/cache.
    TToolRun Build(const std::string& output = "out", const std::string& cache = "")
    {
        std::ostringstream out;
        std::ostringstream err;
        ToolArguments arguments = {"title", "build", folder.File("src"), folder.File(output)};
        if (!cache.empty())
            arguments.insert(arguments.end(), {"--cache", folder.File(cache)});
        const int code = RunTool(arguments, ToolOutput{out, err});
        return TToolRun{code, out.str(), err.str()};
    }

    // "title: 13 products, 13 made, …" without the time.
    static std::string Summary(const TToolRun& run)
    {
        // If the report has no " (", find returns npos and the whole output is kept.
        return run.Out.substr(0, run.Out.find(" ("));
    }

    std::string Output(const std::string& name) const { return TempFolder::Read(folder.File("out/" + name)); }

    // Returns the archive's entry names in the order they are stored.
    std::vector<std::string> Entries(const std::string& archive) const
    {
        TiStorage storage(nullptr);
        storage.OpenFile(folder.File("out/" + archive));
        std::vector<std::string> names;
        for (int i = 0; i < storage.EntryCount(); ++i)
            names.push_back(storage.Entry(i).Name);
        return names;
    }

    std::string Entry(const std::string& archive, const std::string& name) const
    {
        TiStorage storage(nullptr);
        storage.OpenFile(folder.File("out/" + archive));
        TMemoryStream bytes;
        storage.Extract(name, bytes);
        return bytes.Bytes();
    }

    // Write times show whether a build rewrote a file or left it alone.
    fs::file_time_type Time(const std::string& name) const { return fs::last_write_time(folder.File("out/" + name)); }

    TempFolder folder;
};

} // namespace

TEST_F(ToolTitleBuildTest, FirstBuildMakesTheDataFolderTheRuntimeReads)
{
    const TToolRun run = Build();
    ASSERT_EQ(run.Code, 0) << run.Err;
    // The four languages without a text of their own show the English one:
    // their pictures are made once, with the English.
    EXPECT_EQ(Summary(run), "title: 13 products, 9 made, 4 files written, 0 removed");

    // Expected order: the table, then a picture and its mask for each language in this order, then
    // the strip and the sound, 17 entries in all.
    std::vector<std::string> expected = {"i\\starter\\language.txt"};
    for (const char* language : {"pl", "en", "de", "cz", "lt", "lv", "ru"}) {
        expected.push_back(std::string("i\\starter\\") + language + "\\sign.png");
        expected.push_back(std::string("i\\starter\\") + language + "\\sign_m.png");
    }
    expected.push_back("i\\starter\\button.png");
    expected.push_back("i\\sound\\tick.wav");
    EXPECT_EQ(Entries("i/data3.i"), expected);

    TMemoryStream language(Entry("i/data3.i", "i\\starter\\language.txt"));
    // The lt column of the built table must give its own word.
    LoadLanguageTable(language, "lt");
    EXPECT_EQ(LanguageText("title"), "Namas");
    // Each language's picture shows its own text; a language without a
    // column of its own shows the English one.
    EXPECT_NE(Entry("i/data3.i", "i\\starter\\pl\\sign.png"), Entry("i/data3.i", "i\\starter\\lt\\sign.png"));
    EXPECT_EQ(Entry("i/data3.i", "i\\starter\\de\\sign.png"), Entry("i/data3.i", "i\\starter\\en\\sign.png"));
    EXPECT_EQ(Entry("i/data3.i", "i\\sound\\tick.wav").substr(0, 4), "RIFF");

    EXPECT_EQ(Output("tistarter.dfm"), StreamTextToBinary(cStream, "streams/tistarter.txt"));
    EXPECT_FALSE(fs::exists(folder.File("out/tiforma.dfm"))) << "a stream without its source is not built";
    EXPECT_EQ(Output("i/teksty/info.txt"), "notes");
    EXPECT_EQ(Output("i/embed4.i").substr(0, 4), std::string("\x00\x01\x00\x00", 4));
}

TEST_F(ToolTitleBuildTest, RunsAfterTheFirstRedoOnlyWhatChanged)
{
    ASSERT_EQ(Build().Code, 0);
    const fs::file_time_type archive = Time("i/data3.i");
    const fs::file_time_type font = Time("i/embed4.i");

    // With nothing changed, nothing is made or written and the archive keeps its time.
    EXPECT_EQ(Summary(Build()), "title: 13 products, 0 made, 0 files written, 0 removed");
    EXPECT_EQ(Time("i/data3.i"), archive);

    // One drawing: its one product and its archive.
    Write("art/button.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"6\">"
                            "<rect width=\"12\" height=\"6\" fill=\"{{ink}}\"/></svg>");
    // The archive is the one file written.
    EXPECT_EQ(Summary(Build()), "title: 13 products, 1 made, 1 files written, 0 removed");
    // One text in one language: the table and that language's picture.
    Write("languages/texts.tsv", "key\tpl\ten\tlt\ntitle\tDomek\tHouse\tNamas\n");
    // The pl text changed: the table and the pl picture are made again. Only the archive is
    // written, and the font keeps its time.
    EXPECT_EQ(Summary(Build()), "title: 13 products, 2 made, 1 files written, 0 removed");
    EXPECT_EQ(Time("i/embed4.i"), font);

    // A file changed behind the build's back is written again.
    std::ofstream(folder.File("out/i/teksty/info.txt")) << "edited";
    EXPECT_EQ(Summary(Build()), "title: 13 products, 0 made, 1 files written, 0 removed");
    EXPECT_EQ(Output("i/teksty/info.txt"), "notes");

    // What no recipe makes any more goes, and its products leave the cache.
    std::string recipe = cRecipe;
    // Removes the text from "copy " up to "archive", which is the copy line, so one product and
    // its file go.
    recipe.erase(recipe.find("copy "), recipe.find("archive") - recipe.find("copy "));
    Write("recipes/title.txt", recipe);
    EXPECT_EQ(Summary(Build()), "title: 12 products, 0 made, 0 files written, 1 removed");
    EXPECT_FALSE(fs::exists(folder.File("out/i/teksty"))) << "with the folder it leaves empty";
    EXPECT_TRUE(fs::exists(folder.File("out/i/data3.i")));
    size_t cached = 0;
    // Counts the files in the cache, which must now hold only what the remaining recipes need.
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(folder.File("out/.titlebuild/cache")))
        ++cached;
    // A file per product and a picture's mask; products alike share theirs
    // (the languages without a text of their own show the English one).
    EXPECT_EQ(cached, 5u + 3u * 2);
}

TEST_F(ToolTitleBuildTest, ASharedCacheServesOtherDataFoldersAndKeepsTheirProducts)
{
    // A cache outside both outputs, shared by "one" and "two".
    ASSERT_EQ(Summary(Build("one", "shared")), "title: 13 products, 9 made, 4 files written, 0 removed");
    // A second clone's data folder: everything comes from the shared cache.
    EXPECT_EQ(Summary(Build("two", "shared")), "title: 13 products, 0 made, 4 files written, 0 removed");
    EXPECT_EQ(TempFolder::Read(folder.File("one/i/data3.i")), TempFolder::Read(folder.File("two/i/data3.i")));
    // With --cache given, no cache is made inside the output.
    EXPECT_FALSE(fs::exists(folder.File("two/.titlebuild/cache")));

    // A build of other sources does not throw out what the first one made.
    std::string recipe = cRecipe;
    // Erasing from "sound " to the end drops the last recipe line.
    recipe.erase(recipe.find("sound "));
    Write("recipes/title.txt", recipe);
    ASSERT_EQ(Build("two", "shared").Code, 0);
    Write("recipes/title.txt", cRecipe);
    // The sound comes from the shared cache, not made again; only the archive is written.
    EXPECT_EQ(Summary(Build("two", "shared")), "title: 13 products, 0 made, 1 files written, 0 removed");
}

TEST_F(ToolTitleBuildTest, TheSameSourcesGiveTheSameBytes)
{
    ASSERT_EQ(Build("one").Code, 0);
    ASSERT_EQ(Build("two").Code, 0);
    // Two builds into separate folders must give identical bytes.
    for (const char* name : {"i/data3.i", "i/embed4.i", "tistarter.dfm"})
        EXPECT_EQ(TempFolder::Read(folder.File(std::string("one/") + name)),
                  TempFolder::Read(folder.File(std::string("two/") + name)))
            << name;
}

TEST_F(ToolTitleBuildTest, AFilmIsItsDrawingFrameByFrameWithItsScoreAsSoundtrack)
{
    // The rectangle's width grows with the frame: 2, 4, 6 pixels.
    Write("art/film.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\">"
                          "<rect width=\"8\" height=\"4\" fill=\"#000000\"/>"
                          "<rect width=\"{{= 2 * (frame + 1)}}\" height=\"4\" fill=\"{{ink}}\"/></svg>");
    Write("music/tune.txt", "tempo 120\nmeter 4\nbars 1\ninstrument keys harmonics=1 attack=0.01 decay=0.5 "
                            "sustain=0 release=0.2 gain=0.2\ntrack keys | C4 4 |\n");
    // A second "folder" line starts the appended part; the film is 3 frames at 12 a second with
    // the tune as soundtrack.
    Write("recipes/title.txt", cRecipe + "folder\nfilm i\\x.iv art/film.svg frames=3 fps=12 codec=rgb music=music/tune.txt\n");
    const TToolRun run = Build();
    ASSERT_EQ(run.Code, 0) << run.Err;
    TMemoryStream film(Output("i/x.iv"));
    TiVideoDecoder decoder;
    decoder.SetStream(&film);
    decoder.Open();
    EXPECT_EQ(decoder.VideoFrameCount(), 3);
    EXPECT_DOUBLE_EQ(decoder.VideoFPS(), 12);
    EXPECT_EQ(decoder.VideoSizeX(), 8);
    EXPECT_EQ(decoder.VideoSizeY(), 4);
    ASSERT_NE(decoder.Soundtrack(), nullptr);
    EXPECT_GT(decoder.Soundtrack()->Size(), 1000) << "the score as MP3";
    for (int frame = 0; frame < 3; ++frame) {
        decoder.SetVideoFrame(frame);
        const TiBitmap* picture = decoder.CurrentPicture();
        ASSERT_NE(picture, nullptr);
        // ink (#2F3A44) up to the frame's width, black after it.
        EXPECT_EQ(picture->GetPixel(2 * frame + 1, 1) & 0xFFFFFF, 0x2F3A44u) << frame;
        EXPECT_EQ(picture->GetPixel(2 * frame + 2, 1) & 0xFFFFFF, 0u) << frame;
    }
}

TEST_F(ToolTitleBuildTest, TextsTakeTheirCodePageAndDocumentsTheirLanguagesWords)
{
    Write("lists/offices.csv", "nr;urząd\n1;Łąka\n");
    Write("docs/guide.txt", "[pl]\nPrzewodnik\n## Działka\nNajpierw plan.\n\n[en]\nGuide\nFirst the plan.\n");
    Write("recipes/title.txt", cRecipe + "folder\ntext i\\offices.csv lists/offices.csv codepage=1250\n"
                                         "document i\\guide_~.pdf docs/guide.txt\n");
    const TToolRun run = Build();
    ASSERT_EQ(run.Code, 0) << run.Err;
    // The UTF-8 source comes out as code-page 1250 bytes.
    EXPECT_EQ(Output("i/offices.csv"), "nr;urz\xb9" "d\n1;\xa3\xb9ka\n");
    // One PDF per language; lt has no section of its own.
    for (const char* language : {"pl", "en", "lt"}) {
        const std::string pdf = Output("i/guide_" + std::string(language) + ".pdf");
        EXPECT_TRUE(pdf.starts_with("%PDF-")) << language;
        EXPECT_NE(pdf.find("/Type /Page"), std::string::npos) << language;
    }
    // A language without words of its own takes the English ones.
    EXPECT_NE(Output("i/guide_pl.pdf").size(), Output("i/guide_en.pdf").size());
    EXPECT_EQ(Output("i/guide_lt.pdf"), Output("i/guide_en.pdf"));

    Write("lists/offices.csv", "Жук\n");
    const TToolRun refused = Build();
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err, "hearth-tool title: recipes/title.txt:13: 'lists/offices.csv' has characters code page 1250 lacks\n");
}

// A film of each language speaks its text over the score; a film with
// transparency keeps what its drawing leaves empty transparent.
TEST_F(ToolTitleBuildTest, AFilmCanSpeakItsLanguageAndKeepItsTransparency)
{
    // Without a background rectangle, the area past the rectangle is left undrawn.
    Write("art/film.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\">"
                          "<rect width=\"{{= 2 * (frame + 1)}}\" height=\"4\" fill=\"{{ink}}\"/></svg>");
    Write("music/tune.txt", "tempo 120\nmeter 4\nbars 1\ninstrument keys harmonics=1 attack=0.01 decay=0.5 "
                            "sustain=0 release=0.2 gain=0.2\ntrack keys | C4 4 |\n");
    // codec=rgba keeps transparency, and the "~" makes one film per language, each narrating the
    // "title" text.
    Write("recipes/title.txt", cRecipe + "folder\nfilm i\\~\\talk.iv art/film.svg frames=3 fps=12 codec=rgba "
                                         "speech=title speechat=300 variant=f3 music=music/tune.txt\n");
    const TToolRun run = Build();
    ASSERT_EQ(run.Code, 0) << run.Err;
    const auto soundtrack = [&](const char* language) {
        TMemoryStream film(Output(std::string("i/") + language + "/talk.iv"));
        TiVideoDecoder decoder;
        decoder.SetStream(&film);
        decoder.Open();
        EXPECT_EQ(decoder.VideoFrameCount(), 3);
        const TiBitmap* picture = decoder.CurrentPicture();
        EXPECT_TRUE(picture && picture->Style() == ibColor32);
        if (picture) {
            // In these pixels the top byte is 0 where drawn and 255 where nothing was drawn.
            EXPECT_EQ(picture->GetPixel(1, 1), 0x002F3A44u) << "drawn: opaque ink";
            EXPECT_EQ(picture->GetPixel(5, 1) >> 24, 255u) << "not drawn: invisible";
        }
        // An empty string stands for a film without a soundtrack.
        return decoder.Soundtrack() ? decoder.Soundtrack()->Bytes() : std::string();
    };
    const std::string pl = soundtrack("pl");
    const std::string lt = soundtrack("lt");
    // The score with the narration of each language over it.
    EXPECT_GT(pl.size(), 2000u);
    EXPECT_NE(pl, lt) << "each language speaks its own text";
    EXPECT_EQ(soundtrack("de"), soundtrack("en")) << "an untranslated text is the English film";
}

TEST_F(ToolTitleBuildTest, FaultsInTheSourcesNameTheirPlaceAndStopTheBuild)
{
    const struct {
        std::string Line;
        std::string Error;
    } cases[] = {
        {"drawing i\\a.png art/sign.svg",
         "recipes/title.txt:12: no kind \"drawing\" (picture, strip, language, sound, music, speech, font, stream, copy, projects, film, document, text)"},
        {"copy i\\Info.txt notes/info.txt",
         "recipes/title.txt:12: \"i\\Info.txt\" is not a data-folder name (lower-case ASCII letters, digits, \"_\", "
         "\"-\", \".\" and \"#\", folders separated by \"\\\")"},
        {"copy i\\..\\x.txt notes/info.txt", "recipes/title.txt:12: \"i\\..\\x.txt\" is not a data-folder name (lower-case "
                                             "ASCII letters, digits, \"_\", \"-\", \".\" and \"#\", folders separated by \"\\\")"},
        {"copy link1.i notes/info.txt", "recipes/title.txt:12: \"link1.i\" is made by another part of the build"},
        {"copy i\\sound\\tick.wav notes/info.txt",
         "recipes/title.txt:12: \"i\\sound\\tick.wav\" is already made by recipes/title.txt:11"},
        {"copy i\\x.txt notes/~.txt", "recipes/title.txt:12: a \"~\" in its sources or settings, but not in its name"},
        {"copy i\\x.txt notes/none.txt", "recipes/title.txt:12: no file 'notes/none.txt'"},
        {"sound i\\x.wav sounds/tick.txt gain=2", "recipes/title.txt:12: \"sound\" has no setting \"gain\""},
        {"picture i\\~\\x.png art/sign.svg format=cmyk", "recipes/title.txt:12 (pl): format is rgb, gray or alpha"},
        {"strip i\\x.png art/button.svg", "recipes/title.txt:12: a strip needs either states=... (its tiles, left to right) or frames=N"},
        {"speech i\\x.mp3 title", "recipes/title.txt:12: a narration is spoken in every language: its name needs a \"~\""},
        {"speech i\\~\\x.mp3 title speed=500", "recipes/title.txt:12 (pl): speed must be 80 to 450 words a minute and pitch 0 to 99"},
        {"speech i\\~\\x.mp3 lektor_none", "recipes/title.txt:12 (pl): no language text \"lektor_none\""},
        {"film i\\x.iv art/button.svg fps=25", "recipes/title.txt:12: a film needs frames=N and fps=F"},
        {"film i\\x.iv art/button.svg frames=3 fps=25 codec=mpeg2", "recipes/title.txt:12: codec is xvid (the default), rgb or rgba"},
        {"film i\\x.iv art/button.svg frames=3 fps=25 speech=title",
         "recipes/title.txt:12: a film with a narration is made in every language: its name needs a \"~\""},
        {"film i\\x.iv art/button.svg frames=3 fps=25 speechat=100",
         "recipes/title.txt:12: speechat is a setting of the narration: give speech=TEXTKEY too"},
        {"film i\\~\\x.iv art/button.svg frames=3 fps=25 speech=lektor_none",
         "recipes/title.txt:12 (pl): no language text \"lektor_none\""},
        {"text i\\x.csv art/button.svg", "recipes/title.txt:12: a text needs codepage=1250, 1251 or 1257"},
        {"document i\\x.pdf art/button.svg language=pl", "recipes/title.txt:12: the document has no [pl] nor [en] section"},
    };
    for (const auto& item : cases) {
        Write("recipes/title.txt", cRecipe + item.Line + "\n");
        const TToolRun run = Build();
        EXPECT_EQ(run.Code, 1) << item.Line;
        EXPECT_EQ(run.Err, "hearth-tool title: " + item.Error + "\n");
    }

    Write("recipes/title.txt", cRecipe);
    // A stream text missing its colon stops the build.
    Write("streams/tistarter.txt", "object iStarter TiStarter\nend\n");
    EXPECT_EQ(Build().Code, 1);
    Write("streams/tistarter.txt", cStream);
    Write("art/sign.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"20\">"
                          "<text x=\"0\" y=\"10\">{{text:title}}</text></svg>");
    const TToolRun run = Build();
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "hearth-tool title: recipes/title.txt:9 (pl): a text without a font-family; name one of the title's fonts\n");
}

TEST_F(ToolTitleBuildTest, NarrationIsSpokenPerLanguageAndSpokenAgainOnlyWhereItsTextChanged)
{
    Write("recipes/title.txt", cRecipe + "speech i\\sound\\lektor_~\\hello.mp3 title variant=f3\n");
    TToolRun run = Build();
    ASSERT_EQ(run.Code, 0) << run.Err;
    // pl, en and lt speak their own texts; the four languages without one
    // speak the English text with the English voice, made once.
    EXPECT_EQ(Summary(run), "title: 20 products, 12 made, 4 files written, 0 removed");
    const std::string pl = Entry("i/data3.i", "i\\sound\\lektor_pl\\hello.mp3");
    EXPECT_GT(pl.size(), 2000u);
    EXPECT_NE(pl, Entry("i/data3.i", "i\\sound\\lektor_lt\\hello.mp3"));
    EXPECT_EQ(Entry("i/data3.i", "i\\sound\\lektor_de\\hello.mp3"), Entry("i/data3.i", "i\\sound\\lektor_en\\hello.mp3"));

    // One text changed: that language speaks again (the table is written and
    // the picture drawn again too); nothing else is made.
    Write("languages/texts.tsv", "key\tpl\ten\tlt\ntitle\tDomek\tHouse\tNamas\n");
    // Made again: the table, the pl picture and the pl narration.
    EXPECT_EQ(Summary(Build()), "title: 20 products, 3 made, 1 files written, 0 removed");
    EXPECT_NE(Entry("i/data3.i", "i\\sound\\lektor_pl\\hello.mp3"), pl);
    // The voice's settings are part of what it is made from.
    Write("recipes/title.txt", cRecipe + "speech i\\sound\\lektor_~\\hello.mp3 title variant=f3 speed=120\n");
    // The new speed makes each of the three distinct narrations again.
    EXPECT_EQ(Summary(Build()), "title: 20 products, 3 made, 1 files written, 0 removed");

    // Without the synthesiser the build says what to install.
    Write("recipes/title.txt", cRecipe + "speech i\\sound\\lektor_~\\hello.mp3 title pitch=40\n");
    // PATH points to a folder that does not exist, so the synthesiser cannot be found. pitch=40 is
    // new, so no cached narration fits and it must run. PATH is restored before any check.
    const std::string path = getenv("PATH");
    setenv("PATH", folder.File("nothing").c_str(), 1);
    run = Build();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "hearth-tool title: recipes/title.txt:12 (pl): espeak-ng is not installed "
                       "(scripts/install-deps.sh installs it)\n");
}

TEST_F(ToolTitleBuildTest, WrongWordsShowTheUsage)
{
    std::ostringstream out;
    std::ostringstream err;
    // An unknown word gives status 2 and the usage on the error stream; --help gives 0 and the
    // same text on standard output. out is shared, so the first call must leave it empty.
    EXPECT_EQ(RunTool({"title", "make", "a", "b"}, ToolOutput{out, err}), 2);
    EXPECT_EQ(err.str(), "usage: hearth-tool title build SRC OUT [--cache DIR]\n"
                         "       hearth-tool title check DATAFOLDER [--language L] [--edition E]\n");
    EXPECT_EQ(RunTool({"title", "--help"}, ToolOutput{out, err}), 0);
    EXPECT_EQ(out.str(), "usage: hearth-tool title build SRC OUT [--cache DIR]\n"
                         "       hearth-tool title check DATAFOLDER [--language L] [--edition E]\n");
}
