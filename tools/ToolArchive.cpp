/*
 * Runs the archive verbs. create builds a list of (entry name, path) pairs from NAME=PATH words or
 * from a folder walk, checks every input and the output before writing, then adds each file to a
 * TiStorageWriter inside WriteReplacing. list and extract open an existing archive through
 * OpenArchive. RunArchiveCommand turns usage errors into the usage text and exit code 2, and any
 * other exception into a one-line message and exit code 1.
 */
#include "ToolArchive.h"

#include "ToolFiles.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/Streams.h"
#include "resources/StorageWriters.h"
#include "resources/iStorages.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: hearth-tool archive create OUT NAME=PATH...\n"
    "       hearth-tool archive create OUT --from DIR\n"
    "       hearth-tool archive list ARCHIVE\n"
    "       hearth-tool archive extract ARCHIVE NAME OUT\n";

struct TPackedFile {
    std::string Name; // entry name in the title's code page
    fs::path Path;
};

// A command-line name (UTF-8) in the title's code page with "\" between
// folders; a name the code page cannot hold is refused rather than mangled.
std::string EntryName(const std::string& utf8)
{
    // The round trip catches characters the code page cannot hold, because they do not read back
    // as the same UTF-8. Only after that check are '/' turned into '\', so "data/a.bmp" and
    // "data\a.bmp" give the same stored name.
    std::string name = CodePageFromUtf8(utf8);
    if (CodePageToUtf8(name) != utf8)
        throw EToolError("the name '" + utf8 + "' has characters the title's code page lacks");
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::vector<TPackedFile> FilesFromPairs(const ToolArguments& pairs)
{
    std::vector<TPackedFile> files;
    for (const std::string& pair : pairs) {
        const size_t equals = pair.find('=');
        // Splits at the first '=', so a path may itself contain '='. It refuses a word with no
        // '=', an empty name ("=x.bmp") and an empty path ("a="). For example, "data/a.bmp=x.bmp"
        // becomes entry data\a.bmp, read from x.bmp.
        if (equals == 0 || equals == std::string::npos || equals + 1 == pair.size())
            throw EToolError("expected NAME=PATH, got '" + pair + "'");
        files.push_back(TPackedFile{EntryName(pair.substr(0, equals)), fs::path(pair.substr(equals + 1))});
    }
    return files;
}

// Every regular file below folder (except the archive being written) under
// its lower-cased relative name, sorted by name. Two files whose names differ
// only in letter case cannot both be packed and are refused.
std::vector<TPackedFile> FilesFromFolder(const fs::path& folder, const fs::path& archive)
{
    if (!fs::is_directory(folder))
        throw EToolError("'" + folder.string() + "' is not a folder");
    std::error_code ignored;
    // Each walked file is compared with this path, so an older copy of the archive lying inside
    // the folder is never packed into the new one.
    const fs::path skipped = fs::weakly_canonical(archive, ignored);
    std::map<std::string, fs::path> byName;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file() || fs::weakly_canonical(item.path(), ignored) == skipped)
            continue;
        // The lower-cased code-page name is the map key, so the map both detects names that differ
        // only in case and gives the sorted entry order.
        const std::string name = AnsiLowerCase(EntryName(item.path().lexically_relative(folder).generic_string()));
        const auto [place, added] = byName.emplace(name, item.path());
        if (!added)
            throw EToolError("'" + place->second.string() + "' and '" + item.path().string() +
                             "' would both be stored as '" + CodePageToUtf8(name) + "'");
    }
    if (byName.empty())
        throw EToolError("'" + folder.string() + "' holds no files; an archive needs at least one entry");
    std::vector<TPackedFile> files;
    for (const auto& [name, path] : byName)
        files.push_back(TPackedFile{name, path});
    return files;
}

void WarnAboutRepeatedNames(const std::vector<TPackedFile>& files, std::ostream& err)
{
    // Folder mode never triggers a warning here, because FilesFromFolder already refuses names
    // that differ only in case. For NAME=PATH lists every entry is still written, repeats
    // included.
    std::set<std::string> seen;
    for (const TPackedFile& file : files) {
        if (!seen.insert(AnsiLowerCase(file.Name)).second)
            err << "hearth-tool archive: warning: '" << CodePageToUtf8(file.Name)
                << "' is given twice; the program reads only the first\n";
    }
}

