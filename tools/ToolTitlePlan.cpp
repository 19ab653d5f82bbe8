/*
 * Turns recipe lines into planned products. For each line, its kind decides the key and the make
 * function it is added with. A line whose name contains "~" is planned once per title language,
 * with every "~" in its words and settings replaced by that language. Each key is a hash of a kind
 * tag and the inputs the product depends on, usually including the maker version. The make
 * functions capture copies of those inputs and produce the file bytes when run later. Font lines
 * are planned before all others, and their keys together become the fonts key set on the planner
 * before any other line is planned. The file also reads the language tables, the palette and the
 * recipe files in sorted order, and checks data-folder names.
 */
#include "ToolTitlePlan.h"

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"
#include "ToolTitleFonts.h"
#include "ToolTitleMp3.h"
#include "ToolTitleMusic.h"
#include "ToolTitlePlanner.h"
#include "ToolProjectsText.h"
#include "ToolTitleSounds.h"
#include "ToolTitleSpeech.h"
#include "ToolTitleStreams.h"
#include "app/ProjektyFile.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Replaces every "~" with the language, resuming the search after the inserted text: "intro_~"
// with "de" gives "intro_de".
std::string Replaced(std::string text, const std::string& language)
{
    for (size_t at = text.find('~'); at != std::string::npos; at = text.find('~', at + language.size()))
        text.replace(at, 1, language);
    return text;
}

TRecipeLine ForLanguage(const TRecipeLine& line, const std::string& language)
{
    TRecipeLine result = line;
    for (std::string& word : result.Words)
        word = Replaced(word, language);
    for (auto& [name, value] : result.Settings)
        value = Replaced(value, language);
    // The language is added to Where, so errors tell which copy of the line failed.
    result.Where = line.Where + " (" + language + ")";
    return result;
}

bool MentionsLanguage(const TRecipeLine& line)
{
    const auto has = [](const std::string& text) { return text.find('~') != std::string::npos; };
    return std::any_of(line.Words.begin(), line.Words.end(), has) ||
           std::any_of(line.Settings.begin(), line.Settings.end(), [&](const auto& s) { return has(s.second); });
}

// Every line of the recipes, for every language its name asks for.
class TTitleLinePlanner {
public:
    explicit TTitleLinePlanner(const TTitleSources& sources) : planner_(sources) {}

    std::vector<TTitleProduct> Plan(const std::vector<TRecipeLine>& lines)
    {
        // Fonts first: every picture's key includes theirs.
        for (const TRecipeLine& line : lines) {
            if (line.Kind == "font")
                PlanLine(line);
        }
        TTitleHash fonts;
        // At this point only font lines have been planned, so the hash covers the font products'
        // keys alone.
        for (const TTitleProduct& product : planner_.Products())
            fonts.Add(product.Key);
        planner_.SetFontsKey(fonts.Hex());
        for (const TRecipeLine& line : lines) {
            if (line.Kind != "font")
                PlanLine(line);
        }
        return planner_.Products();
    }

private:
    void PlanLine(const TRecipeLine& line)
    {
        if (line.Words.empty())
            throw ETitleError(line.Where + ": \"" + line.Kind + "\" needs a name");
        // A name without "~" makes one product, so a "~" elsewhere in the line is rejected.
        if (line.Words[0].find('~') == std::string::npos) {
            if (MentionsLanguage(line))
                throw ETitleError(line.Where + ": a \"~\" in its sources or settings, but not in its name");
            PlanOne(line, "");
            return;
        }
        for (const std::string& language : TitleLanguages())
            PlanOne(ForLanguage(line, language), language);
    }

