#pragma once
// The example designs beside the house area of the financial calculator:
// two designs from the catalogue whose usable area lies within 20 m² of the
// area typed, each opening its design page when clicked, and a button that
// lists every such design.
//
// While the house area has the focus a timer follows it; when the rounded
// area changes, the examples on screen cover themselves out and new ones
// come in (the panel's own page is a layer of the house page).
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/KatalogFilters.h"
#include "platform/Clocks.h"

#include <cstdint>
#include <random>
#include <string>

class TObject;
class TiForma;
class TiFormaCalculators;
class TiFormaHints;
class TiFormaKatalog;
class TiHandlerList;
class TiPage;
class TiProjekt;

// The usable areas the examples for a house area may have, in whole m²
// (within 20 m² of it, never below 0).
struct TiExampleRange {
    int64_t Low = 0;
    int64_t High = 0;
};
TiExampleRange ExampleRange(int64_t area);

// Two different indices drawn from a list of count designs (second is -1
// for a list of one, both -1 for an empty one).
struct TiExamplePick {
    int First = -1;
    int Second = -1;
};
TiExamplePick PickExamples(int count, std::mt19937& random);

class TiFormaExampleDesigns {
public:
    TiFormaExampleDesigns(TiForma& window, TiFormaCalculators& calculators, TiFormaKatalog& katalog,
                          TiFormaHints& hints);
    virtual ~TiFormaExampleDesigns();

    static void AddHandlers(TiHandlerList& handlers);

    // 0 idle, 1 entering, 2 shown, 3 hiding.
    int ExampleState() const { return state_; }

    // --- Handlers ---

    void finansowy_dom_powierzchnia_enter(TObject* sender);
    void finansowy_dom_powierzchnia_exit(TObject* sender);
    void kalkulator_projekty_show_before(TiPage* page);
    void kalkulator_projekty_show_after(TiPage* page);
    void kalkulator_projekty_ontimer(TObject* sender);
    void kalkulator_projekty_grupa_oneject(TObject* sender);
    void kalkulator_projekty_update(TObject* sender);
    void kalkulator_projekty_przycisk_press(TObject* sender);

private:
    template<class T>
    T* Part(const std::string& name) const;
    void SetVisible(const std::string& name, bool visible) const;
    int64_t RoundedArea() const;
    bool GroupsInTransition() const;
    // Picks the examples and fills the slots; the groups stay hidden until
    // EnterExamples.
    bool PickAndFill();
    void FillSlot(int slot, int index);
    void EnterExamples();
    void SetTimer(bool on);

    TiForma& window_;
    TiFormaCalculators& calculators_;
    TiFormaKatalog& katalog_;
    TiFormaHints& hints_;
    std::mt19937 random_{RandomSeed()};
    int state_ = 0;
    int64_t area_ = -1;
    // The slots filled by the last pick (0, 1 or 2).
    int filled_ = 0;
    // Groups still covering themselves in.
    int entering_ = 0;
};
