// The colours of a design page on the offscreen title, driven with the
// mouse: the view's surfaces hovered and chosen, a colour taken from the
// palette (the pixel under the surface takes exactly the bands' colour,
// the others stay), colour sets chosen, edited, saved and found again after
// a restart, the list's thumbnails in the chosen set, and the view copied to
// the clipboard.
#include "ShellFixtures.h"

#include "app/iChromesOld.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "platform/Registry.h"
#include "support/ScopedPlatformHooks.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace title_test;

namespace {

// The bands' formula at one picture pixel: each channel of the picture
// multiplied by the colours of the bands weighing there (0x00BBGGRR).
uint32_t Formula(const TiChromeOld& chrome, int x, int y, const std::vector<TColor>& colours)
{
    const TiBitmap24& picture = chrome.Picture();
    const TiBitmap8& map = chrome.ChannelMap();
    TiPixel24 s;
    picture.PixelAt(x, y, s);
    const int bands = map.Height() / picture.Height();
    uint32_t sum = 0;
    uint64_t weighted[3] = {0, 0, 0};
    for (int t = 0; t < bands; ++t) {
        const uint32_t m = map.PixelAt(x, y + t * picture.Height());
        const TColor c = t < int(colours.size()) ? colours[size_t(t)] : clWhite;
        sum += m;
        for (int k = 0; k < 3; ++k)
            weighted[k] += uint64_t(c >> (8 * k) & 0xFF) * m;
    }
    const uint8_t in[3] = {s.Red, s.Green, s.Blue};
    uint32_t result = 0;
    for (int k = 0; k < 3; ++k) {
        uint64_t d = in[k];
        if (sum > 0 && sum < 256)
            d = ((255 - sum) * in[k] + in[k] * weighted[k] / 256) / 256;
        else if (sum >= 256)
            d = in[k] * weighted[k] / (uint64_t(sum) * 256);
        result |= uint32_t(d) << (8 * k);
    }
    return result;
}

// A shown pixel as 0x00BBGGRR, like a Windows colour.
uint32_t Shown(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

class ColoursTest : public ShellTest {
protected:
    void OpenFirstDesign()
    {
        ClickTo("header_menu_projekty", {"spis_A1"}, 400);
        ClickTo("spis_projekt1_przycisk", {"projekt_1", "projekt_2"}, 400);
        chrome = Part<TiChromeOld>(*window, "widok_chrome");
    }
    // A picture pixel lying wholly on one surface (weight 255, its
    // neighbours too, so that JPEG noise does not matter), away from x0.
    TPoint PixelOf(int channel) const
    {
        const int h = chrome->Picture().Height();
        for (int y = 2; y < h - 2; y += 2)
            for (int x = 2; x < chrome->Picture().Width() - 2; x += 2) {
                bool whole = true;
                for (int dy = -2; dy <= 2 && whole; ++dy)
                    for (int dx = -2; dx <= 2 && whole; ++dx)
                        whole = chrome->ChannelMap().PixelAt(x + dx, y + dy + h * channel) > 250;
                if (whole)
                    return MakePoint(x, y);
            }
        return MakePoint(-1, -1);
    }
    std::vector<TColor> Current() const
    {
        return std::vector<TColor>(window->CurrentColours().begin(), window->CurrentColours().end());
    }
    void MouseAway()
    {
        MouseMove(pages, 790, 590);
        RunFor(700); // the highlight fades
    }

    TScopedRegistryFile registry;
    TiChromeOld* chrome = nullptr;
};

constexpr int cRoof = 2;
constexpr int cWalls = 7;

} // namespace

TEST_F(ColoursTest, SurfacesPaletteColourSetsThumbnailsAndClipboard)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "en", "budowa_start"));
    ASSERT_NO_FATAL_FAILURE(OpenFirstDesign());
    const TiProjekt& design = *window->Projekty().Projekty[0];

    // No surface chosen: no palette.
    EXPECT_FALSE(Part<TControl>(*window, "paleta_grupa")->Visible());
    EXPECT_FALSE(IsVisibleChain(Part<TControl>(*window, "paleta_przycisk_1")));
    // The front view, both frames read, in the design's own colours (set 1).
    ASSERT_EQ(chrome->FramesLoaded(), 2);
    ASSERT_EQ(chrome->ChannelCount(), 9);
    EXPECT_EQ(window->SelectedComposition(), 1);
    EXPECT_TRUE(Button("kompozycja_przycisk_1")->Pressed());
    EXPECT_EQ(chrome->ChannelColor(cRoof), TColor(design.Kolory[cRoof]));
    const TPoint roof = PixelOf(cRoof);
    const TPoint walls = PixelOf(cWalls);
    ASSERT_GE(roof.X, 0);
    ASSERT_GE(walls.X, 0);
    const int left = chrome->Left(), top = chrome->Top();
    QImage shown = Snapshot(pages);
    KeepSnapshot(shown, "colours_view");
    EXPECT_EQ(Shown(shown, left + roof.X, top + roof.Y), Formula(*chrome, roof.X, roof.Y, Current()));
    const uint32_t wallsBefore = Shown(shown, left + walls.X, top + walls.Y);

    // Hovering the roof highlights the roof and nothing else.
    MouseMove(pages, left + roof.X, top + roof.Y);
    EXPECT_EQ(chrome->HoveredChannel(), cRoof);
    // The page shows what the director rendered on its next frame.
    EXPECT_TRUE(RunUntil(
        [&] {
            shown = Snapshot(pages);
            return Shown(shown, left + roof.X, top + roof.Y) != Formula(*chrome, roof.X, roof.Y, Current());
        },
        kPatience));
    KeepSnapshot(shown, "colours_hover");
    EXPECT_EQ(Shown(shown, left + walls.X, top + walls.Y), wallsBefore);

    // A click on the roof chooses its button and opens the palette with the
    // roof's suggested colours.
    MouseClick(pages, left + roof.X, top + roof.Y);
    EXPECT_TRUE(Button("widok_kanal_dach")->Pressed());
    EXPECT_EQ(window->SelectedChannel(), cRoof);
    ASSERT_TRUE(Part<TControl>(*window, "paleta_grupa")->Visible());
    EXPECT_TRUE(Button("paleta_przycisk_35")->Enabled()); // the roof's table is full
    // A click where no surface lies (the sky) chooses nothing.
    MouseClick(pages, left + 4, top + 4);
    EXPECT_TRUE(Button("widok_kanal_dach")->Pressed());

    // The roof maker's card comes first; the table's tab shows the table.
    EXPECT_TRUE(window->Makers()[1]->Button->Pressed());
    Click("paleta_button_tablica");
    // The third swatch: the roof takes its exact colour, the walls stay.
    const TColor third = window->ColourTable()[cRoof][2];
    Click("paleta_przycisk_3");
    EXPECT_EQ(chrome->ChannelColor(cRoof), third);
    EXPECT_EQ(window->SelectedComposition(), -1);
    EXPECT_FALSE(Button("kompozycja_przycisk_1")->Pressed());
    EXPECT_TRUE(Button("paleta_przycisk_3")->Pressed());
    MouseAway();
    shown = Snapshot(pages);
    KeepSnapshot(shown, "colours_repainted");
    EXPECT_EQ(Shown(shown, left + roof.X, top + roof.Y), Formula(*chrome, roof.X, roof.Y, Current()));
    EXPECT_EQ(Shown(shown, left + walls.X, top + walls.Y), wallsBefore);
    EXPECT_EQ(Part<TiEffectImage>(*window, "widok_kolor_dach")->Effect()->FillColor(), third);

    // Another surface's button: the palette follows it; closing releases it.
    Click("widok_kanal_sciany");
    EXPECT_FALSE(Button("widok_kanal_dach")->Pressed());
    EXPECT_EQ(window->SelectedChannel(), cWalls);
    Click("paleta_button_close");
    EXPECT_EQ(window->SelectedChannel(), -1);
    EXPECT_FALSE(Part<TControl>(*window, "paleta_grupa")->Visible());

    // A set of the title's: every surface takes it.
    Click("kompozycja_przycisk_3");
    EXPECT_EQ(window->SelectedComposition(), 3);
    EXPECT_EQ(Current(), std::vector<TColor>(window->Composition(3).begin(), window->Composition(3).end()));
    EXPECT_EQ(chrome->ChannelColor(cWalls), window->Composition(3)[cWalls]);

    // Saved into the first user slot: enabled, chosen, kept in the registry.
    EXPECT_FALSE(Button("kompozycja_przycisk_11")->Enabled());
    Click("widok_kanal_dach");
    Click("paleta_przycisk_5");
    const std::vector<TColor> edited = Current();
    Click("kompozycja_zapisz_11");
    EXPECT_TRUE(Button("kompozycja_przycisk_11")->Enabled());
    EXPECT_TRUE(Button("kompozycja_przycisk_11")->Pressed());
    EXPECT_EQ(window->SelectedComposition(), 11);
    {
        TRegistry settings;
        ASSERT_TRUE(settings.OpenKeyReadOnly("\\Software\\Vexo\\Brindle\\Korvel"));
        EXPECT_EQ(settings.ReadString("Kompozycja_1"), JoinColours(edited));
    }

    // The clipboard: Shift, Ctrl and Alt held while clicking the view.
    MouseAway();
    QGuiApplication::clipboard()->clear();
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    MousePress(pages, left + roof.X, top + roof.Y, Qt::LeftButton, all);
    MouseRelease(pages, left + roof.X, top + roof.Y, Qt::LeftButton, all);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(chrome->Width(), chrome->Height()));
    EXPECT_EQ(Shown(copied, roof.X, roof.Y), Formula(*chrome, roof.X, roof.Y, edited));
    EXPECT_EQ(Shown(copied, walls.X, walls.Y), Formula(*chrome, walls.X, walls.Y, edited));

    // The small view shows the back; a click on it swaps the two sides.
    auto* mini = Part<TiChromeOld>(*window, "widok_mini_chrome");
    ASSERT_EQ(mini->FramesLoaded(), 2);
    EXPECT_EQ(mini->Frame(), 2);
    EXPECT_EQ(chrome->Frame(), 1);
    EXPECT_EQ(mini->ChannelColor(cRoof), edited[cRoof]);
    Click("widok_mini_przycisk");
    EXPECT_EQ(mini->Frame(), 1);
    EXPECT_EQ(chrome->Frame(), 2);
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "widok_mini_podpis")->FileActive(), 0);
    RunFor(300);
    KeepSnapshot(Snapshot(pages), "colours_back");
    Click("widok_mini_przycisk");
    EXPECT_EQ(chrome->Frame(), 1);
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "widok_mini_podpis")->FileActive(), 1);

    // The list's thumbnails show the chosen set, not each design's own.
    ClickTo("menu_spis", {"spis_A1", "spis_A2"}, 400);
    auto* thumbnail = Part<TiChromeOld>(*window, "spis_projekt2_chrome");
    EXPECT_EQ(thumbnail->ChannelColor(cRoof), edited[cRoof]);

    // Edited by hand and not saved: kept in the next free slot on closing.
    ASSERT_NO_FATAL_FAILURE(OpenFirstDesign());
    Click("widok_kanal_sciany");
    Click("paleta_przycisk_2");
    const std::vector<TColor> unsaved = Current();
    ASSERT_NO_FATAL_FAILURE(Restart("en"));
    EXPECT_TRUE(window->CompositionSaved(11));
    EXPECT_TRUE(window->CompositionSaved(12));
    EXPECT_FALSE(window->CompositionSaved(13));
    EXPECT_EQ(std::vector<TColor>(window->Composition(11).begin(), window->Composition(11).end()), edited);
    EXPECT_EQ(std::vector<TColor>(window->Composition(12).begin(), window->Composition(12).end()), unsaved);
    ASSERT_NO_FATAL_FAILURE(OpenFirstDesign());
    EXPECT_TRUE(Button("kompozycja_przycisk_12")->Enabled());
    Click("kompozycja_przycisk_12");
    EXPECT_EQ(chrome->ChannelColor(cWalls), unsaved[cWalls]);
}

