// The demo title itself (title/): built from its sources, its data folder
// holds what the runtime asks for, in a form the runtime reads.
#include "DecodedByTheRuntime.h"
#include "ToolTitleFonts.h"
#include "core/Files.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/iBitmapsOld.h"
#include "media/MixerStreamWave.h"
#include "resources/iStorages.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Every test that loops over languages uses this list of seven codes, so adding one here requires
// its texts, pictures and narration to exist in the archives.
const std::vector<std::string> cLanguages = {"pl", "en", "de", "cz", "lt", "lv", "ru"};

class ToolTitleContentTest : public ::testing::Test {
protected:
    // The data folder the build made from title/ with "hearth-tool title
    // build" (build/title, beside the tests' folder): the tests read what
    // the program reads, and no two test processes build a title at once.
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite. The offscreen application is set up before anything else,
        // the folder is found next to the executable, and the page image decoders are registered
        // before any picture is decoded.
        UseOffscreenApplication();
        folder_ = (fs::path(NativePath(ExtractFilePath(ProgramFileName()))) / ".." / "title").lexically_normal().string();
        RegisterPageImageDecoders();
    }

    // The language table is global state, so it is cleared after every test to keep one test's
    // keys from being visible to the next.
    void TearDown() override { ClearLanguageTable(); }

    // Names are written with backslashes as in the archives; NativePath turns them into a path for
    // the host system.
    static std::string File(const std::string& name) { return (fs::path(folder_) / NativePath(name)).string(); }

    static std::vector<std::string> Entries(const std::string& archive)
    {
        // Each call opens the archive again and lists entry names in index order; nothing is
        // cached between calls.
        TiStorage storage(nullptr);
        storage.OpenFile(File(archive));
        std::vector<std::string> names;
        for (int i = 0; i < storage.EntryCount(); ++i)
            names.push_back(storage.Entry(i).Name);
        return names;
    }

    static std::string Entry(const std::string& archive, const std::string& name)
    {
        // The whole entry is extracted into memory and returned as a byte string; the archive is
        // reopened on every call.
        TiStorage storage(nullptr);
        storage.OpenFile(File(archive));
        TMemoryStream bytes;
        storage.Extract(name, bytes);
        return bytes.Bytes();
    }

    static std::string folder_;
};

std::string ToolTitleContentTest::folder_;

} // namespace

TEST_F(ToolTitleContentTest, LanguageTablesHoldTheStartersTextsInEveryLanguage)
{
    for (const std::string& language : cLanguages) {
        TMemoryStream starter(Entry("i\\data3.i", "i\\starter\\language.txt"));
        // Both tables are loaded before any lookup, and the table is cleared at the end of each
        // language so the next one starts empty.
        LoadLanguageTable(starter, language);
        TMemoryStream layout(Entry("i\\data4.i", "i\\layout\\language.txt"));
        LoadLanguageTable(layout, language);
        for (const char* key : {"title", "title_budowa", "starter_loading"})
            EXPECT_FALSE(LanguageText(key).empty()) << key << " " << language;
        // These three texts must contain a '#' character in every language.
        for (const char* key : {"starter_countdown", "starter_countdown2", "starter_loading2"})
            EXPECT_NE(LanguageText(key).find('#'), std::string::npos) << key << " " << language;
        EXPECT_FALSE(LanguageText("menu_home").empty()) << language;
        ClearLanguageTable();
    }
}

