/*
 * Reads and writes the projects file: a list of author names followed by design records, each with
 * its levels, arrangement string and colours. TProjektyReader walks a block of bytes and raises
 * EReadError whenever a value, count or length does not fit in what is left; ReadDesign and
 * ReadLevel take the fields in the file's fixed order. TProjektyWriter and WriteDesign emit the
 * same fields in the same order, so each pair must change with the other. A stream is first turned
 * into a byte view, read in place when it is a memory stream.
 */
#include "app/ProjektyFile.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/ProblemReports.h"
#include "core/ReadingFiles.h"
#include "core/Streams.h"
#include "resources/iLoaders.h"

#include <cstring>

namespace {

// The smallest design record: every string and list empty.
//   strings: Kod Identyfikator Nazwa Opis Technologia Wykonczenie Aranzacja (7 × 4)
//   lists:   Autorzy Rzuty (2 × 4)
//   bytes:   Aktywny Kondygnacje Styl Kolekcje Szeregowy Blizniak,
//            Garaz Piwnica Strych Kominek Oranzeria Rozbudowa (12)
//   int32:   13 areas and lengths, 5 counts, Kosztorys, 9 colours (28 × 4)
constexpr int64_t cSmallestDesign = 7 * 4 + 2 * 4 + 12 + 28 * 4;
// The smallest level record: its name and three empty lists.
constexpr int64_t cSmallestLevel = 4 * 4;

// Reads from a block of bytes; every read checks what is left.
class TProjektyReader {
public:
    // The reader only borrows the bytes: their storage must outlive it.
    explicit TProjektyReader(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    int64_t Left() const { return end_ - at_; }
    // Copies the unread bytes; ReadProjekty hands them out as the trailing data after the last
    // design.
    std::string Rest() const { return std::string(at_, end_); }

    uint8_t Byte()
    {
        Need(1);
        return static_cast<uint8_t>(*at_++);
    }

    int32_t Int()
    {
        Need(4);
        // Four bytes are assembled least significant first; bytes 01 02 00 00 give 513.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(at_[i])) << (8 * i);
        at_ += 4;
        return static_cast<int32_t>(value);
    }

    std::string String()
    {
        // A length counts as items of one byte, so a length beyond the bytes left raises before
        // the copy.
        const int64_t length = Count(1);
        std::string text(at_, at_ + length);
        at_ += length;
        return text;
    }

    // A count of items that take at least itemSize bytes each; raises unless
    // that many can follow.
    int64_t Count(int64_t itemSize)
    {
        const int32_t count = Int();
        // Dividing what is left by itemSize, rather than multiplying the count, cannot overflow;
        // e.g. with 20 bytes left and itemSize 4 at most 5 items pass. A negative count also
        // fails.
        if (count < 0 || count > Left() / itemSize)
            Fail();
        return count;
    }

    void Strings(std::vector<std::string>& list)
    {
        // Each string takes at least its 4-byte length, hence item size 4.
        const int64_t count = Count(4);
        list.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i)
            list.push_back(String());
    }

private:
    void Need(int64_t bytes)
    {
        if (Left() < bytes)
            Fail();
    }
    [[noreturn]] static void Fail() { throw EReadError("Stream read error"); }

