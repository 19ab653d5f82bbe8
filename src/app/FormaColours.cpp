/*
 * Colours the exterior of a house design. The channel buttons pick a surface, and the palette
 * offers colours for it from a paint maker's card or from a table of suggested colours. A picked
 * colour goes into the current set, which the channel swatches and the views in cColourViews show.
 * Numbered colour sets hold the design's own colours (set 1), the sets read from content, and user
 * slots kept in the registry. PrepareColours must run first: it reads the table and the makers and
 * creates the swatch and maker controls, which later refreshes find by name, and it ends by
 * selecting set 1.
 */
#include "app/FormaColours.h"

#include "app/FormaHints.h"
#include "app/FormaKatalog.h"
#include "app/HandlerList.h"
#include "app/Projekty.h"
#include "app/iChromesOld.h"
#include "core/ProblemReports.h"
#include "imaging/iBitmapsOld.h"
#include "pages/SoundLinks.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/Registry.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <algorithm>
#include <exception>

namespace {

// Key under which user colour sets are read read-only, and written with the key created if absent.
const char* const cRegistryKey = "\\Software\\Vexo\\Brindle\\Korvel";

// The channel buttons' and swatches' names end in these, in channel order.
const std::array<const char*, cExteriorChannels> cChannelSuffixes = {
    "blacha", "cokol", "dach", "drewno", "komin", "opaski", "posadzka", "sciany", "stolarka"};

// The views that show the current colours.
const std::array<const char*, 4> cColourViews = {"widok_chrome", "widok_mini_chrome", "widok_mini3_chrome",
                                                 "obrot_chrome"};

// The swatch buttons' state colours: blue frame, hovered and pressed.
constexpr TColor cSwatchNormal = 16711680;
constexpr TColor cSwatchHovered = 10856874;
constexpr TColor cSwatchPressed = 1379780;
// Fill of a place that holds no colour, and of every swatch until a palette fills it.
constexpr TColor cSwatchEmpty = 15331055;
// Distance between neighbouring swatches. It is one less than the 18-pixel button, so adjacent
// frames overlap by a pixel.
constexpr int cSwatchPitch = 17;

// Swatch buttons and their colour images are found again by these names, numbered by place from 1.
std::string SwatchName(int place)
{
    return "paleta_przycisk_" + std::to_string(place);
}

std::string SwatchColourName(int place)
{
    return "paleta_przycisk_kolor_" + std::to_string(place);
}

std::string Numbered(const char* prefix, int n)
{
    return prefix + std::to_string(n);
}

// A set with every channel white. The current set and every composition start as this until they
// are read, opened or saved.
TiColourSet WhiteSet()
{
    TiColourSet set;
    set.fill(clWhite);
    return set;
}

} // namespace

TiFormaColours::TiFormaColours(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints)
    : window_(window), katalog_(katalog), hints_(hints), current_(WhiteSet())
{
    compositions_.fill(WhiteSet());
}

TiFormaColours::~TiFormaColours() = default;

// Binds each event name to its member handler. Of these, only kanal_down takes the mouse button,
// shift state and position.
void TiFormaColours::AddHandlers(TiHandlerList& handlers)
{
    using C = TiFormaColours;
    handlers.Add("widok_kanal_click", &C::widok_kanal_click);
    handlers.Add("widok_kanal_change", &C::widok_kanal_change);
    handlers.Add("paleta_przycisk_click", &C::paleta_przycisk_click);
    handlers.Add("paleta_close_click", &C::paleta_close_click);
    handlers.Add("paleta_button_click", &C::paleta_button_click);
    handlers.Add("kompozycja_przycisk_down", &C::kompozycja_przycisk_down);
    handlers.Add("kompozycja_zapisz_click", &C::kompozycja_zapisz_click);
    handlers.Add("kanal_down", &C::kanal_down);
    handlers.Add("widok_grupa_eject", &C::widok_grupa_eject);
    handlers.Add("widok_mini_przycisk_click", &C::widok_mini_przycisk_click);
    handlers.Add("widok_grupa_hide", &C::widok_grupa_hide);
}

template<class T>
T* TiFormaColours::Part(const std::string& name) const
{
    // Looks a window part up by name and type. Callers here treat a null result as an absent part
    // and skip that step.
    return NamedPart<T>(window_, name);
}

