#pragma once
// The colours of the design pages: the nine surfaces of the house views
// (channel buttons with their colour swatches), the palette of suggested
// colours per surface, the colour sets (compositions) and the copy of the
// coloured view to the clipboard.
//
// The current colours and the chosen set stay from design to design; only
// set 1, the open design's own colours, changes with the design. Sets 2..10
// come from the title ("i\projekty\kompozycje.i"), sets 11..14 are the
// user's, kept in the registry ("Kompozycja_1" .. "Kompozycja_4"). Colours
// edited by hand belong to no set (-1); when the title closes they are kept
// in the first free user slot.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/ColourFiles.h"
#include "app/PaintMakers.h"
#include "core/iColors.h"
#include "platform/Input.h"

#include <array>
#include <string>
#include <vector>

class TObject;
class TiChromeOld;
class TiEffectButtonAbstract;
class TiForma;
class TiFormaHints;
class TiFormaKatalog;
class TiHandlerList;
class TiProjekt;

inline constexpr int cCompositions = 14;
inline constexpr int cFirstUserComposition = 11;
using TiColourSet = std::array<TColor, cExteriorChannels>;

class TiFormaColours {
public:
    TiFormaColours(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints);
    virtual ~TiFormaColours();

    static void AddHandlers(TiHandlerList& handlers);

    // Once, at preparation: the colour table and its swatch buttons, the
    // colour sets and the user's saved ones.
    void PrepareColours();
    // A design is shown: set 1 becomes its colours, its views load.
    void OpenDesignColours(const TiProjekt& projekt);
    // The colours a list thumbnail is drawn in: the design's own while set 1
    // is chosen, else the current colours.
    std::vector<TColor> ThumbnailColoursFor(const TiProjekt& projekt) const;
    // The design page changed its view mode: the palette goes with the
    // colour views.
    void ColourViewModeChanged(int mode);
    // The coloured view of the open design to the clipboard.
    void CopyViewToClipboard();
    // The title closes: colours edited by hand go to the first free slot.
    void KeepEditedColours();

    const TiColourSet& CurrentColours() const { return current_; }
    // 1..14, or -1 after an edit by hand.
    int SelectedComposition() const { return selected_; }
    const TiColourSet& Composition(int n) const { return compositions_[size_t(n - 1)]; }
    bool CompositionSaved(int n) const { return saved_[size_t(n - 1)]; }
    const TiColourTable& ColourTable() const { return table_; }
    const TiFarbyFirmy& Makers() const { return makers_; }
    // The first pressed channel button, or -1.
    int SelectedChannel() const;

    // --- Handlers ---

    void widok_kanal_click(TObject* sender);
    void widok_kanal_change(TObject* sender);
    void paleta_przycisk_click(TObject* sender);
    void paleta_close_click(TObject* sender);
    void paleta_button_click(TObject* sender);
    void kompozycja_przycisk_down(TObject* sender);
    void kompozycja_zapisz_click(TObject* sender);
    void kanal_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void widok_grupa_eject(TObject* sender);
    void widok_mini_przycisk_click(TObject* sender);
    void widok_grupa_hide(TObject* sender);

private:
    template<class T>
    T* Part(const std::string& name) const;
    TiEffectButtonAbstract* ChannelButton(int channel) const;
    void CreateSwatches();
    void CreateMakerControls();
    TiFarbaFirma* PressedMaker() const;
    void ShowMakerTabs(int channel, bool keepMaker);
    void ShowMakerColours(const TiFarbaFirma& maker, int channel);
    void ShowTableColours(int channel);
    void LayPalette(int tableHeight);
    void ReadCompositions();
    void WriteUserCompositions() const;
    void SelectComposition(int n);
    void PressCompositionButton(int n);
    void EnableUserSlot(int n);
    void PaintPreviews();
    void ApplyColours();
    // A maker's tab that was pressed stays pressed only when keepMaker.
    void RefreshPalette(bool keepMaker = false);
    void SetChannelColour(int channel, TColor colour);

    TiForma& window_;
    TiFormaKatalog& katalog_;
    TiFormaHints& hints_;
    TiColourSet current_;
    int selected_ = 1;
    std::array<TiColourSet, cCompositions> compositions_;
    std::array<bool, cCompositions> saved_{};
    TiColourTable table_;
    TiFarbyFirmy makers_;
};
