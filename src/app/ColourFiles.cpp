/*
 * Parses the plain-text colour files: lists of colours with one line per channel, lines naming a
 * folder and the channels it offers, and lines of a colour with its name. Every reader first
 * splits the text with TextLines, so CR, LF and CRLF endings are treated alike. ReadContentFile
 * fetches such a text through a loader.
 */
#include "app/ColourFiles.h"

#include "core/Streams.h"
#include "resources/iLoaders.h"

#include <exception>

// Each key's index is its channel's index in Kanaly, with cExteriorChannels keys in all.
const std::array<const char*, cExteriorChannels> cExteriorKeys = {
    "blacha", "cokol", "dach", "drewno", "kominy", "opaski", "posadzka", "sciany", "stolarka"};

namespace {

std::string Trimmed(const std::string& s)
{
    // Only spaces and tabs are trimmed; a text that is all blanks gives an empty string.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Items(const std::string& line, char separator)
{
    std::vector<std::string> items;
    // Every separator splits the line, and empty items are kept for the caller to skip.
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        items.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR, LF and CRLF each end one line, so "a\r\n\r\nb" gives "a", "", "b". A last line
        // without an ending is kept only when it is not empty, so a trailing line break adds no
        // empty line.
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::vector<TColor>> ReadColourLines(const std::string& text, size_t maxLines, size_t maxColours)
{
    std::vector<std::vector<TColor>> result;
    for (const std::string& line : TextLines(text)) {
        // Lines past maxLines are ignored. An empty line still yields an empty list, so line k
        // stays channel k.
        if (result.size() == maxLines)
            break;
        std::vector<TColor> colours;
        for (const std::string& item : Items(line, ',')) {
            const std::string colour = Trimmed(item);
            // Blank items are skipped without taking a place, so "x, ,y" gives two colours.
            if (colour.empty())
                continue;
            if (colours.size() == maxColours)
                break;
            colours.push_back(TextToColor(colour));
        }
        result.push_back(std::move(colours));
    }
    return result;
}

std::string JoinColours(const std::vector<TColor>& colours)
{
    std::string joined;
    for (const TColor colour : colours) {
        if (!joined.empty())
            joined += ',';
        joined += ColorToText(colour);
    }
    return joined;
}

TiColourTable ReadColourTable(const std::string& text, size_t channels)
{
    // Places that no line fills keep cNoColour. Because each line is capped at cTablePlaces
    // colours, the copy always fits its row.
    TiColourTable table(channels);
    for (auto& places : table)
        places.fill(cNoColour);
    const auto lines = ReadColourLines(text, channels, cTablePlaces);
    for (size_t k = 0; k < lines.size(); ++k)
        std::copy(lines[k].begin(), lines[k].end(), table[k].begin());
    return table;
}

std::vector<TiFarbaFirmaLine> ReadMakerLines(const std::string& text)
{
    std::vector<TiFarbaFirmaLine> makers;
    for (const std::string& line : TextLines(text)) {
        const size_t tab = line.find('\t');
        // Lines without a tab are ignored.
        if (tab == std::string::npos)
            continue;
        TiFarbaFirmaLine maker;
        maker.Folder = Trimmed(line.substr(0, tab));
        // A folder name is one plain name: nothing that leads elsewhere.
        if (maker.Folder.empty() || maker.Folder.find_first_of("\\/:.") != std::string::npos)
            continue;
        const std::string offers = line.substr(tab + 1);
        // This is a substring search: a key anywhere after the tab turns its channel on, whatever
        // the separators around it.
        for (size_t c = 0; c < cExteriorKeys.size(); ++c)
            maker.Kanaly[c] = offers.find(cExteriorKeys[c]) != std::string::npos;
        makers.push_back(std::move(maker));
    }
    return makers;
}

std::vector<TiFarbaKolor> ReadMakerColours(const std::string& text)
{
    std::vector<TiFarbaKolor> colours;
    for (const std::string& line : TextLines(text)) {
        const size_t tab = line.find('\t');
        // The colour is the text before the tab, or the whole line when there is none. Its name is
        // the trimmed text after the tab, or empty when there is no tab.
        const std::string colour = Trimmed(line.substr(0, tab));
        if (colour.empty())
            continue;
        colours.push_back({TextToColor(colour), tab == std::string::npos ? std::string() : Trimmed(line.substr(tab + 1))});
    }
    return colours;
}

std::optional<std::string> ReadContentFile(TiLoader& loader, const std::string& name)
{
    try {
        if (!loader.Exists(name))
            return std::nullopt;
        TiLoaderStream stream = loader.OpenStreamHeld(name);
        if (!stream)
            return std::nullopt;
        // The stream is rewound so the text starts at its first byte. A missing or unopenable
        // file, or any std::exception, gives nullopt.
        stream->SetPosition(0);
        return stream->ReadRest();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
