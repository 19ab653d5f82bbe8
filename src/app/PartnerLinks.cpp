#include "app/PartnerLinks.h"

#include "core/CodePages.h"
#include "platform/Shell.h"

#include <array>
#include <vector>

namespace {

// The tables of the title's partners. Lithuanian, Latvian and Czech have one
// each; the other languages one per edition type, and a default one.
using TLinkTable = std::vector<std::string>;

const TLinkTable& DefaultTable()
{
    static const TLinkTable table = {
        "http://www.cegielnia-brzask.example/",
        "pdf://^i\\pliki\\dachy_pl.pdf",
        "ppt://^i\\pliki\\prezentacje\\okna_pl.pdf",
        "^i\\pliki\\partnerzy\\kosztorysant --jezyk pl",
        "http://www.okna-swietlik.example/",
    };
    return table;
}

const TLinkTable& LithuanianTable()
{
    static const TLinkTable table = {
        "http://www.plytine-ausra.example/",
        "pdf://^i\\pliki\\dachy_lt.pdf",
        "ppt://^i\\pliki\\prezentacje\\okna_lt.pdf",
        "^i\\pliki\\partnerzy\\kosztorysant --jezyk lt",
        "http://www.langai-sviesa.example/",
    };
    return table;
}

const TLinkTable& TableFor(const std::string& language, int)
{
    // The title's editions share the default table until one has partners
    // of its own.
    if (language == "lt" || language == "lv" || language == "cz")
        return LithuanianTable();
    return DefaultTable();
}

// The folder names of a path written after "^".
bool StaysInside(const std::string& path)
{
    if (path.empty())
        return true;
    if (path.front() == '\\' || path.front() == '/' || (path.size() > 1 && path[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("\\/", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace

TiLinkPlan PlanLink(const std::string& link)
{
    TiLinkPlan plan;
    if (link.empty())
        return plan;
    const std::string head = LowerCaseAscii(link.substr(0, 7));
    if (head.starts_with("pdf://")) {
        plan.Form = TiLinkForm::lfDocument;
        plan.Target = link.substr(6);
    } else if (head.starts_with("http://")) {
        plan.Form = TiLinkForm::lfWeb;
        plan.Target = link;
    } else if (head.starts_with("ppt://")) {
        plan.Form = TiLinkForm::lfPresentation;
        plan.Target = kPresentationViewer;
        plan.Parameters = link.substr(6);
    } else {
        plan.Form = TiLinkForm::lfProgram;
        const size_t space = link.find(' ');
        plan.Target = link.substr(0, space);
        plan.Parameters = space == std::string::npos ? std::string() : link.substr(space + 1);
    }
    return plan;
}

bool ExpandTitleFolder(const std::string& text, const std::string& folder, std::string& expanded)
{
    expanded.clear();
    bool inside = true;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '^') {
            expanded += text[at];
            continue;
        }
        // The name runs to the next "^" (a second name) or the end.
        const size_t next = text.find('^', at + 1);
        inside = inside && StaysInside(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        expanded += folder;
    }
    return inside;
}

bool ExpandTitleParameters(const std::string& parameters, const std::string& folder, std::string& expanded)
{
    for (const std::string& parameter : SplitParameters(parameters)) {
        std::string one;
        if (!ExpandTitleFolder(parameter, folder, one))
            return false;
    }
    // Checked one by one: a ".." in a parameter of its own is no name
    // written from "^".
    ExpandTitleFolder(parameters, folder, expanded);
    return true;
}

const std::string& PartnerLink(int number, const std::string& language, int edition)
{
    static const std::string none;
    const TLinkTable& table = TableFor(language, edition);
    if (number < 1 || static_cast<size_t>(number) > table.size())
        return none;
    return table[static_cast<size_t>(number) - 1];
}
