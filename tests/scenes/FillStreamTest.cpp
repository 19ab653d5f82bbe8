// Galleries, fill items, panels, animations, picture items and buttons read
// from a window's text-form stream and written back unchanged.
#include "SceneFixtures.h"

#include "core/Streams.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "scenes/SceneClasses.h"
#include "scenes/iAnimations.h"
#include "scenes/iButtonColors.h"
#include "scenes/iButtonFills.h"
#include "scenes/iGalleries.h"
#include "scenes/iItemImages.h"
#include "scenes/iPanels.h"
#include "stream/StreamConversions.h"

namespace {

// The eleven child objects of kStream, in the stream's order; WriteAll writes them in this order,
// so the written text keeps the stream's layout.
const char* const kParts[] = {"iDirector", "scena",    "warstwa", "galeria", "pasek",  "tlo",
                              "ramka",     "animacja", "obrazy",  "dalej",   "kolor"};

// The parts refer to each other by component name (Director, Scene, Layer, Gallery, PressScene,
// ScrollLayer), and OnMouseClick and OnPress name TFillsWindow methods. The root is declared as
// TTimerHostForm but is read into a TFillsWindow. "kolor" sets ButtonEnabled = False, which the
// test expects to see as the disabled state with the mouse off.
const char* const kStream = "object forma: TTimerHostForm\n"
                            "  object iDirector: TiDirector\n"
                            "    FrameWidth = 64\n"
                            "    FrameHeight = 48\n"
                            "    FramePlay = False\n"
                            "  end\n"
                            "  object scena: TiScene\n"
                            "    Director = iDirector\n"
                            "  end\n"
                            "  object warstwa: TiLayer\n"
                            "    Scene = scena\n"
                            "  end\n"
                            "  object galeria: TiGallery\n"
                            "    Director = iDirector\n"
                            "  end\n"
                            "  object pasek: TiGalleryGraphic\n"
                            "    Gallery = galeria\n"
                            "    PrepareCache = True\n"
                            "    Graphic.FileMask = 'i\\scena\\przyciski_m.png'\n"
                            "    Graphic.FillStyle = idBlend\n"
                            "    Graphic.FillColor = clWhite\n"
                            "  end\n"
                            "  object tlo: TiItemFill\n"
                            "    Layer = warstwa\n"
                            "    ViewSizeX = 64.0\n"
                            "    ViewSizeY = 48.0\n"
                            "    Fill.Graphic.FileBitmap = 'i\\scena\\tlo.png'\n"
                            "    Fill.Graphic.FillStyle = idCopy\n"
                            "    Fill.TileY = 2\n"
                            "    MouseEnabled = True\n"
                            "    MouseCursor = 1113\n"
                            "    OnMouseClick = tlo_click\n"
                            "  end\n"
                            "  object ramka: TiItemPanel\n"
                            "    Layer = warstwa\n"
                            "    ViewPositionX = 4.0\n"
                            "    Fill.Graphic.FileBitmap = 'i\\scena\\panel.png'\n"
                            "    Fill.Graphic.FileMask = 'i\\scena\\panel_m.png'\n"
                            "    Fill.Graphic.FillStyle = idBlend\n"
                            "  end\n"
                            "  object animacja: TiAnimation\n"
                            "    Layer = warstwa\n"
                            "    Fill.Graphic.FileBitmap = 'i\\animacje\\dom.png'\n"
                            "    Fill.Graphic.FillStyle = idCopy\n"
                            "    FrameCount = 12\n"
                            "    FrameInterval = 250.0\n"
                            "    FramePlay = True\n"
                            "    FrameLoop = False\n"
                            "    FrameLoopJump = 3\n"
                            "  end\n"
                            "  object obrazy: TiItemImages\n"
                            "    Layer = warstwa\n"
                            "    Files.Strings = (\n"
                            "      'i\\scena\\a.png'\n"
                            "      ''\n"
                            "      'i\\scena\\b.png')\n"
                            "    FilesLoadAll = True\n"
                            "    FileActive = 2\n"
                            "    FlipHorz = True\n"
                            "  end\n"
                            "  object dalej: TiButtonFill\n"
                            "    Layer = warstwa\n"
                            "    ButtonStyle = ibRadio\n"
                            "    ButtonCategory = 'plan'\n"
                            "    ButtonInterval = 100\n"
                            "    PressScene = scena\n"
                            "    PressUrl = 'www.example.com'\n"
                            "    ScrollLayer = warstwa\n"
                            "    ScrollDirection = idLeft\n"
                            "    OnPress = dalej_press\n"
                            "    Fill.Gallery = pasek\n"
                            "    Fill.TileX = 3\n"
                            "    FillStates = [ibEnabled, ibEnabledHovered, ibPressed, ibDisabled]\n"
                            "  end\n"
                            "  object kolor: TiButtonColor\n"
                            "    Layer = warstwa\n"
                            "    ButtonEnabled = False\n"
                            "    Scroll = isDrag\n"
                            "    MouseOpaque = False\n"
                            "    KeyEnabled = True\n"
                            "    Fill.Graphic.FillStyle = idFill\n"
                            "    MouseHitGraphic = True\n"
                            "    ColorEnabled = clRed\n"
                            "    ColorEnabledHovered = 5020527\n"
                            "    ColorDisabled = clGray\n"
                            "    AlphaDisabled = 128\n"
                            "  end\n"
                            "end\n";

// A window whose handlers the stream names.
class TFillsWindow : public TTimerHostForm {
    HEARTH_CLASS(TFillsWindow, TTimerHostForm)
    TFillsWindow() = default;
    // Has the parameters of an item's mouse-click handler and counts its calls, so the test can
    // see that the stream bound "tlo_click" to this window.
    void tlo_click(TiItem*, TiMouseButton, TiMouseKeys, TiPointReal) { ++clicks; }
    // Counts presses in the same way, for the "OnPress = dalej_press" line.
    void dalej_press(TObject*) { ++presses; }
    int clicks = 0;
    int presses = 0;
};

// Declares no properties, only a handler table; a handler name in the stream, such as "tlo_click",
// is matched to a member function through this table.
const TClassInfo& TFillsWindow::StaticClassInfo()
{
    // The lambda runs once, when the static is first initialised, and hands the table to the class
    // info.
    static const TClassInfo info = [] {
        THandlerTable handlers;
        handlers.Add("tlo_click", &TFillsWindow::tlo_click);
        handlers.Add("dalej_press", &TFillsWindow::dalej_press);
        return TClassInfo::Make<TFillsWindow>("TFillsWindow", {}, std::move(handlers));
    }();
    return info;
}

template <class T>
T* Part(TComponent& window, const char* name)
{
    // Returns null when no component has that name or when it is not a T; the ASSERT in the test
    // catches both cases.
    return dynamic_cast<T*>(window.FindComponent(name));
}

std::string WriteAll(TComponent& window)
{
    // The root header is the same for every window, so two windows with equal parts give identical
    // text; lines end in CRLF, as they do in each part's own text.
    std::string text = "object forma: TTimerHostForm\r\n";
    for (const char* name : kParts)
        text += WriteComponentText(*window.FindComponent(name));
    return text + "end\r\n";
}

} // namespace

