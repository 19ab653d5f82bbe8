/*
 * Implements the filters. Each class returns a fresh instance of itself from Create, reads and
 * writes its numbers as comma-separated text, and maps Apply onto one operation of TiBitmap24,
 * ignoring the rectangle. FXPrototypes builds the table of named filters once, on first use, and
 * FindFXPrototype searches it in order by exact name. A chain reader can then clone a prototype
 * with Create and fill it with SetParams. NextPiece is the shared cutter for those texts.
 */
#include "imaging/iFX.h"

#include "core/CodePages.h"
#include "imaging/Conversions.h"
#include "imaging/iBitmapsOld.h"

#include <algorithm>

namespace {

// Captions are written here in UTF-8 and shown in the program's code page.
std::string Caption(std::string_view utf8)
{
    return CodePageFromUtf8(utf8);
}

} // namespace

// position is first clamped to the length, so calling again after the end yields an empty piece.
// Example: text "10,0,-10", position 0, sep ',': end is 2, the piece is "10" and position becomes
// 3. When no separator is left, find gives npos, min turns it into the size, and position stops at
// the end instead of stepping past it.
std::string NextPiece(const std::string& text, size_t& position, char sep)
{
    const size_t start = std::min(position, text.size());
    const size_t end = std::min(text.find(sep, start), text.size());
    position = end == text.size() ? end : end + 1;
    return text.substr(start, end - start);
}

// --- TiFX ---

std::unique_ptr<TiFX> TiFX::Create() const
{
    return std::make_unique<TiFX>();
}

// The base filter has no parameters: assigning, reading and writing them do nothing, and its Apply
// leaves the buffer as it is.
void TiFX::Assign(const TiFX&) {}

void TiFX::SetParams(const std::string&) {}

std::string TiFX::GetParams() const
{
    return {};
}

std::string TiFX::GetCaption() const
{
    return Caption("Efekt nicości");
}

void TiFX::Apply(TiBitmap24&, const TRect&) const {}

// --- Filters without parameters ---

std::unique_ptr<TiFX> TiFXGrayscale::Create() const
{
    return std::make_unique<TiFXGrayscale>();
}

std::string TiFXGrayscale::GetCaption() const
{
    return Caption("Skala szarości");
}

void TiFXGrayscale::Apply(TiBitmap24& buffer, const TRect&) const
{
    buffer.Grayscale();
}

std::unique_ptr<TiFX> TiFXInvert::Create() const
{
    return std::make_unique<TiFXInvert>();
}

std::string TiFXInvert::GetCaption() const
{
    return Caption("Negatyw");
}

void TiFXInvert::Apply(TiBitmap24& buffer, const TRect&) const
{
    buffer.Invert();
}

// --- Amount filters ---

std::unique_ptr<TiFX> TiFXAmount::Create() const
{
    return std::make_unique<TiFXAmount>();
}

void TiFXAmount::Assign(const TiFX& other)
{
    // A source filter that is not an amount filter, such as a TiFXRGB, leaves Amount unchanged.
    if (const auto* amount = dynamic_cast<const TiFXAmount*>(&other))
        Amount = amount->Amount;
}

void TiFXAmount::SetParams(const std::string& text)
{
    Amount = StrToInt(text);
}

std::string TiFXAmount::GetParams() const
{
    return std::to_string(Amount);
}

std::unique_ptr<TiFX> TiFXSaturation::Create() const
{
    return std::make_unique<TiFXSaturation>();
}

std::string TiFXSaturation::GetCaption() const
{
    return Caption("Nasycenie");
}

void TiFXSaturation::Apply(TiBitmap24& buffer, const TRect&) const
{
    buffer.Saturation(Amount);
}

// --- Channel filters ---

std::unique_ptr<TiFX> TiFXRGB::Create() const
{
    return std::make_unique<TiFXRGB>();
}

void TiFXRGB::Assign(const TiFX& other)
{
    if (const auto* rgb = dynamic_cast<const TiFXRGB*>(&other)) {
        R = rgb->R;
        G = rgb->G;
        B = rgb->B;
    }
}

void TiFXRGB::SetParams(const std::string& text)
{
    // All three values are converted before any is stored, so if StrToInt raises on a malformed
    // piece, R, G and B keep their old values. The third value takes the whole rest of the text:
    // "10,0,-10" gives 10, 0 and -10.
    size_t position = 0;
    const int32_t r = StrToInt(NextPiece(text, position, ','));
    const int32_t g = StrToInt(NextPiece(text, position, ','));
    const int32_t b = StrToInt(text.substr(position));
    R = r, G = g, B = b;
}

std::string TiFXRGB::GetParams() const
{
    // Written in the same order and with the same separator that SetParams reads, so the text from
    // GetParams can be fed back through SetParams.
    return std::to_string(R) + "," + std::to_string(G) + "," + std::to_string(B);
}

std::unique_ptr<TiFX> TiFXLightness::Create() const
{
    return std::make_unique<TiFXLightness>();
}

std::string TiFXLightness::GetCaption() const
{
    return Caption("Jasność");
}

void TiFXLightness::Apply(TiBitmap24& buffer, const TRect&) const
{
    buffer.Lightness(R, G, B);
}

std::unique_ptr<TiFX> TiFXContrast::Create() const
{
    return std::make_unique<TiFXContrast>();
}

std::string TiFXContrast::GetCaption() const
{
    return Caption("Kontrast");
}

void TiFXContrast::Apply(TiBitmap24& buffer, const TRect&) const
{
    buffer.Contrast(R, G, B);
}

std::unique_ptr<TiFX> TiFXAddition::Create() const
{
    return std::make_unique<TiFXAddition>();
}

std::string TiFXAddition::GetCaption() const
{
    return Caption("Dodawanie barw");
}

void TiFXAddition::Apply(TiBitmap24& buffer, const TRect&) const
{
    buffer.AddRGB(R, G, B);
}

// --- Prototypes ---

const std::vector<TiFXPrototype>& FXPrototypes()
{
    // Built once in a function-local static on first call; the filters it owns live until program
    // end, so the pointers FindFXPrototype returns stay valid.
    static const std::vector<TiFXPrototype> prototypes = [] {
        std::vector<std::unique_ptr<TiFX>> filters;
        filters.push_back(std::make_unique<TiFXGrayscale>());
        filters.push_back(std::make_unique<TiFXInvert>());
        filters.push_back(std::make_unique<TiFXLightness>());
        filters.push_back(std::make_unique<TiFXContrast>());
        filters.push_back(std::make_unique<TiFXAddition>());
        filters.push_back(std::make_unique<TiFXSaturation>());
        std::vector<TiFXPrototype> table;
        for (auto& filter : filters) {
            // Each entry is keyed by the filter's own ClassName, so a chain text must name a
            // filter exactly as ClassName reports it.
            std::string name = filter->ClassName();
            table.push_back({std::move(name), std::move(filter)});
        }
        return table;
    }();
    return prototypes;
}

const TiFX* FindFXPrototype(const std::string& name)
{
    for (const TiFXPrototype& prototype : FXPrototypes()) {
        if (prototype.Name == name)
            return prototype.Filter.get();
    }
    return nullptr;
}
