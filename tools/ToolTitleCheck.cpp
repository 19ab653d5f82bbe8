/*
 * Checks a title's data folder the way the program would load it, and collects a line for each
 * reference that leads nowhere. TTitleChecker runs in a fixed order: it reads both window streams,
 * walks them once to gather component names, page names and archive files, opens those archives,
 * loads the language tables, then walks each stream again to check every object against that
 * gathered state. Faults are added to problems_ instead of stopping the run, so one bad stream or
 * file still leaves the rest checked. ReadOptions parses the command line, CheckTitle sets the
 * program up once, and RunTitleCheckCommand prints the lines in UTF-8 and turns their count into
 * the exit status.
 */
#include "ToolTitleCheck.h"

#include "app/ProgramSetup.h"
#include "components/ClassInfo.h"
#include "components/ClassRegistry.h"
#include "components/PropertyInfo.h"
#include "core/CodePages.h"
#include "core/Files.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"
#include "resources/ResourcePaths.h"
#include "resources/iStorages.h"
#include "stream/BinaryReader.h"
#include "windows/BuildSettings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>

namespace {

constexpr const char* cUsage = "usage: hearth-tool title check DATAFOLDER [--language L] [--edition E]\n";

// The two windows: their streams and the classes the program reads them into.
struct TWindowStream {
    // Stream name: it is given to ReadObjectStream and starts every problem line reported for this
    // stream.
    const char* Name;
    // Relative to the data folder; InFolder resolves it.
    const char* File;
    // Looked up with FindClass to check the handler names in event properties.
    const char* WindowClass;
};
constexpr TWindowStream kWindows[] = {
    {"TISTARTER", "tistarter.dfm", "TiStarter"},
    {"TIFORMA", "tiforma.dfm", "TiFormaTitle"},
};

// The language files the windows load, in the order they load them.
constexpr const char* kLanguageFiles[] = {"i\\starter\\language.txt", "i\\layout\\language.txt"};

// The handlers that open the page their control's TagString names.
constexpr const char* kPageOpeners[] = {"page_open", "header_menu_showpage"};

// ASCII-only lowercasing, so the name, page and reference lookups ignore case.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A property whose value is a file of the data folder: "FileName",
// "Effect.Bitmap.FileName", "Fill.Graphic.FileMask".
bool IsMediaProperty(const std::string& path)
{
    // The last part of the path must begin with "File": for "Effect.Bitmap.FileName" the rfind
    // lands on the dot before "FileName", and the four characters after it are "File"; "FileMask"
    // matches too, while a path with no dot is tested from its start.
    const size_t dot = path.rfind('.');
    return path.compare(dot == std::string::npos ? 0 : dot + 1, 4, "File") == 0;
}

// Window points into kWindows, which has static storage, so the pointer stays valid for as long as
// the checker runs.
struct TReadStream {
    const TWindowStream* Window;
    TStreamObject Root;
};

class TTitleChecker {
public:
    explicit TTitleChecker(const TTitleCheckOptions& options) : options_(options) {}

    // The order matters: names and pages must be gathered from every stream before any reference
    // or link is checked, and the archives must be open before the language files are loaded,
    // because Extract looks inside them first.
    std::vector<std::string> Run()
    {
        ReadStreams();
        for (const TReadStream& stream : streams_)
            CollectNames(stream.Root, stream.Root.Name);
        OpenArchives();
        LoadLanguageFiles();
        for (const TReadStream& stream : streams_) {
            const TClassInfo* window = FindClass(stream.Window->WindowClass);
            CheckObject(stream, stream.Root, *window, stream.Root.Name);
        }
        return problems_;
    }

private:
    // --- Reading ---

    std::string InFolder(const std::string& name) const
    {
        return ResourceFullPath(TitlePath(options_.DataFolder), name);
    }

    // A stream that cannot be opened or parsed is reported and left out of streams_, so the later
    // passes only see the streams that were read.
    void ReadStreams()
    {
        for (const TWindowStream& window : kWindows) {
            try {
                TFileStream file(InFolder(window.File), TFileMode::fmOpenRead);
                streams_.push_back({&window, ReadObjectStream(file, window.Name)});
            } catch (const std::exception& error) {
                problems_.push_back(std::string(window.Name) + ": cannot be read: " + error.what());
            }
        }
    }

