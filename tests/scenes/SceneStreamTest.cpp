// A director, its display and scenes read from a window's component stream
// and written back.
#include "SceneFixtures.h"

#include "core/Streams.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "scenes/SceneClasses.h"
#include "stream/StreamConversions.h"

namespace {

// The window as text in the component stream's form: one display, one director linked to it, two
// scenes, two layers (one nested in the other), a red fill covering the 64 x 48 frame, and two
// plain items on the inner layer, each object's properties set to values other than their plain
// ones so that reading and writing them can be checked.
const char* const kStream = "object forma: TTimerHostForm\n"
                            "  object iDisplay: TiDisplay\n"
                            "    Left = 0\n"
                            "    Top = 0\n"
                            "    Width = 64\n"
                            "    Height = 48\n"
                            "    Display.BitCount = 32\n"
                            "    Display.FixedSize = True\n"
                            "    Options = [doAllowReboot, doWaitVBlank, doCenter, doSelectDriver]\n"
                            "    SurfaceWidth = 64\n"
                            "    SurfaceHeight = 48\n"
                            "    ShowFrameRate = False\n"
                            "  end\n"
                            "  object iDirector: TiDirector\n"
                            "    SceneStart = scena_start\n"
                            "    FrameInterval = 40\n"
                            "    FrameWidth = 64\n"
                            "    FrameHeight = 48\n"
                            "    FramePlay = False\n"
                            "    FrameRenderer = irBitmapX\n"
                            "    Filer.Language = 'lt'\n"
                            "    Display = iDisplay\n"
                            "  end\n"
                            "  object scena_naglowek: TiScene\n"
                            "    Director = iDirector\n"
                            "  end\n"
                            "  object scena_start: TiScene\n"
                            "    Director = iDirector\n"
                            "    SubscenesEdit.Strings = (\n"
                            "      'scena_naglowek')\n"
                            "    TransitionEnabled = True\n"
                            "    TransitionSteps = 8\n"
                            "  end\n"
                            "  object warstwa_tlo: TiLayer\n"
                            "    Scene = scena_start\n"
                            "    Depth = 10\n"
                            "  end\n"
                            "  object tlo: TiItemFill\n"
                            "    Layer = warstwa_tlo\n"
                            "    ViewSizeX = 64.0\n"
                            "    ViewSizeY = 48.0\n"
                            "    Fill.Graphic.FillStyle = idFill\n"
                            "    Fill.Graphic.FillColor = clRed\n"
                            "  end\n"
                            "  object warstwa_menu: TiLayer\n"
                            "    Scene = scena_start\n"
                            "    Parent = warstwa_tlo\n"
                            "    DesignVisible = False\n"
                            "    MouseEnabled = False\n"
                            "    Depth = 20\n"
                            "    ViewPositionX = 4.5\n"
                            "    ViewPositionY = -2.0\n"
                            "    ViewScaleX = 0.5\n"
                            "    ViewScaleY = 2.0\n"
                            "    Clip = icParent\n"
                            "    ClipView = True\n"
                            "    ClipPositionX = 1.0\n"
                            "    ClipPositionY = 2.0\n"
                            "    ClipSizeX = 30.0\n"
                            "    ClipSizeY = 20.0\n"
                            "    ScrollHorz = isInside\n"
                            "    ScrollVert = isFree\n"
                            "  end\n"
                            "  object menu_pozycja: TiItem\n"
                            "    Layer = warstwa_menu\n"
                            "    Order = 1\n"
                            "    PrepareCache = True\n"
                            "    PrepareStart = True\n"
                            "    ViewSizeAuto = True\n"
                            "    Visible = False\n"
                            "    ViewPositionX = 3.0\n"
                            "    ViewPositionY = 4.0\n"
                            "    ViewScaleX = 1.5\n"
                            "    ViewScaleY = 0.25\n"
                            "    ViewSizeX = 12.0\n"
                            "    ViewSizeY = 6.0\n"
                            "    ViewAlignHorz = ihCenter\n"
                            "    ViewAlignVert = ivTop\n"
                            "    TagReal = 2.5\n"
                            "    TagString = 'pirmas'\n"
                            "  end\n"
                            "  object menu_antra: TiItem\n"
                            "    Layer = warstwa_menu\n"
                            "  end\n"
                            "end\n";

} // namespace