    const char* at_;
    const char* end_;
};

void ReadLevel(TProjektyReader& in, TiProjektRzut& level)
{
    level.Nazwa = in.String();
    in.Strings(level.Numery);
    in.Strings(level.Pomieszczenia);
    in.Strings(level.Powierzchnie);
}

void ReadDesign(TProjektyReader& in, TiProjekt& p)
{
    p.Kod = in.String();
    p.Identyfikator = in.String();
    p.Aktywny = in.Byte();
    p.Nazwa = in.String();
    // Each author index is an int32, hence item size 4; indices are not checked against the author
    // list here but skipped later by AuthorNames.
    const int64_t authors = in.Count(4);
    p.Autorzy.reserve(static_cast<size_t>(authors));
    for (int64_t i = 0; i < authors; ++i)
        p.Autorzy.push_back(in.Int());
    p.Kondygnacje = in.Byte();
    p.Styl = in.Byte();
    p.Kolekcje = in.Byte();
    p.Szeregowy = in.Byte();
    p.Blizniak = in.Byte();
    // The fields are read in the file's order, which WriteDesign repeats; reordering one list
    // without the other breaks the format.
    for (int32_t* field : {&p.PowUzytkowa, &p.PowNetto, &p.PowZabudowy, &p.PowGaraz, &p.PowPiwnica, &p.PowStrych,
                           &p.Kubatura, &p.Szerokosc, &p.Dlugosc, &p.Wysokosc, &p.DachKat, &p.Rezerwa1,
                           &p.DzialkaDlugosc, &p.DzialkaSzerokosc})
        *field = in.Int();
    for (uint8_t* flag : {&p.Garaz, &p.Piwnica, &p.Strych, &p.Kominek, &p.Oranzeria, &p.Rozbudowa})
        *flag = in.Byte();
    for (int32_t* field : {&p.Sypialnie, &p.Rezerwa2, &p.Lazienki, &p.Rezerwa3, &p.Mieszkancy})
        *field = in.Int();
    p.Opis = in.String();
    p.Technologia = in.String();
    p.Wykonczenie = in.String();
    p.Kosztorys = in.Int();
    // Each level needs at least 16 bytes (its name and three empty lists), which bounds the resize
    // below before any level is read.
    const int64_t levels = in.Count(cSmallestLevel);
    p.Rzuty.resize(static_cast<size_t>(levels));
    for (TiProjektRzut& level : p.Rzuty)
        ReadLevel(in, level);
    p.Aranzacja = in.String();
    // Every colour channel of the fixed array is read, in order.
    for (int32_t& colour : p.Kolory)
        colour = in.Int();
}

class TProjektyWriter {
public:
    void Byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void Int(int32_t value)
    {
        // Mirrors the reader's Int: low byte first.
        const auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        bytes_ += text;
    }
    void Strings(const std::vector<std::string>& list)
    {
        Int(static_cast<int32_t>(list.size()));
        for (const std::string& text : list)
            String(text);
    }
    // The buffer is returned by reference so WriteProjekty can move it out.
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

void WriteDesign(TProjektyWriter& out, const TiProjekt& p)
{
    out.String(p.Kod);
    out.String(p.Identyfikator);
    out.Byte(p.Aktywny);
    out.String(p.Nazwa);
    out.Int(static_cast<int32_t>(p.Autorzy.size()));
    for (const int32_t author : p.Autorzy)
        out.Int(author);
    // These five bytes follow the author list, as ReadDesign reads them after Nazwa and the
    // authors.
    for (const uint8_t flag : {p.Kondygnacje, p.Styl, p.Kolekcje, p.Szeregowy, p.Blizniak})
        out.Byte(flag);
    for (const int32_t field : {p.PowUzytkowa, p.PowNetto, p.PowZabudowy, p.PowGaraz, p.PowPiwnica, p.PowStrych,
                                p.Kubatura, p.Szerokosc, p.Dlugosc, p.Wysokosc, p.DachKat, p.Rezerwa1,
                                p.DzialkaDlugosc, p.DzialkaSzerokosc})
        out.Int(field);
    for (const uint8_t flag : {p.Garaz, p.Piwnica, p.Strych, p.Kominek, p.Oranzeria, p.Rozbudowa})
        out.Byte(flag);
    for (const int32_t field : {p.Sypialnie, p.Rezerwa2, p.Lazienki, p.Rezerwa3, p.Mieszkancy})
        out.Int(field);
    out.String(p.Opis);
    out.String(p.Technologia);
    out.String(p.Wykonczenie);
    out.Int(p.Kosztorys);
    // Levels are written inline in ReadLevel's order: name, then the three lists.
    out.Int(static_cast<int32_t>(p.Rzuty.size()));
    for (const TiProjektRzut& level : p.Rzuty) {
        out.String(level.Nazwa);
        out.Strings(level.Numery);
        out.Strings(level.Pomieszczenia);
        out.Strings(level.Powierzchnie);
    }
    out.String(p.Aranzacja);
    for (const int32_t colour : p.Kolory)
        out.Int(colour);
}

} // namespace

// E.g. language "pl" gives "i\projekty\projekty_pl.i".
std::string ProjektyFileName(const std::string& language)
{
    return "i\\projekty\\projekty_" + language + ".i";
}

void ReadProjekty(std::string_view bytes, TiProjekty& projekty, std::string* trailing)
{
    TProjektyReader in(bytes);
    // The count is checked before reserve, so a damaged count cannot reserve more than the bytes
    // allow.
    const int64_t authors = in.Count(4);
    projekty.Autorzy.reserve(projekty.Autorzy.size() + static_cast<size_t>(authors));
    for (int64_t i = 0; i < authors; ++i)
        projekty.Autorzy.push_back(in.String());
    const int64_t designs = in.Count(cSmallestDesign);
    projekty.Projekty.reserve(projekty.Projekty.size() + static_cast<size_t>(designs));
    // A design is appended only after it is read whole; when ReadDesign throws, the half-read
    // record is freed with its unique_ptr and the designs before it stay in projekty.
    for (int64_t i = 0; i < designs; ++i) {
        auto design = std::make_unique<TiProjekt>();
        ReadDesign(in, *design);
        projekty.Projekty.push_back(std::move(design));
    }
    // Trailing receives whatever bytes follow the last design, possibly none.
    if (trailing)
        *trailing = in.Rest();
}

void ReadProjekty(TStream& stream, TiProjekty& projekty, std::string* trailing)
{
    // A memory stream (an archive's entry) is read where it lies.
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        // Reads from the current position to the end; the position is moved to the end first, so
        // the stream is left consumed as after ReadRest.
        const int64_t at = memory->Position();
        const int64_t size = memory->Size();
        memory->SetPosition(size);
        ReadProjekty(std::string_view(reinterpret_cast<const char*>(memory->Memory()) + at, size_t(size - at)), projekty,
                     trailing);
        return;
    }
    // Any other stream has its remaining bytes read out with ReadRest before parsing.
    ReadProjekty(stream.ReadRest(), projekty, trailing);
}

std::string WriteProjekty(const TiProjekty& projekty)
{
    TProjektyWriter out;
    out.Strings(projekty.Autorzy);
    out.Int(static_cast<int32_t>(projekty.Projekty.size()));
    for (const auto& design : projekty.Projekty)
        WriteDesign(out, *design);
    return std::move(out.Bytes());
}

bool LoadProjekty(TiLoader& loader, const std::string& language, TiProjekty& projekty)
{
    const std::string name = ProjektyFileName(language);
    try {
        // A stream that does not open counts as a missing file and leaves the catalogue unchanged,
        // returning true.
        const TiLoaderStream stream = loader.OpenStreamHeld(name);
        if (!stream)
            return true;
        ReadProjekty(*stream, projekty);
        return true;
    } catch (const std::exception& error) {
        // The error is noted with the file's full native path and then reported; designs read
        // before the damage stay in projekty.
        NoteReadingFile(error, NativePath(loader.FullPath(name)));
        ReportError(error);
        return false;
    }
}