    void PlanOne(const TRecipeLine& line, const std::string& language)
    {
        // Checks the name after "~" has been replaced, and the archive's name too when one is
        // given.
        CheckDataName(line.Words[0], line.Where);
        if (!line.Archive.empty())
            CheckDataName(line.Archive, line.Where);
        if (line.Kind == "picture" || line.Kind == "strip")
            PlanPictureLine(line, language, planner_);
        else if (line.Kind == "language")
            PlanLanguage(line);
        else if (line.Kind == "sound")
            PlanSound(line);
        else if (line.Kind == "music")
            PlanMusic(line);
        else if (line.Kind == "speech")
            PlanSpeech(line, language);
        else if (line.Kind == "font")
            PlanFont(line);
        else if (line.Kind == "stream")
            PlanStream(line);
        else if (line.Kind == "copy")
            PlanCopy(line);
        else if (line.Kind == "projects")
            PlanProjects(line, language);
        else if (line.Kind == "film")
            PlanFilmLine(line, language, planner_);
        else if (line.Kind == "document")
            PlanDocumentLine(line, language, planner_);
        else if (line.Kind == "text")
            PlanTextLine(line, planner_);
        else
            throw ETitleError(line.Where + ": no kind \"" + line.Kind +
                              "\" (picture, strip, language, sound, music, speech, font, stream, copy, projects, film, document, text)");
    }