TiEffectButtonAbstract* TiFormaColours::ChannelButton(int channel) const
{
    // Maps a channel index to its button through cChannelSuffixes, so the index must lie in
    // 0..cExteriorChannels-1.
    return Part<TiEffectButtonAbstract>(std::string("widok_kanal_") + cChannelSuffixes[size_t(channel)]);
}

int TiFormaColours::SelectedChannel() const
{
    // The first pressed channel button wins. The result is -1 when none is pressed, which
    // RefreshPalette takes as hiding the palette.
    for (int channel = 0; channel < cExteriorChannels; ++channel) {
        if (auto* button = ChannelButton(channel); button && button->Pressed())
            return channel;
    }
    return -1;
}

// --- Preparation ------------------------------------------------------------------

void TiFormaColours::PrepareColours()
{
    TiPages* pages = window_.MainPages();
    // Without the main pages, ReadColourTable gets empty text and makers_ is not read.
    table_ = ReadColourTable(pages ? ReadContentFile(*pages->Loader(), "i\\projekty\\paleta.i").value_or("") : "",
                             cExteriorChannels);
    CreateSwatches();
    if (pages)
        makers_ = ReadPaintMakers(*pages->Loader());
    CreateMakerControls();
    // Comes last because SelectComposition(1) at its end refreshes the palette through the
    // swatches and maker controls created above.
    ReadCompositions();
    // Hidden once set up; RefreshPalette shows it again when a channel button is pressed.
    if (auto* group = Part<TControl>("paleta_grupa"))
        group->Hide();
}

// The 35 swatch buttons of the palette, in rows of seven, each with its
// colour one pixel inside.
void TiFormaColours::CreateSwatches()
{
    auto* group = Part<TiEffectGroup>("paleta_tablica_grupa");
    TiPlayableSound* press = Part<TiPlayableSound>("button_press");
    if (!group || !group->Parent())
        return;
    for (int place = 1; place <= cTablePlaces; ++place) {
        // Place 9 is column (9-1)%7 = 1 and row (9-1)/7 = 1. It therefore sits 7+17 = 24 pixels
        // right of and 21+17 = 38 pixels below the group's corner.
        const int left = group->Left() + 7 + (place - 1) % 7 * cSwatchPitch;
        const int top = group->Top() + 21 + (place - 1) / 7 * cSwatchPitch;
        auto* button = new TiEffectButtonColor(&window_);
        button->SetName(SwatchName(place));
        button->SetBounds(left, top, 18, 18);
        // Parented beside the group and made a member of it, so it moves and shows with the group.
        button->SetParent(group->Parent());
        button->SetGroup(group);
        // The tag is the place, which paleta_przycisk_click reads to find the colour.
        button->SetTag(place);
        button->SetStyle(TiEffectButtonStyle::ebsRadioButton);
        button->PressCategory = "paleta_kolory";
        button->Effect()->Bitmap()->SetFileName("i\\layout\\projekt\\paleta\\przycisk.png");
        button->Effect()->Bitmap()->SetStyle(TiEffectBitmapStyle::ebs8BitsWatermark);
        button->SetColor(cSwatchNormal);
        button->SetColorHovered(cSwatchHovered);
        button->SetColorPressed(cSwatchPressed);
        button->SetColorPressedHovered(cSwatchPressed);
        button->SetSoundPress(press);
        // The colour is chosen on mouse down, not on release.
        button->OnMouseDown = TMouseEvent([this](TObject* sender, TMouseButton, TShiftState, int, int) {
            paleta_przycisk_click(sender);
        });
        auto* colour = new TiEffectImage(&window_);
        colour->SetName(SwatchColourName(place));
        // The colour image lies one pixel inside the 18-pixel button frame.
        colour->SetBounds(left + 1, top + 1, 16, 16);
        colour->SetParent(group->Parent());
        colour->SetGroup(group);
        colour->SetEnabled(false);
        colour->Effect()->SetFillBackground(true);
        colour->Effect()->SetFillColor(cSwatchEmpty);
    }
}