// Reads the stream into a window, checks the links between the components, runs the director once,
// writes every component back as text, and reads that text into a second window to check it writes
// out the same.
TEST(SceneStreamTest, ADirectorAndItsScenesReadFromAStreamRunAndWriteBackTheSame)
{
    // The offscreen application must exist before any window is built, and the scene classes must
    // be registered so the reader can make each object from its class name.
    UseOffscreenApplication();
    RegisterSceneClasses();
    TTimerHostForm form;
    // The text is turned into the binary stream with the signature "TIFORMA", and the reader is
    // given the same signature.
    TMemoryStream stream(StreamTextToBinary(kStream, "TIFORMA"));
    ReadComponentStream(form, stream, "TIFORMA");

    // A missing component or one of another class gives null here, and the assertion below stops
    // the test before any is used.
    auto* director = dynamic_cast<TiDirector*>(form.FindComponent("iDirector"));
    auto* display = dynamic_cast<TiDisplay*>(form.FindComponent("iDisplay"));
    auto* start = dynamic_cast<TiScene*>(form.FindComponent("scena_start"));
    auto* header = dynamic_cast<TiScene*>(form.FindComponent("scena_naglowek"));
    ASSERT_TRUE(director && display && start && header);
    // Only the director names the display in the stream, yet the display reports the director too,
    // so setting the link on one side sets it on both.
    EXPECT_EQ(director->Display(), display);
    EXPECT_EQ(display->Director(), director);
    EXPECT_EQ(director->FrameRenderer(), TiDirectorRenderer::irBitmapX);
    // Both scenes name the director, so it holds two.
    EXPECT_EQ(director->SceneCount(), 2);
    EXPECT_EQ(start->TransitionSteps(), 8);
    // The one name in SubscenesEdit.Strings is looked up as the scene component of that name.
    ASSERT_EQ(start->SceneCount(), 1);
    EXPECT_EQ(start->SceneGet(0), header);

    // The layer sits in its parent, the items in their stored order.
    auto* menu = dynamic_cast<TiLayer*>(form.FindComponent("warstwa_menu"));
    // The layer's Parent names a component written before it in the stream.
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->Parent(), form.FindComponent("warstwa_tlo"));
    // menu_pozycja comes before menu_antra in the stream but has Order = 1, and the check below
    // expects it in the second place.
    ASSERT_EQ(menu->ItemCount(), 2);
    EXPECT_EQ(menu->ItemGet(0), form.FindComponent("menu_antra"));
    // The expected rectangle comes from the item's own position, scale, size and alignment
    // together with its layer's position and scale.
    EXPECT_EQ(menu->ItemGet(1)->ScreenRect(), MakeRect(2, 3, 8, 3));

    // The window is shown before the director starts, so that its first frame reaches the display.
    form.Show();
    director->DirectorStart();
    EXPECT_TRUE(start->Shown());
    EXPECT_TRUE(director->Prepared());
    // The red fill covers the whole 64 x 48 frame, so pixel (10, 10) is red both in the frame
    // buffer and on the window, each masked to 0xRRGGBB.
    EXPECT_EQ(director->FrameGraphic()->Image()->GetPixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Snapshot(display).pixel(10, 10) & 0xFFFFFF, 0xFF0000u);

    // The form writes its controls only; the engine's components are
    // written one by one and read back as one window.
    const auto writeAll = [](TComponent& window) {
        // The opening and closing lines around the components are written here by hand, since the
        // window itself does not write the engine's components.
        std::string text = "object forma: TTimerHostForm\r\n";
        // The names are listed in the order they have in the stream, so that each reference is
        // read after the component it points to.
        for (const char* name : {"iDisplay", "iDirector", "scena_naglowek", "scena_start", "warstwa_tlo", "tlo",
                                 "warstwa_menu", "menu_pozycja", "menu_antra"})
            text += WriteComponentText(*window.FindComponent(name));
        return text + "end\r\n";
    };
    // Writing once puts the properties into the writer's own form; the window read from that text
    // must then write exactly the same text.
    const std::string written = writeAll(form);
    TTimerHostForm again;
    TMemoryStream second(StreamTextToBinary(written, "TIFORMA"));
    ReadComponentStream(again, second, "TIFORMA");
    EXPECT_EQ(writeAll(again), written);
    // Each line must appear somewhere in the written text: nested properties, set and enum values,
    // references to other components, a string list, a float and a quoted string. A line that is
    // missing is reported together with the whole text.
    for (const char* line : {"SubscenesEdit.Strings = (", "'scena_naglowek')", "Fill.Graphic.FillStyle = idFill",
                             "FrameRenderer = irBitmapX", "Display = iDisplay", "SceneStart = scena_start",
                             "Filer.Language = 'lt'", "TransitionSteps = 8", "Depth = 10", "Parent = warstwa_tlo",
                             "Clip = icParent", "ClipSizeY = 20.0", "ScrollVert = isFree", "ViewAlignHorz = ihCenter",
                             "ViewScaleY = 0.25", "TagString = 'pirmas'", "MouseEnabled = False",
                             "Display.BitCount = 32", "Display.FixedSize = True"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
}