TEST_F(ToolTitleContentTest, StarterHasEveryPictureItsDesignsAndEditionsName)
{
    const std::vector<std::string> entries = Entries("i\\data3.i");
    const auto has = [&](const std::string& name) {
        return std::find(entries.begin(), entries.end(), name) != entries.end();
    };
    // Five edition backgrounds, plus two per language (plain and budowa), give 5 + 7 × 2 = 19
    // pictures, and each must decode at exactly 400 × 300.
    std::vector<std::string> backgrounds;
    for (const char* edition : {"formalnosci", "wnetrza", "fenwary", "talmoren1", "talmoren2"})
        backgrounds.push_back(std::string("i\\starter\\") + edition + "\\bg.png");
    for (const std::string& language : cLanguages) {
        backgrounds.push_back("i\\starter\\" + language + "\\bg.png");
        backgrounds.push_back("i\\starter\\budowa\\" + language + "\\bg.png");
        // Each of the four buttons needs a base picture and five state pictures numbered 0 to 4,
        // so that is 4 × 6 = 24 entries per language and 168 across the seven languages.
        for (const char* button : {"button_start", "button_anuluj", "button2_start", "button2_anuluj"}) {
            EXPECT_TRUE(has("i\\starter\\" + language + "\\" + button + ".png")) << button << " " << language;
            for (int state = 0; state < 5; ++state)
                EXPECT_TRUE(has("i\\starter\\" + language + "\\" + button + "_" + std::to_string(state) + ".png"));
        }
    }
    for (const std::string& name : backgrounds) {
        TiBitmap24 picture;
        TMemoryStream bytes(Entry("i\\data3.i", name));
        picture.LoadFromStream(bytes, name);
        EXPECT_EQ(picture.Width(), 400) << name;
        EXPECT_EQ(picture.Height(), 300) << name;
    }
    for (const char* bar : {"progress_0", "progress_1", "progress2_0", "progress2_1"})
        EXPECT_TRUE(has(std::string("i\\starter\\") + bar + ".png")) << bar;
}

TEST_F(ToolTitleContentTest, EveryPictureOfEveryArchiveDecodesInThePageEngine)
{
    int pictures = 0;
    for (const char* archive : {"i\\data3.i", "i\\data4.i", "i\\data5.i", "i\\data6.i"}) {
        for (const std::string& name : Entries(archive)) {
            // Only .png entries are decoded and counted; over 200 must decode across the four
            // archives.
            if (ExtractFileExt(name) != ".png")
                continue;
            TMemoryStream bytes(Entry(archive, name));
            TiBitmap24 picture;
            EXPECT_NO_THROW(picture.LoadFromStream(bytes, name)) << name;
            EXPECT_GT(picture.Width(), 0) << name;
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 200);
    // The header's system buttons: four rows (help, music, resize, exit) of
    // five 20 x 40 states.
    TiBitmap24 system;
    TMemoryStream bytes(Entry("i\\data4.i", "i\\layout\\ekran\\menu3\\system.png"));
    system.LoadFromStream(bytes, "system.png");
    // Five states of 20 pixels make a width of 100, and four rows of 40 pixels make a height of
    // 160.
    EXPECT_EQ(system.Width(), 100);
    EXPECT_EQ(system.Height(), 160);
}

TEST_F(ToolTitleContentTest, ButtonSoundsAndMusicPlayInTheMixersFormat)
{
    for (const char* name : {"i\\sound\\przyciski\\enter.wav", "i\\sound\\przyciski\\leave.wav", "i\\sound\\przyciski\\press.wav"}) {
        TMemoryStream bytes(Entry("i\\data4.i", name));
        TiMixerStreamWave wave(bytes);
        // The three format fields are compared as one value, and each sound must be longer than
        // 1000 by the mixer's size.
        EXPECT_EQ(wave.Format(), (TSoundFormat{2, 44100, 16})) << name;
        EXPECT_GT(wave.Size(), 1000) << name;
    }
    // 16 bars of 4 beats at 72 a minute, to the sample: the loop meets itself.
    EXPECT_EQ(DecodedByTheRuntime(Entry("i\\data4.i", "i\\sound\\muzyka\\budowa.mp3")).size(), 2u * 2352000);
}

TEST_F(ToolTitleContentTest, TheNarratorSpeaksTheHintsAndTheCreditsInEveryLanguage)
{
    for (const std::string& language : cLanguages) {
        std::vector<std::string> spoken;
        for (const char* name : {"vexo_media", "start_kategorie", "start_projekty", "start_poradnik", "projekt_home",
                                 "start_pomoc", "start_ekran"}) {
            const std::string entry = "i\\sound\\lektor_" + language + "\\" + name + ".mp3";
            const std::vector<int16_t> samples = DecodedByTheRuntime(Entry("i\\data4.i", entry));
            // A sentence or two, at the level every voice peaks at.
            EXPECT_GT(samples.size(), 2u * 44100) << entry;
            EXPECT_LT(samples.size(), 2u * 44100 * 15) << entry;
            int16_t peak = 0;
            for (const int16_t sample : samples)
                peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(sample)));
            // The peak must fall between 0.6 × 32767 ≈ 19660 and 0.8 × 32767 ≈ 26214.
            EXPECT_NEAR(peak, 0.7 * 32767, 0.1 * 32767) << entry;
            spoken.push_back(Entry("i\\data4.i", entry));
        }
        std::sort(spoken.begin(), spoken.end());
        // After sorting, std::unique returns end only when no two entries are equal, so two texts
        // of one language sharing identical mp3 bytes fail the test.
        EXPECT_EQ(std::unique(spoken.begin(), spoken.end()), spoken.end()) << "every text its own " << language;
    }
    // Each language speaks its own words.
    EXPECT_NE(Entry("i\\data4.i", "i\\sound\\lektor_pl\\start_ekran.mp3"),
              Entry("i\\data4.i", "i\\sound\\lektor_lt\\start_ekran.mp3"));
}