// Each maker's tab button (hidden until the palette shows a surface it
// offers) and its logo under the maker's colours.
void TiFormaColours::CreateMakerControls()
{
    auto* group = Part<TiEffectGroup>("paleta_grupa");
    auto* farby = Part<TiEffectGroup>("farby_grupa");
    auto* tab = Part<TControl>("paleta_button_tablica");
    auto* frame = Part<TControl>("farby_logo_button");
    TiPlayableSound* enter = Part<TiPlayableSound>("button_enter");
    TiPlayableSound* press = Part<TiPlayableSound>("button_press");
    if (!group || !farby || !tab || !frame || !group->Parent())
        return;
    for (size_t index = 0; index < makers_.size(); ++index) {
        TiFarbaFirma& maker = *makers_[index];
        auto* button = new TiEffectButton(&window_);
        // Tab names and tags carry the maker's index in makers_. Button and logo are stored back
        // on the maker, and ShowMakerTabs and ShowMakerColours reach them there, not by name.
        button->SetName("paleta_farby_" + std::to_string(index));
        button->SetParent(group->Parent());
        button->SetGroup(group);
        button->SetTag(int(index));
        button->SetStyle(TiEffectButtonStyle::ebsRadioButton);
        button->PressCategory = "paleta_button";
        button->SetPictureName(TiEffectButtonState::esNormal, maker.File("button_0.png"));
        button->SetPictureName(TiEffectButtonState::esPressed, maker.File("button_1.png"));
        button->SetPictureName(TiEffectButtonState::esPressedHovered, maker.File("button_1.png"));
        button->SetPictureName(TiEffectButtonState::esHovered, maker.File("button_2.png"));
        button->SetAutoWidth(true);
        button->SetAutoHeight(true);
        // Starts at the table tab's place; ShowMakerTabs lays the tabs out again for each surface.
        button->SetBounds(tab->Left(), tab->Top(), 36, 16);
        button->SetSoundEnter(enter);
        button->SetSoundPress(press);
        button->SetVisible(false);
        button->OnMouseDown = TMouseEvent([this](TObject* sender, TMouseButton, TShiftState, int, int) {
            paleta_button_click(sender);
        });
        maker.Button = button;
        auto* logo = new TiEffectImage(&window_);
        logo->SetName("paleta_farby_logo_" + std::to_string(index));
        logo->SetParent(group->Parent());
        logo->SetGroup(farby);
        logo->SetEnabled(false);
        // The logo lies one pixel inside the frame button.
        logo->SetBounds(frame->Left() + 1, frame->Top() + 1, 118, 40);
        logo->Effect()->Bitmap()->SetFileName(maker.File("logo_k.png"));
        logo->Effect()->Mask()->SetFileName(maker.File("logo_m.png"));
        logo->SetVisible(false);
        maker.Logo = logo;
    }
}

// Set 1 white until a design opens; 2..10 from the title; 11..14 from the
// registry, each enabling its slot.
void TiFormaColours::ReadCompositions()
{
    if (TiPages* pages = window_.MainPages()) {
        const auto sets = ReadColourLines(ReadContentFile(*pages->Loader(), "i\\projekty\\kompozycje.i").value_or(""),
                                          9, cExteriorChannels);
        // The k-th line read goes to index k+1, which is set k+2. Set 1 (index 0) is left for the
        // design.
        for (size_t k = 0; k < sets.size(); ++k)
            std::copy(sets[k].begin(), sets[k].end(), compositions_[k + 1].begin());
    }
    try {
        TRegistry registry;
        if (registry.OpenKeyReadOnly(cRegistryKey)) {
            // Registry values are numbered from 1, and value n goes to set
            // cFirstUserComposition+n-1, so Kompozycja_1 fills the first user slot. A missing or
            // empty value leaves its slot white and unsaved.
            for (int n = 1; n <= cCompositions - cFirstUserComposition + 1; ++n) {
                const std::string name = Numbered("Kompozycja_", n);
                if (!registry.ValueExists(name))
                    continue;
                const auto sets = ReadColourLines(registry.ReadString(name), 1, cExteriorChannels);
                if (sets.empty() || sets[0].empty())
                    continue;
                TiColourSet& set = compositions_[size_t(cFirstUserComposition - 2 + n)];
                std::copy(sets[0].begin(), sets[0].end(), set.begin());
                saved_[size_t(cFirstUserComposition - 2 + n)] = true;
            }
        }
    } catch (const std::exception& error) {
        // A value of another type is as good as none.
        ReportError(error);
    }
    // An unsaved user slot shows no preview and its button cannot be pressed.
    for (int n = cFirstUserComposition; n <= cCompositions; ++n) {
        if (auto* button = Part<TControl>(Numbered("kompozycja_przycisk_", n)))
            button->SetEnabled(CompositionSaved(n));
        if (auto* preview = Part<TControl>(Numbered("kompozycja_chrome_", n)))
            preview->SetVisible(CompositionSaved(n));
    }
    SelectComposition(1);
}

