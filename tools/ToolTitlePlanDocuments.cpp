// Planning document and text lines.
//
// A document is a PDF guide written in a text file of the title: sections
// "[pl]", "[en]" … hold each language's words (a language without its own
// section takes the English one; a name without "~" takes language=, or
// English); in a section the first line is the
// title, a line starting with "## " a heading, and lines separated by an
// empty line are paragraphs. It is laid out on A4 pages in the title's
// fonts with Qt's PDF writer.
//
// A text is a file of the title in UTF-8 written in a single-byte code page
// (codepage=1250, 1251 or 1257): the address lists the program reads in
// Windows-1250, the document list in the language's page.

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"
#include "ToolTitlePlanner.h"

#include "core/CodePages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QtGlobal>

#include <sstream>

namespace {

// The section of language (or English) from a document's source.
std::string SectionOf(const std::string& source, const std::string& language, const std::string& where)
{
    std::map<std::string, std::string> sections;
    std::string current;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            sections[current];
            continue;
        }
        if (!current.empty())
            sections[current] += line + "\n";
    }
    for (const std::string& wanted : {language, std::string("en")}) {
        const auto found = sections.find(wanted);
        if (found != sections.end())
            return found->second;
    }
    throw ETitleError(where + ": the document has no [" + language + "] nor [en] section");
}

QString Escaped(const std::string& text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

// The section as HTML: title, headings and paragraphs.
QString HtmlOf(const std::string& section)
{
    QString html;
    std::istringstream lines(section);
    std::string paragraph;
    bool titled = false;
    auto flush = [&] {
        if (!paragraph.empty())
            html += "<p>" + Escaped(paragraph) + "</p>";
        paragraph.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (!titled && !line.empty()) {
            html += "<h1>" + Escaped(line) + "</h1>";
            titled = true;
        } else if (line.rfind("## ", 0) == 0) {
            flush();
            html += "<h2>" + Escaped(line.substr(3)) + "</h2>";
        } else if (line.empty()) {
            flush();
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + line;
        }
    }
    flush();
    return html;
}

std::string PdfOf(const std::string& section, const std::set<std::string>& families)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setCreator("Hearth title build");
        QTextDocument document;
        const char* family = families.count("Embed 4") ? "Embed 4" : "DejaVu Sans";
        document.setDefaultFont(QFont(family, 11));
        document.setDefaultStyleSheet("h1 { font-size: 20pt; color: #4a3b2f; } h2 { font-size: 14pt; color: #6b4f3a; }"
                                      " p { line-height: 130%; }");
        document.setHtml(HtmlOf(section));
        document.print(&writer);
    }
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void PlanDocumentLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner)
{
    NeedWords(line, 2, "NAME SOURCE [language=CODE]");
    NoSettingsBut(line, {"language"});
    // A name without "~" gives one language's words: language= (default en).
    const auto chosen = line.Settings.find("language");
    const std::string words = !language.empty() ? language : chosen != line.Settings.end() ? chosen->second : "en";
    const std::string section = SectionOf(planner.Source(line, line.Words[1]), words, line.Where);
    planner
        .Add(line, {line.Words[0]},
             TTitleHash().Add("document").Add(cTitleMakerVersion).Add(qVersion()).Add(planner.FontsKey()).Add(section).Hex(),
             [section](const std::set<std::string>& families) {
                 return std::vector<std::string>{PdfOf(section, families)};
             })
        .Drawn = true;
}

void PlanTextLine(const TRecipeLine& line, TTitlePlanner& planner)
{
    NeedWords(line, 2, "NAME FILE codepage=N");
    NoSettingsBut(line, {"codepage"});
    const auto setting = line.Settings.find("codepage");
    const std::string number = setting == line.Settings.end() ? "" : setting->second;
    TCodePage codePage;
    if (number == "1250")
        codePage = TCodePage::cp1250;
    else if (number == "1251")
        codePage = TCodePage::cp1251;
    else if (number == "1257")
        codePage = TCodePage::cp1257;
    else
        throw ETitleError(line.Where + ": a text needs codepage=1250, 1251 or 1257");
    const std::string text = planner.Source(line, line.Words[1]);
    const std::string bytes = CodePageFromUtf8(text, codePage);
    if (CodePageToUtf8(bytes, codePage) != text)
        throw ETitleError(line.Where + ": '" + line.Words[1] + "' has characters code page " + number + " lacks");
    planner.Add(line, {line.Words[0]}, TTitleHash().Add("text").Add(number).Add(bytes).Hex(),
                [bytes](const std::set<std::string>&) { return std::vector<std::string>{bytes}; });
}