// A folder is refused in the tool's words; a missing or damaged archive
// gives the archive's own error.
void OpenArchive(TiStorage& storage, const std::string& path)
{
    if (fs::is_directory(path))
        CheckToolInput(path);
    storage.OpenFile(path);
}

int Create(const ToolArguments& arguments, ToolOutput output)
{
    if (arguments.size() < 2 || (arguments[1] == "--from" && arguments.size() != 3))
        throw EUsageError();
    const fs::path archive = arguments[0];
    const std::vector<TPackedFile> files =
        arguments[1] == "--from" ? FilesFromFolder(arguments[2], archive)
                                 : FilesFromPairs(ToolArguments(arguments.begin() + 1, arguments.end()));
    std::vector<std::string> inputs;
    for (const TPackedFile& file : files) {
        // Each input is checked before the temporary file exists, so a missing file or a folder
        // fails without touching OUT.
        CheckToolInput(file.Path.string());
        inputs.push_back(file.Path.string());
    }
    RefuseOverwritingInput(archive.string(), inputs);
    WarnAboutRepeatedNames(files, output.err);
    // Entries are added in the order of files, and Finish comes after the last Add. An exception
    // from any source leaves the previous OUT in place.
    WriteReplacing(archive.string(), [&](TStream& stream) {
        TiStorageWriter writer(stream);
        for (const TPackedFile& file : files) {
            TFileStream source(file.Path.string(), TFileMode::fmOpenRead);
            writer.Add(file.Name, source);
        }
        writer.Finish();
    });
    return 0;
}

int List(const ToolArguments& arguments, ToolOutput output)
{
    if (arguments.size() != 1)
        throw EUsageError();
    TiStorage storage(nullptr);
    OpenArchive(storage, arguments[0]);
    for (int i = 0; i < storage.EntryCount(); ++i) {
        const TiStorageEntry& entry = storage.Entry(i);
        output.out << entry.Offset << ' ' << entry.Size << ' ' << CodePageToUtf8(entry.Name) << '\n';
    }
    return 0;
}

int Extract(const ToolArguments& arguments, ToolOutput output)
{
    if (arguments.size() != 3)
        throw EUsageError();
    // This check comes before the archive is opened, so writing the extracted entry over the
    // archive itself is refused first.
    RefuseOverwritingInput(arguments[2], {arguments[0]});
    TiStorage storage(nullptr);
    OpenArchive(storage, arguments[0]);
    const std::string name = EntryName(arguments[1]);
    if (storage.IndexOf(name) < 0)
        throw EToolError("no entry '" + arguments[1] + "' in '" + arguments[0] + "'");
    // The entry is read whole into memory before OUT is written, so a failed read leaves OUT as it
    // was.
    TMemoryStream bytes;
    storage.Extract(name, bytes);
    WriteReplacing(arguments[2], [&](TStream& stream) { bytes.SaveToStream(stream); });
    return 0;
}

} // namespace

int RunArchiveCommand(const ToolArguments& arguments, ToolOutput output)
{
    // No words at all gives an empty verb, which ends in EUsageError below.
    const std::string verb = arguments.empty() ? std::string() : arguments[0];
    const ToolArguments rest = arguments.empty() ? ToolArguments() : ToolArguments(arguments.begin() + 1, arguments.end());
    if (verb == "--help" || verb == "-h") {
        output.out << kUsage;
        return 0;
    }
    try {
        if (verb == "create")
            return Create(rest, output);
        if (verb == "list")
            return List(rest, output);
        if (verb == "extract")
            return Extract(rest, output);
        throw EUsageError();
    } catch (const EUsageError&) {
        output.err << kUsage;
        return 2;
    } catch (const std::exception& error) {
        output.err << "hearth-tool archive " << verb << ": " << ToolErrorText(error) << '\n';
    }
    return 1;
}