// --- Opening a design ---------------------------------------------------------------

void TiFormaColours::OpenDesignColours(const TiProjekt& projekt)
{
    // The design's colours become set 1. The current set follows only while set 1 is selected, so
    // an edited or other chosen set is kept.
    std::copy(projekt.Kolory.begin(), projekt.Kolory.end(), compositions_[0].begin());
    if (selected_ == 1) {
        current_ = compositions_[0];
        PressCompositionButton(1);
    }
    // Repaints previews, views and palette even when the current set is unchanged, because set 1's
    // preview did change.
    PaintPreviews();
    ApplyColours();
    RefreshPalette();
    TiPages* pages = window_.MainPages();
    const std::pair<const char*, const char*> views[] = {{"widok_chrome", "widok_"}, {"widok_mini_chrome", "mini_"}};
    for (const auto& [name, prefix] : views) {
        auto* chrome = Part<TiChromeOld>(name);
        if (!chrome || !pages)
            continue;
        // Each view is reloaded from the design's folder with two frames. The large view starts on
        // frame 1 and the small one on frame 2.
        chrome->Unload();
        chrome->SetExternal(nullptr, nullptr);
        chrome->SetFlipHorizontal(false);
        chrome->SetBitmapFileName(projekt.Folder() + prefix + "k#.jpg");
        chrome->SetChannelFileName(projekt.Folder() + prefix + "m#.jpg");
        chrome->SetFrameCount(2);
        chrome->SetFrame(name == std::string("widok_chrome") ? 1 : 2);
        chrome->Load(pages->Loader());
    }
    // The small view shows the back.
    if (auto* caption = Part<TiEffectSlideShow>("widok_mini_podpis"))
        caption->SetFileActive(1);
    // The view takes the mouse once its group is on screen.
    if (auto* chrome = Part<TiChromeOld>("widok_chrome")) {
        auto* group = Part<TiEffectGroup>("widok_grupa");
        // While the group is hidden or still moving, the view stays disabled. widok_grupa_eject
        // enables it and widok_grupa_hide disables it again.
        chrome->SetEnabled(group && group->Visible() && !group->Transition()->Running());
    }
}

void TiFormaColours::widok_grupa_eject(TObject*)
{
    if (auto* chrome = Part<TControl>("widok_chrome"))
        chrome->SetEnabled(true);
}

// The small view shows the other side: front and back swap.
void TiFormaColours::widok_mini_przycisk_click(TObject*)
{
    auto* mini = Part<TiChromeOld>("widok_mini_chrome");
    auto* view = Part<TiChromeOld>("widok_chrome");
    if (!mini || !view)
        return;
    // Frames are 1 and 2, so 3 - frame toggles between them, and the large view gets the other
    // one. For example, the small view goes from 2 to 1 and the large view becomes 2.
    mini->SetFrame(3 - mini->Frame());
    view->SetFrame(3 - mini->Frame());
    if (auto* caption = Part<TiEffectSlideShow>("widok_mini_podpis"))
        caption->SetFileActive(uint16_t(mini->Frame() - 1));
}

void TiFormaColours::widok_grupa_hide(TObject*)
{
    if (auto* chrome = Part<TControl>("widok_chrome"))
        chrome->SetEnabled(false);
}

std::vector<TColor> TiFormaColours::ThumbnailColoursFor(const TiProjekt& projekt) const
{
    // With set 1 selected, the thumbnail shows the given design's own colours. Otherwise it shows
    // the current set, whether edited or chosen.
    if (selected_ == 1)
        return std::vector<TColor>(projekt.Kolory.begin(), projekt.Kolory.end());
    return std::vector<TColor>(current_.begin(), current_.end());
}

void TiFormaColours::ColourViewModeChanged(int mode)
{
    // Modes 0 and 1 keep the channel choice. Any other mode releases every channel button, and the
    // refresh then hides the palette.
    if (mode == 0 || mode == 1)
        return;
    for (int channel = 0; channel < cExteriorChannels; ++channel) {
        if (auto* button = ChannelButton(channel))
            button->SetPressed(false);
    }
    RefreshPalette();
}

// --- Applying colours ---------------------------------------------------------------

