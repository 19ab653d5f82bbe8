#pragma once
// The colour visualisation's content files and settings, read leniently:
// what cannot be read is left out and what was read stays.
//
//   colour lines   "paleta.i" (colour tables) and "kompozycje.i" (colour
//                  sets): one line per channel or set, CR LF between lines,
//                  colour texts ("#RRGGBB") separated by ","
//   paint makers   "i\farby\firmy.i": a maker's folder, a TAB, free text
//                  naming the channels it offers; its "kolory.i": a colour
//                  text, a TAB, the colour's name, one colour a line
//
// A colour text that is damaged still gives a colour (see TextToColor).

#include "core/iColors.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class TiLoader;

// The exterior channels' key words, in channel order.
inline constexpr int cExteriorChannels = 9;
extern const std::array<const char*, cExteriorChannels> cExteriorKeys;

// An empty place of a colour table (one above the largest colour).
inline constexpr TColor cNoColour = 16777216;
inline constexpr int cTablePlaces = 35;

// The lines of text (CR LF, CR or LF between them).
std::vector<std::string> TextLines(const std::string& text);

// At most maxLines lines of at most maxColours colours each; empty items
// (",," or a trailing ",") are skipped.
std::vector<std::vector<TColor>> ReadColourLines(const std::string& text, size_t maxLines, size_t maxColours);
// Colour texts joined with ",".
std::string JoinColours(const std::vector<TColor>& colours);

// A colour table: per channel cTablePlaces places, empty ones cNoColour.
using TiColourTable = std::vector<std::array<TColor, cTablePlaces>>;
TiColourTable ReadColourTable(const std::string& text, size_t channels);

struct TiFarbaKolor {
    TColor Kolor = 0;
    std::string Nazwa;
};

struct TiFarbaFirmaLine {
    std::string Folder;
    // The channels whose key word the free text holds.
    std::array<bool, cExteriorChannels> Kanaly{};
};

// The makers' lines; a line without a TAB or without a folder is left out.
std::vector<TiFarbaFirmaLine> ReadMakerLines(const std::string& text);
// A maker's colours; a line without a TAB names its colour with nothing.
std::vector<TiFarbaKolor> ReadMakerColours(const std::string& text);

// A file's bytes through the loader; nothing when it is found nowhere or
// cannot be read.
std::optional<std::string> ReadContentFile(TiLoader& loader, const std::string& name);