TEST_F(ToolTitleContentTest, FontsRegisterAsTheStreamsFacesAndDrawEveryText)
{
    const std::map<std::string, std::pair<std::string, std::string>> faces = {
        {"i\\embed1.i", {"Embed 1", "Book"}},       {"i\\embed4.i", {"Embed 4", "Book"}},
        {"i\\embed4b.i", {"Embed 4", "Bold"}},      {"i\\embed5.i", {"Embed 5", "Book"}},
        {"i\\embed5a.i", {"Embed 5", "Bold"}},      {"i\\embed6.i", {"Embed 6", "ExtraLight"}},
        {"i\\embed8.i", {"Embed 8", "Oblique"}},    {"i\\embed8b.i", {"Embed 8", "Bold Oblique"}},
    };
    // Every character of every text in both tables.
    QString characters;
    for (const auto& [archive, table] : {std::pair{"i\\data3.i", "i\\starter\\language.txt"},
                                         std::pair{"i\\data4.i", "i\\layout\\language.txt"}}) {
        const std::string bytes = Entry(archive, table);
        // Each table is read as UTF-16 in host byte order, with its first two bytes skipped; a
        // 10-byte table, for example, gives 10 / 2 − 1 = 4 characters.
        characters += QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                         static_cast<qsizetype>(bytes.size() / 2 - 1));
    }
    for (const auto& [file, face] : faces) {
        const std::string bytes = TempFolder::Read(File(file));
        const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // Each font is registered only long enough to read its family name and is removed at once,
        // so the faces do not pile up in the application's font database.
        const int id = QFontDatabase::addApplicationFontFromData(data);
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{QString::fromStdString(face.first)}) << file;
        QFontDatabase::removeApplicationFont(id);
        // The style name is read from the font's own bytes by FontStyleName, separately from Qt's
        // family check.
        EXPECT_EQ(FontStyleName(bytes), face.second) << file;
        const QRawFont raw(data, 14);
        QString missing;
        // Codes below 32 are skipped, so line breaks and other control codes are not required of
        // the fonts, and each missing character is listed only once.
        for (const QChar c : characters) {
            if (c.unicode() >= 32 && !raw.supportsCharacter(c) && !missing.contains(c))
                missing += c;
        }
        EXPECT_TRUE(missing.isEmpty()) << file << " lacks \"" << missing.toStdString() << "\"";
    }
}