void TiFormaColours::ApplyColours()
{
    // The small swatch beside each channel button and every view in cColourViews take the current
    // set.
    const std::vector<TColor> colours(current_.begin(), current_.end());
    for (int channel = 0; channel < cExteriorChannels; ++channel) {
        if (auto* swatch = Part<TiEffectImage>(std::string("widok_kolor_") + cChannelSuffixes[size_t(channel)]))
            swatch->Effect()->SetFillColor(current_[size_t(channel)]);
    }
    for (const char* name : cColourViews) {
        if (auto* chrome = Part<TiChromeOld>(name))
            chrome->SetChannelColors(colours);
    }
}

void TiFormaColours::PaintPreviews()
{
    for (int n = 1; n <= cCompositions; ++n) {
        if (auto* preview = Part<TiChromeOld>(Numbered("kompozycja_chrome_", n))) {
            const TiColourSet& set = compositions_[size_t(n - 1)];
            preview->SetChannelColors(std::vector<TColor>(set.begin(), set.end()));
        }
    }
}

void TiFormaColours::SetChannelColour(int channel, TColor colour)
{
    current_[size_t(channel)] = colour;
    // Any single edit deselects the set: selected_ becomes -1 and no composition button stays
    // pressed, which KeepEditedColours relies on.
    selected_ = -1;
    for (int n = 1; n <= cCompositions; ++n) {
        if (auto* button = Part<TiEffectButtonAbstract>(Numbered("kompozycja_przycisk_", n)))
            button->SetPressed(false);
    }
    ApplyColours();
}

// --- The palette --------------------------------------------------------------------

// The palette of the first chosen surface: the tabs of the makers that
// offer colours for it, then the table's tab; under them the maker's card
// or the table of suggested colours.
void TiFormaColours::RefreshPalette(bool keepMaker)
{
    auto* palette = Part<TControl>("paleta_grupa");
    const int channel = SelectedChannel();
    // With no chosen channel the palette hides and nothing else is refreshed. The hint topic is
    // turned on only when the palette goes from hidden to shown.
    if (channel < 0) {
        if (palette)
            palette->Hide();
        return;
    }
    if (palette && !palette->Visible()) {
        palette->Show();
        hints_.TopicOn("projekt_kolor");
    }
    ShowMakerTabs(channel, keepMaker);
    auto* table = Part<TiEffectButtonAbstract>("paleta_button_tablica");
    TiFarbaFirma* maker = PressedMaker();
    // A pressed table tab wins over a pressed maker tab.
    if (maker && !(table && table->Pressed()))
        ShowMakerColours(*maker, channel);
    else
        ShowTableColours(channel);
}

TiFarbaFirma* TiFormaColours::PressedMaker() const
{
    for (const auto& maker : makers_) {
        // Only a visible tab counts, so a maker hidden for the current surface is never the
        // pressed one.
        if (maker->Button && maker->Button->Visible() && maker->Button->Pressed())
            return maker.get();
    }
    return nullptr;
}

// The makers' tabs from the mover's left edge, the table's tab after them.
// A maker that does not offer the surface has no tab; with no tab pressed
// the first maker's is.
void TiFormaColours::ShowMakerTabs(int channel, bool keepMaker)
{
    auto* mover = Part<TControl>("paleta_mover");
    auto* table = Part<TiEffectButtonAbstract>("paleta_button_tablica");
    if (!mover || !table)
        return;
    // Keeping the maker keeps its tab pressed only while it offers this surface. Without
    // keepMaker, every maker tab is released.
    TiFarbaFirma* kept = keepMaker ? PressedMaker() : nullptr;
    int x = mover->Left();
    TiFarbaFirma* first = nullptr;
    for (const auto& maker : makers_) {
        TiEffectButtonAbstract* button = maker->Button;
        if (!button)
            continue;
        const bool offers = maker->Kanaly[size_t(channel)];
        button->SetVisible(offers);
        button->SetPressed(offers && maker.get() == kept);
        if (!offers)
            continue;
        button->SetBounds(x, table->Top(), button->Width(), button->Height());
        // Tabs are packed left to right, two pixels apart. For example, two 36-wide tabs from x
        // 100 put the table tab at 176.
        x += button->Width() + 2;
        if (!first)
            first = maker.get();
    }
    table->SetBounds(x, table->Top(), table->Width(), table->Height());
    // Afterwards one tab is pressed: a pressed table tab stays so, otherwise the first offering
    // maker's tab, or the table tab when no maker offers the surface.
    if (!table->Pressed() && !PressedMaker()) {
        if (first)
            first->Button->SetPressed(true);
        else
            table->SetPressed(true);
    }
}

