/*
 * Loads a window's component stream by name and applies it to the root component. The stream comes
 * from the source function set by SetFormStreamSource or, failing that, from the lower-cased name
 * plus ".dfm" in the program folder. It is parsed by the reader set by SetFormStreamReader or,
 * failing that, by ReadComponentStream. Both hooks live in function-local statics, so they apply
 * to every later call until replaced.
 */
#include "platform/FormStreams.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/ReadingFiles.h"
#include "components/ComponentReader.h"

namespace {

TFormStreamSource& Source()
{
    static TFormStreamSource source;
    return source;
}

TFormStreamReader& Reader()
{
    static TFormStreamReader reader;
    return reader;
}

std::unique_ptr<TStream> OpenDefault(const std::string& name)
{
    const std::string file = FormStreamFile(name);
    if (!FileExists(file))
        return nullptr;
    return std::make_unique<TFileStream>(file, TFileMode::fmOpenRead);
}

} // namespace

void SetFormStreamSource(TFormStreamSource source)
{
    Source() = std::move(source);
}

void SetFormStreamReader(TFormStreamReader reader)
{
    Reader() = std::move(reader);
}

std::string FormStreamFile(const std::string& name)
{
    // "MainForm" becomes ProgramFolder() + "mainform.dfm".
    return ProgramFolder() + LowerCaseAscii(name) + ".dfm";
}

void ReadFormStream(TComponent& root, const std::string& name)
{
    // Errors name the stream's file on standard error (tests give streams
    // of their own, which have none).
    const std::string file = Source() ? std::string() : NativePath(FormStreamFile(name));
    // A null stream, whether from the source or because the default file is missing, leads to a
    // "Resource <name> not found" exception.
    std::unique_ptr<TStream> stream = Source() ? Source()(name) : OpenDefault(name);
    if (!stream)
        WhileReading(file, [&] { throw Exception("Resource " + name + " not found"); });
    WhileReading(file, [&] {
        if (Reader())
            Reader()(*stream, root, name);
        else
            ReadComponentStream(root, *stream, name);
    });
}