TEST_F(ColoursTest, AMakersCardColoursOnlyTheSurfacesItOffers)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    ASSERT_NO_FATAL_FAILURE(OpenFirstDesign());
    ASSERT_EQ(window->Makers().size(), 3u);
    const auto shownTabs = [&] {
        std::vector<std::string> tabs;
        for (const auto& maker : window->Makers())
            if (maker->Button->Visible())
                tabs.push_back(maker->Folder + (maker->Button->Pressed() ? "*" : ""));
        return tabs;
    };
    const TiFarbaFirma& ardena = *window->Makers()[0];

    // The walls: only the facade paints' maker offers them; its card opens.
    Click("widok_kanal_sciany");
    EXPECT_EQ(shownTabs(), (std::vector<std::string>{"ardena*"}));
    EXPECT_FALSE(Button("paleta_button_tablica")->Pressed());
    EXPECT_TRUE(IsVisibleChain(Part<TControl>(*window, "farby_grupa")));
    EXPECT_TRUE(IsVisibleChain(ardena.Logo));
    const int count = int(ardena.Kolory.size());
    EXPECT_TRUE(Part<TControl>(*window, "paleta_przycisk_" + std::to_string(count))->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "paleta_przycisk_" + std::to_string(count + 1))->Visible());
    RunFor(300);
    KeepSnapshot(Snapshot(pages), "colours_maker");

    // A colour of the card goes to the walls, with its name; the rest stay.
    const std::vector<TColor> before = Current();
    Click("paleta_przycisk_4");
    EXPECT_EQ(chrome->ChannelColor(cWalls), ardena.Kolory[3].Kolor);
    EXPECT_EQ(Part<TiEffectText>(*window, "farby_nazwa")->Text(), ardena.Kolory[3].Nazwa);
    for (int channel = 0; channel < 9; ++channel) {
        if (channel != cWalls) {
            EXPECT_EQ(Current()[size_t(channel)], before[size_t(channel)]) << channel;
        }
    }

    // The roof: the roofing maker's card instead; the chimneys: both makers.
    Click("widok_kanal_dach");
    EXPECT_EQ(shownTabs(), (std::vector<std::string>{"tervo*"}));
    Click("widok_kanal_komin");
    EXPECT_EQ(shownTabs(), (std::vector<std::string>{"ardena*", "tervo"}));
    Click("paleta_farby_1");
    EXPECT_EQ(shownTabs(), (std::vector<std::string>{"ardena", "tervo*"}));
    Click("paleta_przycisk_2");
    EXPECT_EQ(chrome->ChannelColor(4), window->Makers()[1]->Kolory[1].Kolor);

    // The table's tab: the suggested colours again, no card.
    Click("paleta_button_tablica");
    EXPECT_EQ(shownTabs(), (std::vector<std::string>{"ardena", "tervo"}));
    EXPECT_FALSE(IsVisibleChain(Part<TControl>(*window, "farby_grupa")));
    EXPECT_TRUE(Part<TControl>(*window, "paleta_przycisk_35")->Visible());
    Click("paleta_przycisk_1");
    EXPECT_EQ(chrome->ChannelColor(4), window->ColourTable()[4][0]);
}