void TiFormaColours::ShowMakerColours(const TiFarbaFirma& maker, int channel)
{
    auto* farby = Part<TiEffectGroup>("farby_grupa");
    auto* tableGroup = Part<TControl>("paleta_tablica_grupa");
    auto* name = Part<TiEffectText>("farby_nazwa");
    if (!farby || !tableGroup)
        return;
    if (name)
        name->SetText("");
    // A card shows at most cTablePlaces colours, and places past its count are hidden.
    const int count = std::min(int(maker.Kolory.size()), cTablePlaces);
    for (int place = 1; place <= cTablePlaces; ++place) {
        auto* button = Part<TiEffectButtonAbstract>(SwatchName(place));
        auto* colour = Part<TiEffectImage>(SwatchColourName(place));
        if (!button || !colour)
            continue;
        const bool used = place <= count;
        button->SetVisible(used);
        colour->SetVisible(used);
        if (!used)
            continue;
        const TiFarbaKolor& kolor = maker.Kolory[size_t(place - 1)];
        button->SetEnabled(true);
        // The swatch matching the surface's current colour is pressed and its name shown. With no
        // match the name stays empty.
        button->SetPressed(kolor.Kolor == current_[size_t(channel)]);
        colour->Effect()->SetFillColor(kolor.Kolor);
        if (button->Pressed() && name)
            name->SetText(kolor.Nazwa);
    }
    for (const auto& other : makers_) {
        if (other->Logo)
            other->Logo->SetVisible(other.get() == &maker);
    }
    // The card's name and logo lie under its last row of colours.
    const int top = (std::max(count, 1) - 1) / 7 * cSwatchPitch + tableGroup->Top() + 38;
    // The group moves its members (name, frame, logos) with it.
    farby->SetBounds(farby->Left(), top, farby->Width(), farby->Height());
    farby->Show();
    // The palette reaches 11 pixels below the card. For example, 12 colours make 2 rows, so the
    // card starts (12-1)/7*17+38 = 55 below the table's top.
    LayPalette(farby->Top() + farby->Height() - tableGroup->Top() + 11);
}

void TiFormaColours::ShowTableColours(int channel)
{
    if (auto* farby = Part<TControl>("farby_grupa"))
        farby->Hide();
    const auto& places = table_[size_t(channel)];
    for (int place = 1; place <= cTablePlaces; ++place) {
        auto* button = Part<TiEffectButtonAbstract>(SwatchName(place));
        auto* colour = Part<TiEffectImage>(SwatchColourName(place));
        if (!button || !colour)
            continue;
        const TColor value = places[size_t(place - 1)];
        // Every table place is shown. An empty place (cNoColour) is disabled and shows the empty
        // fill.
        const bool filled = value != cNoColour;
        button->SetVisible(true);
        colour->SetVisible(true);
        button->SetEnabled(filled);
        button->SetPressed(filled && value == current_[size_t(channel)]);
        colour->Effect()->SetFillColor(filled ? value : cSwatchEmpty);
    }
    // The table always takes the fixed height 122, whereas a card's height depends on its colour
    // count.
    LayPalette(122);
}

// The table group, the panel with its bottom piece under it, and the
// palette all take the height of what the palette shows.
void TiFormaColours::LayPalette(int tableHeight)
{
    auto* tableGroup = Part<TControl>("paleta_tablica_grupa");
    auto* panel = Part<TControl>("paleta_panel_tablica");
    auto* bottom = Part<TControl>("paleta_panel_tablica_bottom");
    auto* palette = Part<TControl>("paleta_grupa");
    if (!tableGroup || !panel || !bottom || !palette)
        return;
    tableGroup->SetBounds(tableGroup->Left(), tableGroup->Top(), tableGroup->Width(), tableHeight);
    // The panel ends where the bottom piece begins, so the two together fill the height, and the
    // bottom keeps its own height.
    panel->SetBounds(panel->Left(), panel->Top(), panel->Width(), tableHeight - bottom->Height());
    bottom->SetBounds(bottom->Left(), panel->Top() + panel->Height(), bottom->Width(), bottom->Height());
    palette->SetBounds(palette->Left(), palette->Top(), palette->Width(), tableHeight);
}