    // Each object is filed under the lowercase name of its stream's root. The first call passes
    // the root itself, so a root is listed under its own name. Page objects (classes derived from
    // TiPage) and the FileName of each archive component (classes derived from TiStorage) are also
    // gathered here, from every stream into one set each.
    void CollectNames(const TStreamObject& object, const std::string& root)
    {
        names_[Lower(root)].insert(Lower(object.Name));
        const TClassInfo* info = FindClass(object.ClassName);
        if (info && pageClass_ && info->InheritsFrom(*pageClass_))
            pages_.insert(Lower(object.Name));
        if (info && storageClass_ && info->InheritsFrom(*storageClass_)) {
            if (const TStreamProperty* file = object.FindProperty("FileName"))
                archives_.insert(file->Value.Text());
        }
        for (const TStreamObject& child : object.Children)
            CollectNames(child, root);
    }

    // archives_ is a set, so each archive is opened once, in sorted name order; an archive that
    // fails to open is not kept in storages_.
    void OpenArchives()
    {
        for (const std::string& archive : archives_) {
            auto storage = std::make_unique<TiStorage>(nullptr);
            try {
                storage->OpenFile(InFolder(archive));
                storages_.push_back(std::move(storage));
            } catch (const std::exception&) {
                // Named where the stream names the archive.
            }
        }
    }

    // The table is cleared first and the files are then loaded in kLanguageFiles order, so later
    // files add to it. A file that is missing or that fails to load is reported, and the remaining
    // files are still loaded.
    void LoadLanguageFiles()
    {
        ClearLanguageTable();
        for (const char* file : kLanguageFiles) {
            TMemoryStream text;
            const std::string localized = LocalizedName(file, options_.Language);
            if (!Extract(localized, text)) {
                problems_.push_back(std::string(file) + ": language file not found");
                continue;
            }
            try {
                // Extract has just written into the stream, so it is rewound before the table
                // reads it.
                text.SetPosition(0);
                LoadLanguageTable(text, options_.Language);
            } catch (const std::exception& error) {
                problems_.push_back(std::string(file) + ": " + error.what());
            }
        }
    }

