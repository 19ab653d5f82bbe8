#pragma once
// The money calculators' pages: the financial calculator (five pages over
// one background, what a family has against what a house costs) and the
// credit calculator (the first and the last instalment of a loan).
//
// Every change of an input recalculates, shows the figures and keeps the
// inputs in the registry; the figures themselves come from
// CalculatorFigures. A note beside the fields explains the field being
// edited: focusing a field, or pressing the note button beside it, turns
// the notes to the field's Tag.
//
// The fields are windowed controls, which take no part in page and group
// transitions: they stay hidden until the page's panel has flown in.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/CalculatorFigures.h"

#include "components/Components.h"

#include <string>
#include <unordered_map>
#include <vector>

class TControl;
class TObject;
class TiForma;
class TiFormaShell;
class TiHandlerList;
class TiPage;

class TiFormaCalculators {
public:
    TiFormaCalculators(TiForma& window, TiFormaShell& shell);
    virtual ~TiFormaCalculators();

    static void AddHandlers(TiHandlerList& handlers);

    // At preparation: the inputs kept from the last run.
    void LoadCalculators();

    // The amount the financial calculator found missing (0 when the family
    // has enough), handed to the credit calculator on request.
    TZloty MissingAmount() const { return missing_; }
    // The house area as typed (0 when it cannot be read).
    double HouseArea() const;

    // --- Handlers ---

    void finansowy_load(TObject* sender);
    void finansowy_update(TObject* sender);
    void finansowy_uwagi_focus(TObject* sender);
    void finansowy_uwagi_show(TObject* sender);
    void finansowy_show_before(TiPage* page);
    void finansowy_grupa_eject(TObject* sender);
    void finansowy_kredytowy_press(TObject* sender);

    void kredytowy_load(TObject* sender);
    void kredytowy_update(TObject* sender);
    void kredytowy_uwagi_focus(TObject* sender);
    void kredytowy_uwagi_show(TObject* sender);
    void kredytowy_show_before(TiPage* page);
    void kredytowy_grupa_eject(TObject* sender);

private:
    // One calculator's note slide show, and whether the fields of its page
    // on screen are shown (its panel has flown in).
    struct TNotes {
        const char* slideShow;
        bool fieldsShown = false;
    };

    template<class T>
    T* Part(const std::string& name) const;
    TiPage* CurrentPage() const;

    TFinancialInputs ReadFinancialInputs() const;
    void PutFinancialInputs(const TFinancialInputs& inputs);
    void ShowFinancialFigures(const TFinancialFigures& figures, const TFinancialInputs& inputs);
    void ShowFees(const char* input, const char* shown, bool automatic, TZloty fees);
    void RecalculateFinances();

    TCreditInputs ReadCreditInputs() const;
    void PutCreditInputs(const TCreditInputs& inputs);
    void RecalculateCredit();

    void RememberFields();
    void TurnNotes(TNotes& notes, int tag, TObject* sender);
    void ShowPageFields(TNotes& notes, TiPage* page, bool shown);

    TiForma& window_;
    TiFormaShell& shell_;
    // Set while values are put into the fields, which would recalculate.
    bool loading_ = false;
    TZloty missing_ = 0;
    TNotes financialNotes_{"finansowy_uwagi"};
    TNotes creditNotes_{"kredytowy_uwagi"};
    // Each calculator page's own fields, taken before any page borrows the
    // windowed controls of its layers.
    std::unordered_map<const TiPage*, std::vector<TComponentRef<TControl>>> fields_;
};