void TiFormaColours::paleta_button_click(TObject* sender)
{
    hints_.MarkSeen("pomoc_projekt_kolor");
    auto* table = Part<TiEffectButtonAbstract>("paleta_button_tablica");
    // The table tab and the maker tabs exclude each other: pressing one side releases the other,
    // and the refresh keeps the pressed maker.
    if (sender == table) {
        for (const auto& maker : makers_) {
            if (maker->Button)
                maker->Button->SetPressed(false);
        }
    } else if (table) {
        table->SetPressed(false);
    }
    RefreshPalette(true);
}

void TiFormaColours::widok_kanal_click(TObject* sender)
{
    hints_.MarkSeen("pomoc_projekt_kanaly");
    for (int channel = 0; channel < cExteriorChannels; ++channel) {
        auto* button = ChannelButton(channel);
        // Channel buttons act as a radio group by hand. All but the sender are released, and the
        // sender keeps the state it set itself.
        if (button && button != sender)
            button->SetPressed(false);
    }
    RefreshPalette();
}

void TiFormaColours::widok_kanal_change(TObject* sender)
{
    auto* chrome = dynamic_cast<TiChromeOld*>(sender);
    // A channel picked in the view outside 0..cExteriorChannels-1 is ignored. A valid pick presses
    // its button and takes the button's click path.
    if (!chrome || chrome->SelectChannel() < 0 || chrome->SelectChannel() >= cExteriorChannels)
        return;
    auto* button = ChannelButton(chrome->SelectChannel());
    if (!button)
        return;
    button->SetPressed(true);
    widok_kanal_click(button);
    hints_.MarkSeen("pomoc_projekt_kanaly");
}

void TiFormaColours::paleta_przycisk_click(TObject* sender)
{
    auto* button = dynamic_cast<TComponent*>(sender);
    const int channel = SelectedChannel();
    // The swatch's tag is its place, which must be 1..cTablePlaces, and a channel must be chosen.
    if (!button || channel < 0 || button->Tag() < 1 || button->Tag() > cTablePlaces)
        return;
    auto* table = Part<TiEffectButtonAbstract>("paleta_button_tablica");
    const TiFarbaFirma* maker = table && table->Pressed() ? nullptr : PressedMaker();
    if (maker) {
        // A place past the card's colours is ignored, as is an empty table place below.
        if (button->Tag() > int(maker->Kolory.size()))
            return;
        const TiFarbaKolor& kolor = maker->Kolory[size_t(button->Tag() - 1)];
        SetChannelColour(channel, kolor.Kolor);
        if (auto* name = Part<TiEffectText>("farby_nazwa"))
            name->SetText(kolor.Nazwa);
        return;
    }
    const TColor value = table_[size_t(channel)][size_t(button->Tag() - 1)];
    if (value == cNoColour)
        return;
    SetChannelColour(channel, value);
}

void TiFormaColours::paleta_close_click(TObject*)
{
    for (int channel = 0; channel < cExteriorChannels; ++channel) {
        if (auto* button = ChannelButton(channel))
            button->SetPressed(false);
    }
    RefreshPalette();
}

// --- Colour sets ----------------------------------------------------------------------

void TiFormaColours::PressCompositionButton(int n)
{
    // Only button n stays pressed; an n outside 1..cCompositions releases them all.
    for (int k = 1; k <= cCompositions; ++k) {
        if (auto* button = Part<TiEffectButtonAbstract>(Numbered("kompozycja_przycisk_", k)))
            button->SetPressed(k == n);
    }
}

void TiFormaColours::SelectComposition(int n)
{
    selected_ = n;
    // n must be 1..cCompositions, since it indexes compositions_ at n-1 unchecked.
    current_ = compositions_[size_t(n - 1)];
    PressCompositionButton(n);
    PaintPreviews();
    ApplyColours();
    RefreshPalette();
}

void TiFormaColours::kompozycja_przycisk_down(TObject* sender)
{
    auto* button = dynamic_cast<TComponent*>(sender);
    if (!button)
        return;
    const std::string& name = button->Name();
    // The set number is the name's digits after its last underscore, so kompozycja_przycisk_12
    // gives 12. A suffix that is not a number gives 0, which is rejected below.
    const int n = std::atoi(name.substr(name.rfind('_') + 1).c_str());
    if (n < 1 || n > cCompositions || (n >= cFirstUserComposition && !CompositionSaved(n)))
        return;
    hints_.TopicOff("projekt_kolor");
    hints_.MarkSeen("pomoc_projekt_karnacje");
    SelectComposition(n);
}