    void PlanLanguage(const TRecipeLine& line)
    {
        NeedWords(line, 2, "NAME TABLE");
        NoSettingsBut(line, {});
        // Tables are keyed by their path relative to the source folder, so the word is normalised
        // first: "languages/./de.tsv" finds "languages/de.tsv".
        const auto table = planner_.Sources().Tables.find(fs::path(line.Words[1]).lexically_normal().string());
        if (table == planner_.Sources().Tables.end())
            throw ETitleError(line.Where + ": no language table '" + line.Words[1] + "' (they live in languages/)");
        const std::string bytes = LanguageFileBytes(table->second);
        // The key is the file's bytes alone, without the maker version, and the make function
        // returns those same bytes.
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("language").Add(bytes).Hex(),
            [bytes](const std::set<std::string>&) { return std::vector<std::string>{bytes}; });
    }

    void PlanSound(const TRecipeLine& line)
    {
        NeedWords(line, 2, "NAME RECIPE");
        NoSettingsBut(line, {});
        // The recipe is read when the line is planned; it is synthesised only when the make
        // function runs, and errors then name the recipe's file.
        const std::string recipe = planner_.Source(line, line.Words[1]);
        const std::string where = line.Words[1];
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("sound").Add(cTitleMakerVersion).Add(recipe).Hex(),
            [recipe, where](const std::set<std::string>&) {
                return std::vector<std::string>{WavFile(Pcm16(SynthesizeSound(recipe, where), where))};
            });
    }

    void PlanMusic(const TRecipeLine& line)
    {
        NeedWords(line, 2, "NAME SCORE");
        NoSettingsBut(line, {"kbps"});
        // 128 kbps when not given; EncodeMp3 takes 32 to 320.
        const int kbps = line.Settings.count("kbps") ? WholeNumber(line, "kbps", line.Settings.at("kbps")) : 128;
        const std::string score = planner_.Source(line, line.Words[1]);
        const std::string where = line.Words[1];
        // The encoder's name is part of the key, so another encoder or other settings give another
        // key.
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("music").Add(cTitleMakerVersion).Add(Mp3EncoderName()).Add(score).Add(kbps).Hex(),
            [score, kbps, where](const std::set<std::string>&) {
                return std::vector<std::string>{EncodeMp3(Pcm16(SynthesizeMusic(score, where), where), kbps, where)};
            });
    }

    // A narration: the language's text of the key, spoken in the language.
    // A text that is the English one (not yet translated) is spoken by the
    // English voice, and so made once for all those languages.
    void PlanSpeech(const TRecipeLine& line, const std::string& language)
    {
        NeedWords(line, 2, "NAME TEXTKEY");
        NoSettingsBut(line, {"variant", "speed", "pitch", "kbps"});
        // A narration's name must have "~", so it is planned per language.
        if (language.empty())
            throw ETitleError(line.Where + ": a narration is spoken in every language: its name needs a \"~\"");
        const TTitleTexts& texts = planner_.Sources().Texts;
        const std::string text = texts.Text(line.Words[1], language, line.Where);
        TSpeechVoice voice;
        // A text equal to the English one is spoken with the English voice. The voice's name, and
        // so the key, is then the same for every language that still has the English text.
        voice.Language = text == texts.Text(line.Words[1], "en", line.Where) ? "en" : language;
        voice.Variant = line.Settings.count("variant") ? line.Settings.at("variant") : "";
        // Speed and pitch keep TSpeechVoice's defaults unless they are set.
        voice.Speed = line.Settings.count("speed") ? WholeNumber(line, "speed", line.Settings.at("speed")) : voice.Speed;
        voice.Pitch = line.Settings.count("pitch") ? WholeNumber(line, "pitch", line.Settings.at("pitch")) : voice.Pitch;
        const int kbps = line.Settings.count("kbps") ? WholeNumber(line, "kbps", line.Settings.at("kbps")) : 64;
        const std::string where = line.Where;
        const std::string voiceName = SpeechVoiceName(voice, where);
        // The synthesizer's name is asked for only when the first speech line is planned, then
        // kept for all later ones.
        if (!synthesizer_)
            synthesizer_ = SpeechSynthesizerName(where);
        planner_.Add(line, {line.Words[0]},
            TTitleHash().Add("speech").Add(cTitleMakerVersion).Add(*synthesizer_).Add(voiceName)
                .Add(voice.Speed).Add(voice.Pitch).Add(text).Add(Mp3EncoderName()).Add(kbps).Hex(),
            [text, voice, kbps, where](const std::set<std::string>&) {
                return std::vector<std::string>{EncodeMp3(Pcm16(SynthesizeSpeech(text, voice, where), where), kbps, where)};
            });
    }

    void PlanFont(const TRecipeLine& line)
    {
        NeedWords(line, 2, "NAME FONTFILE family=NAME");
        NoSettingsBut(line, {"family"});
        if (!line.Settings.count("family"))
            throw ETitleError(line.Where + ": a font needs family=\"...\" (the name the streams ask for)");
        const std::string family = line.Settings.at("family");
        // A relative font path is taken from the source folder.
        const fs::path path = fs::path(line.Words[1]).is_absolute() ? fs::path(line.Words[1]) : planner_.Sources().Folder / line.Words[1];
        if (!fs::is_regular_file(path))
            throw ETitleError(line.Where + ": no font file '" + path.string() +
                              "' (scripts/install-deps.sh installs the fonts the title uses)");
        const std::string font = ReadTitleFile(path);
        const std::string source = path.string();
        // The key holds the font file's bytes and the family name; the product is planned in the
        // fonts stage.
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("font").Add(cTitleMakerVersion).Add(font).Add(family).Hex(),
            [font, family, source](const std::set<std::string>&) {
                return std::vector<std::string>{RenameFontFamily(font, family, source)};
            },
            TProductStage::Fonts);
    }

    void PlanStream(const TRecipeLine& line)
    {
        NeedWords(line, 2, "NAME TEXTFORM");
        NoSettingsBut(line, {});
        // The windows' streams come with the classes they create; until
        // then there is nothing to convert.
        if (!fs::exists(planner_.Sources().Folder / line.Words[1]))
            return;
        const std::string text = planner_.Source(line, line.Words[1]);
        const std::string source = line.Words[1];
        // The key is the text alone, without the maker version.
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("stream").Add(text).Hex(), [text, source](const std::set<std::string>&) {
            return std::vector<std::string>{ConvertTitleStream(text, source)};
        });
    }

    void PlanCopy(const TRecipeLine& line)
    {
        NeedWords(line, 2, "NAME FILE");
        NoSettingsBut(line, {});
        const std::string bytes = planner_.Source(line, line.Words[1]);
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("copy").Add(bytes).Hex(),
            [bytes](const std::set<std::string>&) { return std::vector<std::string>{bytes}; });
    }

    // A projects file from its text form, in the language's code page. A
    // language without a text of its own takes the one named by missing=.
    void PlanProjects(const TRecipeLine& line, const std::string& language)
    {
        NeedWords(line, 2, "NAME TEXT");
        NoSettingsBut(line, {"missing"});
        std::string source = line.Words[1];
        // missing= is used only when the named text does not exist in the source folder.
        if (!fs::exists(planner_.Sources().Folder / source) && line.Settings.count("missing"))
            source = line.Settings.at("missing");
        // The code page starts at cp1250, and a line without a language is looked up as "pl". The
        // code page is part of the key, so the same text in two code pages makes two products.
        TCodePage codePage = TCodePage::cp1250;
        CodePageOfLanguage(language.empty() ? "pl" : language, codePage);
        const std::string text = planner_.Source(line, source);
        planner_.Add(line, {line.Words[0]}, TTitleHash().Add("projects").Add(CodePageNumber(codePage)).Add(text).Hex(),
            [text, source, codePage](const std::set<std::string>&) {
                const TProjektyText file = ProjektyFromText(text, source, &codePage);
                // The written projects data is followed by the text's trailing part.
                return std::vector<std::string>{WriteProjekty(file.Projekty) + file.Trailing};
            });
    }

    TTitlePlanner planner_;
    std::optional<std::string> synthesizer_; // asked once, when a line speaks
};

} // namespace