TEST(FillStreamTest, FillsGalleriesAndButtonsReadFromAStreamWriteBackTheSame)
{
    // Sets up the application for offscreen use before any window is made.
    UseOffscreenApplication();
    // Lets the reader create the scene classes named in the stream.
    RegisterSceneClasses();
    TFillsWindow form;
    // The text form becomes a binary stream under the signature "TIFORMA", and it is read back
    // with the same signature.
    TMemoryStream stream(StreamTextToBinary(kStream, "TIFORMA"));
    ReadComponentStream(form, stream, "TIFORMA");

    auto* strip = Part<TiGalleryGraphic>(form, "pasek");
    auto* next = Part<TiButtonFill>(form, "dalej");
    auto* colour = Part<TiButtonColor>(form, "kolor");
    auto* animation = Part<TiAnimation>(form, "animacja");
    auto* images = Part<TiItemImages>(form, "obrazy");
    auto* background = Part<TiItemFill>(form, "tlo");
    // Every part has to be found and of the right class before the checks below dereference it.
    ASSERT_TRUE(strip && next && colour && animation && images && background && Part<TiItemPanel>(form, "ramka"));
    // The gallery graphic joined its gallery through its own Gallery property and sits at index 0.
    EXPECT_EQ(Part<TiGallery>(form, "galeria")->ItemGet(0), strip);
    EXPECT_EQ(next->Fill()->Gallery(), strip);
    EXPECT_EQ(next->Fill()->TileX(), 3);
    EXPECT_EQ(next->ButtonStyle(), TiButtonStyle::ibRadio);
    EXPECT_EQ(next->ScrollLayer(), Part<TiLayer>(form, "warstwa"));
    EXPECT_TRUE(next->FillStates().Contains(TiButtonState::ibDisabled));
    // The stream never names a state; "ButtonEnabled = False" alone yields ibDisabled.
    EXPECT_EQ(colour->ButtonState(), TiButtonState::ibDisabled);
    EXPECT_FALSE(colour->MouseEnabled()) << "a disabled button takes no mouse events";
    // A colour given as a plain number is kept as that number.
    EXPECT_EQ(colour->StateColor(TiButtonState::ibEnabledHovered), TColor(5020527));
    EXPECT_EQ(colour->StateAlpha(TiButtonState::ibDisabled), 128);
    // "FrameInterval = 250.0" reads back as 250.
    EXPECT_EQ(animation->FrameInterval(), 250);
    EXPECT_EQ(animation->FrameCount(), 12);
    // The empty string in Files.Strings still counts as an entry: 'a.png', '' and 'b.png' make 3.
    EXPECT_EQ(images->Files()->Count(), 3);
    EXPECT_EQ(images->FileActive(), 2);
    EXPECT_EQ(background->MouseCursor(), 1113);

    // The handlers the stream names are the window's.
    next->DoPress();
    // DoPress reaches the handler that the stream bound by name.
    EXPECT_EQ(form.presses, 1);
    // Calls the bound event directly, with empty keys and a default position.
    background->OnMouseClick(background, TiMouseButton::imbLeft, {}, {});
    EXPECT_EQ(form.clicks, 1);

    // Round trip: the written text is read into a fresh window and written again, and the two
    // texts must match exactly.
    const std::string written = WriteAll(form);
    TFillsWindow again;
    TMemoryStream second(StreamTextToBinary(written, "TIFORMA"));
    ReadComponentStream(again, second, "TIFORMA");
    EXPECT_EQ(WriteAll(again), written);
    for (const char* line : {"Fill.Gallery = pasek", "Fill.TileX = 3", "Fill.TileY = 2", "FrameLoopJump = 3",
                             "FillStates = [ibEnabled, ibEnabledHovered, ibPressed, ibDisabled]",
                             "ButtonCategory = 'plan'", "ColorEnabled = clRed", "AlphaDisabled = 128",
                             "OnPress = dalej_press", "OnMouseClick = tlo_click", "MouseOpaque = False",
                             "PrepareCache = True", "Graphic.FillStyle = idBlend", "FlipHorz = True"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    // The written text is searched for a line the stream never had; find gives npos when the name
    // is absent.
    EXPECT_EQ(written.find("ButtonState"), std::string::npos) << "the state is stored as its three flags";
    // The animation's rate appears only as FrameInterval; no FrameFPS line may be written.
    EXPECT_EQ(written.find("FrameFPS"), std::string::npos);
}