void TiFormaColours::EnableUserSlot(int n)
{
    saved_[size_t(n - 1)] = true;
    if (auto* button = Part<TControl>(Numbered("kompozycja_przycisk_", n)))
        button->SetEnabled(true);
    if (auto* preview = Part<TControl>(Numbered("kompozycja_chrome_", n)))
        preview->Show();
}

void TiFormaColours::kompozycja_zapisz_click(TObject* sender)
{
    auto* button = dynamic_cast<TComponent*>(sender);
    if (!button || button->Tag() < cFirstUserComposition || button->Tag() > cCompositions)
        return;
    // The slot comes from the save button's tag, and the steps run in order: store the current
    // set, make the slot selectable, select it (repainting previews), then write the registry.
    const int slot = button->Tag();
    hints_.TopicOff("projekt_kolor");
    hints_.MarkSeen("pomoc_projekt_karnacje_zapisz");
    compositions_[size_t(slot - 1)] = current_;
    EnableUserSlot(slot);
    SelectComposition(slot);
    WriteUserCompositions();
}

// Every saved user slot to its registry value; each value is written whole.
void TiFormaColours::WriteUserCompositions() const
{
    try {
        TRegistry registry;
        // The key is created when missing. If it cannot be opened, nothing is written.
        if (!registry.OpenKey(cRegistryKey, true))
            return;
        for (int n = cFirstUserComposition; n <= cCompositions; ++n) {
            if (!CompositionSaved(n))
                continue;
            const TiColourSet& set = compositions_[size_t(n - 1)];
            // Value names are renumbered from 1, as ReadCompositions reads them: slot
            // cFirstUserComposition is written as Kompozycja_1.
            registry.WriteString(Numbered("Kompozycja_", n - cFirstUserComposition + 1),
                                 JoinColours(std::vector<TColor>(set.begin(), set.end())));
        }
    } catch (const std::exception& error) {
        // The colours stay on screen; only keeping them failed.
        ReportError(error);
    }
}

void TiFormaColours::KeepEditedColours()
{
    // Only edited colours (selected_ -1) are kept, and they go into the first unsaved user slot.
    // With every user slot saved, nothing is kept.
    if (selected_ != -1)
        return;
    for (int n = cFirstUserComposition; n <= cCompositions; ++n) {
        if (CompositionSaved(n))
            continue;
        compositions_[size_t(n - 1)] = current_;
        saved_[size_t(n - 1)] = true;
        WriteUserCompositions();
        return;
    }
}

// --- The large views ------------------------------------------------------------------

void TiFormaColours::kanal_down(TObject*, TMouseButton button, TShiftState shift, int, int)
{
    // Only the left button acts. Shift, Ctrl and Alt held together copy the view; any other press
    // just plays the press sound.
    if (button != TMouseButton::mbLeft)
        return;
    if (shift.Contains(TShiftStateFlag::ssShift) && shift.Contains(TShiftStateFlag::ssCtrl) &&
        shift.Contains(TShiftStateFlag::ssAlt))
        CopyViewToClipboard();
    else if (auto* sound = Part<TiPlayableSound>("button_press"))
        sound->Play();
}

void TiFormaColours::CopyViewToClipboard()
{
    if (!katalog_.CurrentProject())
        return;
    const int mode = katalog_.ViewMode();
    // Mode 0 copies widok_chrome, mode 1 obrot_chrome and mode 7 wnetrze_chrome. Other modes copy
    // nothing.
    const char* name = mode == 0 ? "widok_chrome" : mode == 1 ? "obrot_chrome" : mode == 7 ? "wnetrze_chrome" : nullptr;
    auto* chrome = name ? Part<TiChromeOld>(name) : nullptr;
    if (!chrome)
        return;
    TiBitmap24 picture;
    // The view is drawn plain into a bitmap that goes to the clipboard, and the press sound
    // confirms the copy.
    chrome->DrawPlain(picture);
    picture.CopyToClipboard();
    if (auto* sound = Part<TiPlayableSound>("button_press"))
        sound->Play();
}
