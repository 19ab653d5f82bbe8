// The main window's stream and its handlers agree: every handler the
// stream names is one the title's window publishes, and every handler the
// application publishes is named by the stream.
#include "TitleFixtures.h"

#include "app/FormaTitle.h"
#include "core/CodePages.h"
#include "core/Streams.h"
#include "stream/BinaryReader.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <set>

using namespace title_test;

namespace {

void CollectNames(const TStreamObject& object, std::set<std::string>& names)
{
    if (!object.Name.empty())
        names.insert(AnsiLowerCase(object.Name));
    for (const TStreamObject& child : object.Children)
        CollectNames(child, names);
}

bool IsEventName(const std::string& path)
{
    const std::string name = path.substr(path.rfind('.') == std::string::npos ? 0 : path.rfind('.') + 1);
    for (const char* prefix : {"On", "Before", "After"}) {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// An enumeration value: a short lower-case prefix, then a capital (ssUp).
bool IsEnumValue(const std::string& ident)
{
    size_t lower = 0;
    while (lower < ident.size() && std::islower(static_cast<unsigned char>(ident[lower])))
        ++lower;
    return lower >= 2 && lower <= 3 && lower < ident.size() && std::isupper(static_cast<unsigned char>(ident[lower]));
}

// Events whose value is an identifier that names no component nor an
// enumeration value: handlers.
void CollectHandlers(const TStreamObject& object, const std::set<std::string>& components,
                     std::map<std::string, std::string>& handlers)
{
    for (const TStreamProperty& property : object.Properties) {
        if (property.Value.Type() == TValueType::vaIdent && IsEventName(property.Name) &&
            !components.count(AnsiLowerCase(property.Value.Text())) && !IsEnumValue(property.Value.Text()))
            handlers[property.Value.Text()] = object.Name + "." + property.Name;
    }
    for (const TStreamObject& child : object.Children)
        CollectHandlers(child, components, handlers);
}

} // namespace

TEST_F(TitleTest, TheStreamNamesOnlyHandlersThatExistAndEveryHandlerIsNamed)
{
    const std::filesystem::path tests = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    TFileStream file((tests / ".." / "title" / "tiforma.dfm").string(), TFileMode::fmOpenRead);
    const TStreamObject root = ReadObjectStream(file, "TIFORMA");
    std::set<std::string> components;
    CollectNames(root, components);
    std::map<std::string, std::string> named;
    CollectHandlers(root, components, named);
    ASSERT_GT(named.size(), 60u);

    // A form bound to nothing: only whether a handler exists is asked.
    auto* window = new TiFormaTitle(nullptr);
    for (const auto& [handler, where] : named)
        EXPECT_TRUE(TiFormaTitle::StaticClassInfo().BindHandler(handler, window).has_value()) << where << " names " << handler << ", which the window does not publish";

    // The catalogue publishes three handlers that no component binds, the
    // plans one (back to the remembered view); the palette's swatch buttons
    // are made at run time, bound to theirs there.
    const std::set<std::string> unbound = {"spis_kolekcja_click", "spis_wyszukiwanie_click", "wyszukiwanie_radio_click",
                                           "rzut_wstecz_click", "paleta_przycisk_click"};
    window->Free();
    for (const std::string& handler : TiFormaTitle::HandlerNames()) {
        if (!unbound.count(handler)) {
            EXPECT_TRUE(named.count(handler)) << handler << " is named nowhere in the stream";
        }
    }
}