    // The archives are searched from the last one opened back to the first, so when several hold
    // the same name, the later one in sorted order wins. The loose file in the data folder is
    // tried only when no archive holds the name; false means that file could not be opened either.
    bool Extract(const std::string& name, TMemoryStream& target)
    {
        for (auto it = storages_.rbegin(); it != storages_.rend(); ++it) {
            if ((*it)->Exists(name)) {
                (*it)->Extract(name, target);
                return true;
            }
        }
        try {
            TFileStream file(InFolder(name), TFileMode::fmOpenRead);
            target.CopyFrom(file, 0);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // A file of the data folder or an entry of an archive, for the language.
    bool Provided(const std::string& name) const
    {
        // Only existence is asked here, so the order of the archives does not matter.
        const std::string localized = LocalizedName(name, options_.Language);
        for (const auto& storage : storages_)
            if (storage->Exists(localized))
                return true;
        return FileExists(InFolder(localized));
    }

    // --- Checking ---

    void Report(const TReadStream& stream, const TStreamPlace& place, const std::string& text)
    {
        problems_.push_back(StreamErrorText(stream.Window->Name, place, text));
    }

    // The property at a dotted path, through the published sub-objects.
    static const TPropertyInfo* Resolve(const TClassInfo& info, const std::string& path)
    {
        // Walks the dotted path through the classes of object properties. For
        // "Effect.Bitmap.FileName" it finds Effect, moves to its class, does the same for Bitmap,
        // then looks up FileName there. If a middle part is a string list, that part itself is the
        // answer, so "Categories.Strings" resolves to Categories. Any other middle part gives
        // null, which the caller reports as unpublished.
        const TClassInfo* current = &info;
        size_t start = 0;
        for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
            const TPropertyInfo* part = current->FindProperty(path.substr(start, dot - start));
            if (!part || part->Kind != TPropertyKind::pkObject || !part->ValueClass)
                return part && part->Kind == TPropertyKind::pkStrings ? part : nullptr;
            current = part->ValueClass();
        }
        return current->FindProperty(path.substr(start));
    }

    bool ReferenceResolves(const std::string& root, const std::string& reference) const
    {
        // Only the first dot splits the text: "Form2.Button1" is looked up under root Form2, while
        // a bare "Button1" is looked up under the current stream's root.
        const size_t dot = reference.find('.');
        const std::string owner = dot == std::string::npos ? root : reference.substr(0, dot);
        const std::string name = dot == std::string::npos ? reference : reference.substr(dot + 1);
        const auto names = names_.find(Lower(owner));
        return names != names_.end() && names->second.count(Lower(name));
    }

    void CheckObject(const TReadStream& stream, const TStreamObject& object, const TClassInfo& window,
                     const std::string& root)
    {
        // Objects without a name are identified by their class in reports.
        const std::string who = object.Name.empty() ? object.ClassName : object.Name;
        const TClassInfo* info = FindClass(object.ClassName);
        // An unknown class is reported once: its properties, page link and language key are
        // skipped, because none can be resolved without the class, but its children are still
        // checked.
        if (!info)
            Report(stream, object.Place, who + ": the class " + object.ClassName + " is not known");
        for (const TStreamProperty& property : info ? object.Properties : std::vector<TStreamProperty>{})
            CheckProperty(stream, property, *info, window, root, who);
        if (info) {
            CheckPageLink(stream, object, who);
            CheckLanguageKey(stream, object, *info, who);
        }
        for (const TStreamObject& child : object.Children)
            CheckObject(stream, child, window, root);
    }

    // A property the class does not publish ends the checks here. Otherwise only the check that
    // fits the property's kind runs: handler names for events bound to an identifier, component
    // names for references, and the data folder and archives for non-empty media file names.
    void CheckProperty(const TReadStream& stream, const TStreamProperty& property, const TClassInfo& info,
                       const TClassInfo& window, const std::string& root, const std::string& who)
    {
        const std::string place = who + "." + property.Name;
        const TPropertyInfo* published = Resolve(info, property.Name);
        if (!published) {
            Report(stream, property.Place, place + ": " + info.Name() + " publishes no such property");
            return;
        }
        const TStreamValue& value = property.Value;
        if (published->Kind == TPropertyKind::pkEvent && value.Type() == TValueType::vaIdent &&
            !window.PublishesHandler(value.Text()))
            Report(stream, property.Place,
                   place + ": the handler " + value.Text() + " is not published by " + window.Name());
        if (published->Kind == TPropertyKind::pkReference && value.Type() == TValueType::vaIdent &&
            !ReferenceResolves(root, value.Text()))
            Report(stream, property.Place, place + ": the component " + value.Text() + " does not exist");
        if (published->Kind == TPropertyKind::pkString && IsMediaProperty(property.Name) && value.IsString() &&
            !value.Text().empty() && !Provided(value.Text()))
            Report(stream, property.Place,
                   place + ": '" + LocalizedName(value.Text(), options_.Language) +
                       "' is in no archive and no file of the data folder");
    }

    // Empty when the object has no TagString or its value is not a string.
    static std::string TagStringOf(const TStreamObject& object)
    {
        const TStreamProperty* tag = object.FindProperty("TagString");
        return tag && tag->Value.IsString() ? tag->Value.Text() : std::string();
    }

    // An object is a link when any property's identifier names one of kPageOpeners, compared
    // case-insensitively. Its TagString must then name a page found by CollectNames. At most one
    // report is made per object, placed at the handler property.
    void CheckPageLink(const TReadStream& stream, const TStreamObject& object, const std::string& who)
    {
        const std::string page = TagStringOf(object);
        if (page.empty())
            return;
        for (const TStreamProperty& property : object.Properties) {
            const bool opens = property.Value.Type() == TValueType::vaIdent &&
                               std::any_of(std::begin(kPageOpeners), std::end(kPageOpeners), [&](const char* name) {
                                   return SameTextAscii(property.Value.Text(), name);
                               });
            if (opens && !pages_.count(Lower(page))) {
                Report(stream, property.Place, who + ".TagString: the page " + page + " does not exist");
                return;
            }
        }
    }

    // A text in the "language" or "tytul" category shows the language
    // table's text for its TagString.
    void CheckLanguageKey(const TReadStream& stream, const TStreamObject& object, const TClassInfo& info,
                          const std::string& who)
    {
        // Applies only to objects derived from TiEffectText that have a TagString and a Categories
        // list containing "language" or "tytul". The key is tested by calling LanguageText and
        // reporting any exception it throws, placed at the Categories property.
        const TClassInfo* text = FindClass("TiEffectText");
        const std::string key = TagStringOf(object);
        const TStreamProperty* categories = object.FindProperty("Categories.Strings");
        if (!text || !info.InheritsFrom(*text) || key.empty() || !categories)
            return;
        const auto& items = categories->Value.Items();
        const bool fromTable = std::any_of(items.begin(), items.end(), [](const TStreamValue& item) {
            return SameTextAscii(item.Text(), "language") || SameTextAscii(item.Text(), "tytul");
        });
        if (!fromTable)
            return;
        try {
            LanguageText(key);
        } catch (const std::exception&) {
            Report(stream, categories->Place,
                   who + ".TagString: the language table has no key " + key + " for " + options_.Language);
        }
    }

    // Held by reference, so the options must outlive the checker; CheckTitle's call on a temporary
    // keeps that.
    const TTitleCheckOptions& options_;
    // Looked up once at construction; when the class is not registered, no pages are gathered, and
    // likewise for storageClass_ and archives.
    const TClassInfo* pageClass_ = FindClass("TiPage");
    const TClassInfo* storageClass_ = FindClass("TiStorage");
    std::vector<TReadStream> streams_;
    std::map<std::string, std::set<std::string>> names_; // by root name, lower case
    // Lowercase names of page objects from all streams together.
    std::set<std::string> pages_;
    std::set<std::string> archives_;
    // The archives that opened, in the order they were opened; Extract relies on that order.
    std::vector<std::unique_ptr<TiStorage>> storages_;
    std::vector<std::string> problems_;
};

// The words must be "check", the folder, then option and value pairs, so the count has to be even:
// {"check", "D", "--language"} has three and is refused. Both values are validated, the edition
// being a single digit from 0 to 6; a repeated option keeps its last value, and unset ones keep
// the build settings.
bool ReadOptions(const ToolArguments& arguments, TTitleCheckOptions& options)
{
    if (arguments.size() < 2 || arguments[0] != "check" || arguments.size() % 2 != 0)
        return false;
    options.DataFolder = arguments[1];
    options.Language = BuildSettings().Language;
    options.Edition = BuildSettings().Edition;
    for (size_t i = 2; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--language" && IsTitleLanguage(arguments[i + 1]))
            options.Language = arguments[i + 1];
        else if (arguments[i] == "--edition" && arguments[i + 1].size() == 1 && arguments[i + 1][0] >= '0' &&
                 arguments[i + 1][0] <= '6')
            options.Edition = arguments[i + 1][0] - '0';
        else
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> CheckTitle(const TTitleCheckOptions& options)
{
    // A function-local static is initialised only on the first call, so SetUpProgram runs once per
    // process, however often CheckTitle is called.
    static const bool setUp = (SetUpProgram(), true);
    (void)setUp;
    return TTitleChecker(options).Run();
}

int RunTitleCheckCommand(const ToolArguments& arguments, ToolOutput output)
{
    TTitleCheckOptions options;
    // Status 2 marks a wrong command line; 1 and 0 below tell whether anything is missing.
    if (!ReadOptions(arguments, options)) {
        output.err << cUsage;
        return 2;
    }
    const std::vector<std::string> problems = CheckTitle(options);
    TCodePage codePage{};
    CodePageOfLanguage(options.Language, codePage);
    for (const std::string& problem : problems)
        output.out << CodePageToUtf8(problem, codePage) << "\n";
    output.out << "title check (" << options.Language << ", edition " << options.Edition << "): "
               << (problems.empty() ? "nothing missing" : std::to_string(problems.size()) + " missing") << "\n";
    return problems.empty() ? 0 : 1;
}