TTitleSources ReadTitleSources(const fs::path& folder)
{
    TTitleSources sources;
    sources.Folder = folder;
    std::vector<fs::path> tables;
    if (fs::is_directory(folder / "languages")) {
        // Only .tsv files directly in languages/ are read, and without that folder there are no
        // tables.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "languages")) {
            if (entry.is_regular_file() && entry.path().extension() == ".tsv")
                tables.push_back(entry.path());
        }
    }
    // Sorting fixes the order in which tables are added to the texts, whatever order the directory
    // lists them in.
    std::sort(tables.begin(), tables.end());
    for (const fs::path& path : tables) {
        // The name is relative to the folder, such as "languages/de.tsv", which is the form
        // PlanLanguage looks up.
        const std::string name = path.lexically_relative(folder).string();
        const TLanguageTable table = ReadLanguageSource(ReadTitleFile(path), name);
        sources.Texts.Add(table);
        sources.Tables.emplace(name, table);
    }
    const fs::path palette = folder / "art" / "palette.txt";
    // The palette is optional; without the file it stays empty.
    if (fs::exists(palette))
        sources.Palette = ReadPalette(ReadTitleFile(palette), "art/palette.txt");
    return sources;
}

std::vector<TRecipeLine> ReadTitleRecipes(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder / "recipes")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "recipes")) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                files.push_back(entry.path());
        }
    }
    if (files.empty())
        throw ETitleError("'" + folder.string() + "' has no recipes (recipes/*.txt)");
    // Files are read in sorted order, and their lines are joined in that order.
    std::sort(files.begin(), files.end());
    std::vector<TRecipeLine> lines;
    for (const fs::path& file : files) {
        const std::vector<TRecipeLine> recipe = ReadRecipe(ReadTitleFile(file), file.lexically_relative(folder).string());
        lines.insert(lines.end(), recipe.begin(), recipe.end());
    }
    return lines;
}

std::vector<TTitleProduct> PlanTitle(const std::vector<TRecipeLine>& lines, const TTitleSources& sources)
{
    return TTitleLinePlanner(sources).Plan(lines);
}

// A data-folder name is lower-case ASCII letters, digits and "_-.#", with "\" between folders.
void CheckDataName(const std::string& name, const std::string& where)
{
    const bool characters = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '#' ||
               c == '\\';
    });
    bool parts = !name.empty();
    size_t start = 0;
    // Splits the name at each "\": an empty part, "." or ".." fails, so "a\\b" with two
    // backslashes, a leading "\", a trailing "\" and an empty name are all rejected, while
    // "music\intro.mp3" passes.
    while (parts) {
        const size_t slash = name.find('\\', start);
        const std::string part = name.substr(start, slash - start);
        parts = !part.empty() && part != "." && part != "..";
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (!characters || !parts)
        throw ETitleError(where + ": \"" + name +
                          "\" is not a data-folder name (lower-case ASCII letters, digits, \"_\", \"-\", \".\" and "
                          "\"#\", folders separated by \"\\\")");
    static const std::set<std::string> others = {"hearth", "link1.i", "link2.i", "i\\data2.i", ".titlebuild"};
    // These names, and anything under ".titlebuild\", are rejected even though they are valid
    // names.
    if (others.count(name) || name.rfind(".titlebuild\\", 0) == 0)
        throw ETitleError(where + ": \"" + name + "\" is made by another part of the build");
}
