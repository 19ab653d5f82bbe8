#pragma once
// The house designs of the catalogue: one record per design, as the
// projects file holds it, with its floor levels and the list thumbnail
// that is loaded the first time a list page is filled.
//
// Areas and lengths are whole tenths (of m², m³, m or a degree), the cost
// estimate is in hundredths of a zloty, exactly as the file stores them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiBitmap24;
class TiBitmap8;
class TiLoader;

// The design kinds (Styl).
enum : uint8_t { cStylTradycyjny = 1, cStylValtry = 2, cStylBrenik = 3, cStylGaraz = 4, cStylLetniskowy = 5 };

// The number of collections (bits of Kolekcje) and of exterior colour channels.
inline constexpr int cKolekcjeCount = 5;
inline constexpr int cKoloryCount = 9;

// One floor level: its title and the legend of its rooms, one line per
// room in the three parallel lists.
struct TiProjektRzut {
    std::string Nazwa;
    std::vector<std::string> Numery;
    std::vector<std::string> Pomieszczenia;
    std::vector<std::string> Powierzchnie;
};

class TiProjekt {
public:
    TiProjekt();
    ~TiProjekt();
    TiProjekt(const TiProjekt&) = delete;
    TiProjekt& operator=(const TiProjekt&) = delete;

    std::string Kod;
    std::string Identyfikator;
    uint8_t Aktywny = 1;
    std::string Nazwa;
    std::vector<int32_t> Autorzy;
    uint8_t Kondygnacje = 0;
    uint8_t Styl = cStylTradycyjny;
    uint8_t Kolekcje = 0;
    uint8_t Szeregowy = 0;
    uint8_t Blizniak = 0;
    int32_t PowUzytkowa = 0;
    int32_t PowNetto = 0;
    int32_t PowZabudowy = 0;
    int32_t PowGaraz = 0;
    int32_t PowPiwnica = 0;
    int32_t PowStrych = 0;
    int32_t Kubatura = 0;
    int32_t Szerokosc = 0;
    int32_t Dlugosc = 0;
    int32_t Wysokosc = 0;
    int32_t DachKat = 0;
    int32_t Rezerwa1 = 0;
    int32_t DzialkaDlugosc = 0;
    int32_t DzialkaSzerokosc = 0;
    uint8_t Garaz = 0;
    uint8_t Piwnica = 0;
    uint8_t Strych = 0;
    uint8_t Kominek = 0;
    uint8_t Oranzeria = 0;
    uint8_t Rozbudowa = 0;
    int32_t Sypialnie = 0;
    int32_t Rezerwa2 = 0;
    int32_t Lazienki = 0;
    int32_t Rezerwa3 = 0;
    int32_t Mieszkancy = 4;
    std::string Opis;
    std::string Technologia;
    std::string Wykonczenie;
    int32_t Kosztorys = 0;
    std::vector<TiProjektRzut> Rzuty;
    std::string Aranzacja;
    // Windows colours: red in the low byte.
    std::array<int32_t, cKoloryCount> Kolory;

    // The folder of the design's media: "i\projekty\" + Kod + "\".
    std::string Folder() const;
    bool IsActive() const { return Aktywny != 0; }
    bool InCollection(int collection) const;

    // The list thumbnail and its channel map, loaded on demand through
    // loader. When either does not load, both are dropped and the design
    // has no thumbnail. Loading twice loads once.
    void LoadMiniatura(TiLoader& loader);
    bool MiniaturaLoaded() const { return miniaturaTried_; }
    TiBitmap24* Miniatura() const { return miniatura_.get(); }
    TiBitmap8* MiniaturaKanaly() const { return miniaturaKanaly_.get(); }

private:
    std::unique_ptr<TiBitmap24> miniatura_;
    std::unique_ptr<TiBitmap8> miniaturaKanaly_;
    bool miniaturaTried_ = false;
};

// All designs of the projects file, in catalogue order, with the authors
// they refer to by index.
struct TiProjekty {
    std::vector<std::string> Autorzy;
    std::vector<std::unique_ptr<TiProjekt>> Projekty;

    void Clear();
    // The author names of a design joined with ", " (unknown indices left out).
    std::string AuthorNames(const TiProjekt& projekt) const;
};
