// Scene buttons under real mouse events on an offscreen display: their
// states in the frame's pixels, their sounds in the silent device's mix,
// presses, radio groups, repeats, hit testing by the picture.
#include "FillFixtures.h"

#include "core/Streams.h"
#include "media/iMixers.h"
#include "platform/SoundDeviceSilent.h"
#include "scenes/iButtonColors.h"
#include "scenes/iButtonFills.h"
#include "scenes/iGalleries.h"

#include "platform/Timers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace scenes_test;

namespace {

// A 44.1 kHz 16-bit stereo WAV of frames that all hold level.
std::string LevelWav(int frames, int16_t level)
{
    // The data chunk holds interleaved little-endian 16-bit samples, two per frame for the two
    // channels; 441 frames give 882 samples, or 1764 bytes.
    std::string data;
    for (int i = 0; i < frames * 2; ++i) {
        data += char(level & 0xFF);
        data += char((level >> 8) & 0xFF);
    }
    // WAV fields are little-endian, so each helper writes the low byte first; char(v) keeps only
    // the low eight bits of each shifted value.
    const auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 16-byte format body: PCM tag 1, two channels, 44100 frames a second, a byte rate of
    // 44100 × 4 because each frame is two channels of two bytes, a block alignment of 4 and 16
    // bits a sample.
    const std::string format = u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt header (8) and body
    // (16), the data header (8) and the samples; for 441 frames that is 4 + 8 + 16 + 8 + 1764 =
    // 1800.
    return "RIFF" + u32(uint32_t(4 + 8 + format.size() + 8 + data.size())) + "WAVE" + "fmt " +
           u32(uint32_t(format.size())) + format + "data" + u32(uint32_t(data.size())) + data;
}

// A platform colour (red in the low byte) as the frame's 0xRRGGBB.
uint32_t Rgb(TColor color)
{
    // Swaps the low and high bytes and keeps green in place: clRed-style 0x0000FF becomes
    // 0xFF0000, and 0xFFFF00 becomes 0x00FFFF.
    return (uint32_t(color) & 0xFF) << 16 | (uint32_t(color) & 0xFF00) | (uint32_t(color) >> 16 & 0xFF);
}

// Each test gets an enabled mixer with two sounds of different levels and one layer in the scene
// "main"; Button_ wires every button to both sounds and to the presses counter, so a test can
// check picture, sound and action together.
class ButtonTest : public FillTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so every sound device the fixture creates is a silent one
        // that Heard can render on demand; the cast in Heard depends on it.
        SetSoundDeviceFactory([] { return std::make_unique<TSilentSoundDevice>(true); });
        FillTest::SetUp();
        mixer = new TiMixer(form.get());
        mixer->SetEnabled(true);
        // The levels differ so the peak in Heard says which sound played: the step table expects
        // 1000 on entering and 3000 on pressing.
        enter = Sound(1000);
        press = Sound(3000);
        scene = Scene("main");
        layer = Layer(scene);
    }

    void TearDown() override
    {
        // The base teardown runs first, and the factory is cleared only afterwards, so the
        // fixture's objects are gone before later tests stop getting silent devices.
        FillTest::TearDown();
        SetSoundDeviceFactory({});
    }

    // A short click at a level of its own, so the mix tells which played.
    TiMixerSound* Sound(int16_t level)
    {
        // The sound belongs to the form; its stream belongs to sources, a fixture member, so the
        // stream lasts as long as the sound.
        auto* sound = new TiMixerSound(form.get());
        // 441 frames at 44.1 kHz are 10 ms, short enough to end inside one 30 ms window of Heard.
        sources.push_back(std::make_unique<TMemoryStream>(LevelWav(441, level)));
        sound->SetSourceStream(sources.back().get());
        sound->SetParentComponent(mixer);
        // Loading comes last, after the source and the mixer are set.
        sound->SetSoundLoaded(true);
        return sound;
    }

    // The loudest sample heard in the next 30 ms of the mix.
    int Heard()
    {
        // The dynamic_cast throws std::bad_cast if the mixer's device is not the silent one that
        // the factory makes.
        auto& device = dynamic_cast<TSilentSoundDevice&>(mixer->Device());
        int peak = 0;
        // Three renders of 441 frames cover 30 ms; UpdateAllMixers after each render lets the
        // mixer move on before the next. Both channels count toward the peak, and silence gives 0.
        for (int tick = 0; tick < 3; ++tick) {
            for (int16_t sample : device.Render(441))
                peak = std::max(peak, std::abs(int(sample)));
            UpdateAllMixers();
        }
        return peak;
    }

    // The trailing underscore keeps the method's name apart from the template parameter Button.
    template <class Button>
    Button* Button_(TRect rect)
    {
        auto* button = Place<Button>(layer, rect);
        button->SetSoundEnter(enter);
        button->SetSoundPress(press);
        button->OnPress = TNotifyEvent([this](TObject*) { ++presses; });
        return button;
    }

    std::vector<std::unique_ptr<TMemoryStream>> sources;
    TiMixer* mixer = nullptr;
    TiMixerSound* enter = nullptr;
    TiMixerSound* press = nullptr;
    TiScene* scene = nullptr;
    TiLayer* layer = nullptr;
    int presses = 0;
};

} // namespace

TEST_F(ButtonTest, StatesAreDrawnAndHeardAsThePointerMovesPressesAndLeaves)
{
    // A strip of four rows (enabled, hovered, pressed, disabled) of 20 × 10
    // and a colour button beside it that fills in a colour per state.
    const std::string strip = Cells("button.bmp", 1, 4, 20, 10);
    auto* tile = Button_<TiButtonFill>(MakeRect(10, 10, 20, 10));
    tile->Fill()->Graphic()->SetFillStyle(TiGraphicFillStyle::idCopy);
    tile->Fill()->Graphic()->SetFileBitmap(strip);
    tile->SetViewSizeAuto(true);
    tile->SetFillStates({TiButtonState::ibEnabled, TiButtonState::ibEnabledHovered, TiButtonState::ibPressed,
                         TiButtonState::ibDisabled});
    auto* colour = Button_<TiButtonColor>(MakeRect(40, 10, 20, 10));
    colour->Fill()->Graphic()->SetFillStyle(TiGraphicFillStyle::idFill);
    // One colour per state value 0 to 5, in enum order, so the check below can index the table by
    // int(colourState).
    const TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0x808080, 0x404040};
    for (int s = 0; s < 6; ++s)
        colour->SetStateColor(TiButtonState(s), colours[s]);
    ShowAndDraw(scene);
    ASSERT_TRUE(tile->Prepared());
    EXPECT_EQ(tile->TileHeight(), 10);
    EXPECT_EQ(tile->ViewSizeY(), 10) << "the auto size is one tile";

    // After each act the table gives both buttons' states, the strip row seen at (15, 15), the
    // loudest sample of the following 30 ms and the running press count.
    struct TStep {
        const char* what;
        std::function<void()> act;
        TiButtonState tileState, colourState;
        int row;    // of the strip
        int sound;  // loudest sample heard
        int pressed; // presses so far
    };
    using S = TiButtonState;
    // The sound column holds only what starts in that step: after "pressed" the press click has
    // already been heard, so "released over it" expects 0 while presses rises to 1 on the release.
    // "dragged off it" drops the colour button to ibEnabled although the button is still held.
    const TStep steps[] = {
        {"nothing yet", [] {}, S::ibEnabled, S::ibEnabled, 0, 0, 0},
        {"over the strip button", [&] { MouseMove(display, 15, 15); }, S::ibEnabledHovered, S::ibEnabled, 1, 1000, 0},
        {"pressed", [&] { MousePress(display, 15, 15); }, S::ibPressedHovered, S::ibEnabled, 2, 3000, 0},
        {"released over it", [&] { MouseRelease(display, 15, 15); }, S::ibEnabledHovered, S::ibEnabled, 1, 0, 1},
        {"over the colour button", [&] { MouseMove(display, 45, 15); }, S::ibEnabled, S::ibEnabledHovered, 0, 1000, 1},
        {"pressed there", [&] { MousePress(display, 45, 15); }, S::ibEnabled, S::ibPressedHovered, 0, 3000, 1},
        {"dragged off it", [&] { MouseMove(display, 45, 40, Qt::LeftButton); }, S::ibEnabled, S::ibEnabled, 0, 0, 1},
        {"released outside", [&] { MouseRelease(display, 45, 40); }, S::ibEnabled, S::ibEnabled, 0, 0, 1},
        {"disabled", [&] { tile->SetButtonEnabled(false); colour->SetButtonEnabled(false); }, S::ibDisabled,
         S::ibDisabled, 3, 0, 1},
        {"disabled, the pointer over it", [&] { MouseMove(display, 15, 15); }, S::ibDisabled, S::ibDisabled, 3, 0, 1},
        {"disabled and pressed", [&] { tile->SetButtonPressed(true); colour->SetButtonPressed(true); },
         S::ibDisabledPressed, S::ibDisabledPressed, 3, 0, 1},
    };
    for (const TStep& step : steps) {
        step.act();
        EXPECT_EQ(tile->ButtonState(), step.tileState) << step.what;
        EXPECT_EQ(colour->ButtonState(), step.colourState) << step.what;
        // Frame reads the frame buffer, while Shown reads what reached the display; both must
        // agree.
        EXPECT_EQ(Frame(15, 15), Cell(0, step.row)) << step.what;
        EXPECT_EQ(Shown(15, 15), Cell(0, step.row)) << step.what << " (on the display)";
        EXPECT_EQ(Frame(45, 15), Rgb(colours[int(step.colourState)])) << step.what;
        EXPECT_EQ(Heard(), step.sound) << step.what;
        EXPECT_EQ(presses, step.pressed) << step.what;
    }
}

// Three rows of 98 pixels make a 294-pixel strip; the two disabled states fall back to row 0, and
// ibPressedHovered falls back to the pressed row 2.
TEST_F(ButtonTest, AStripOfThreeRowsFallsBackForTheStatesItLacks)
{
    // 66 × 294 with [enabled, hovered, pressed]: tiles of 98.
    auto* button = Button_<TiButtonFill>(MakeRect(0, 0, 66, 98));
    button->Fill()->Graphic()->SetFillStyle(TiGraphicFillStyle::idCopy);
    button->Fill()->Graphic()->SetFileBitmap(Cells("strip3.bmp", 1, 3, 66, 98));
    ShowAndDraw(scene);
    EXPECT_EQ(button->TileHeight(), 98);
    using S = TiButtonState;
    struct TCase {
        S state;
        int row;
    };
    for (const TCase c : {TCase{S::ibEnabled, 0}, TCase{S::ibEnabledHovered, 1}, TCase{S::ibPressed, 2},
                          TCase{S::ibPressedHovered, 2}, TCase{S::ibDisabled, 0}, TCase{S::ibDisabledPressed, 0}}) {
        button->SetButtonState(c.state);
        EXPECT_EQ(button->ButtonState(), c.state);
        EXPECT_EQ(button->Fill()->TileY(), c.row) << int(c.state);
        EXPECT_EQ(Frame(5, 5), Cell(0, c.row)) << int(c.state);
    }
}

TEST_F(ButtonTest, ButtonsOnOneGalleryStripPickTheirColumnAndColourButtonsPaintTheirMask)
{
    auto* gallery = new TiGallery(form.get());
    gallery->SetDirector(director);
    auto* strip = new TiGalleryGraphic(form.get());
    strip->SetGallery(gallery);
    // A mask strip: black (shows) everywhere, painted white by the gallery.
    strip->Graphic()->SetFillStyle(TiGraphicFillStyle::idBlend);
    // An all-black mask, so the whole strip shows and the gallery's white fill is visible
    // everywhere.
    strip->Graphic()->SetFileMask(Picture("mask.bmp", 40, 30, [](int, int) { return 0u; }));
    strip->Graphic()->SetFillColor(clWhite);
    auto* fillButton = Button_<TiButtonFill>(MakeRect(0, 0, 20, 10));
    fillButton->Fill()->SetGallery(strip);
    // The fill button takes the strip's second column, while the colour button keeps the default
    // column.
    fillButton->Fill()->SetTileX(1);
    auto* colourButton = Button_<TiButtonColor>(MakeRect(30, 0, 20, 10));
    colourButton->Fill()->SetGallery(strip);
    colourButton->SetStateColor(TiButtonState::ibEnabled, clRed);
    colourButton->SetStateColor(TiButtonState::ibEnabledHovered, clLime);
    ShowAndDraw(scene);
    // One gallery graphic is shared by both buttons.
    EXPECT_EQ(strip->UserCount(), 2);
    // The colour button paints its state colour through the shared mask, but the shared graphic's
    // own fill colour stays white, so the fill button is unaffected.
    EXPECT_EQ(Frame(5, 5), 0xFFFFFFu) << "the strip's own colour";
    EXPECT_EQ(Frame(35, 5), 0xFF0000u);
    MouseMove(display, 35, 5);
    EXPECT_EQ(Frame(35, 5), 0x00FF00u);
    EXPECT_EQ(Frame(5, 5), 0xFFFFFFu) << "the shared graphic keeps its colour";
    EXPECT_EQ(strip->Graphic()->FillColor(), clWhite);
}

TEST_F(ButtonTest, APushButtonActsOnReleaseOverItAndRepeatsWhileHeld)
{
    auto* button = Button_<TiButtonColor>(MakeRect(10, 10, 20, 20));
    ShowAndDraw(scene);
    struct TCase {
        const char* what;
        int releaseX;
        int presses;
    };
    // Each case resets presses and ends with a move to (70, 50) off the button, so no hover or
    // press carries into the next case.
    for (const TCase c : {TCase{"released over it", 20, 1}, TCase{"released outside", 60, 0}}) {
        presses = 0;
        MouseMove(display, 20, 20);
        MousePress(display, 20, 20);
        MouseMove(display, c.releaseX, 20, Qt::LeftButton);
        MouseRelease(display, c.releaseX, 20);
        MouseMove(display, 70, 50);
        EXPECT_EQ(presses, c.presses) << c.what;
        EXPECT_FALSE(button->ButtonPressed()) << c.what;
    }

    // Repeating: at the press, then at every tick of the timer while held.
    button->SetButtonRepeat(true);
    // The repeat timer exists only while repeating is on and stays idle until a press.
    ASSERT_NE(button->RepeatTimer(), nullptr);
    EXPECT_FALSE(button->RepeatTimer()->Enabled());
    presses = 0;
    MouseMove(display, 20, 20);
    MousePress(display, 20, 20);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->RepeatTimer()->Enabled());
    EXPECT_EQ(button->RepeatTimer()->Interval(), 250u);
    // Ticks are fired by hand: one act at the press plus four ticks gives the 5 checked below.
    for (int tick = 0; tick < 4; ++tick)
        button->RepeatTimer()->Fire();
    MouseRelease(display, 20, 20);
    EXPECT_EQ(presses, 5) << "the release itself does not act";
    EXPECT_FALSE(button->RepeatTimer()->Enabled());
    button->SetButtonRepeat(false);
    EXPECT_EQ(button->RepeatTimer(), nullptr);
}

TEST_F(ButtonTest, RadioButtonsOfOneCategoryReleaseEachOtherAndSwitchesToggle)
{
    auto* first = Button_<TiButtonColor>(MakeRect(0, 0, 10, 10));
    auto* second = Button_<TiButtonColor>(MakeRect(20, 0, 10, 10));
    auto* otherCase = Button_<TiButtonColor>(MakeRect(40, 0, 10, 10));
    auto* toggle = Button_<TiButtonColor>(MakeRect(60, 0, 10, 10));
    // Categories are compared case-sensitively, so "Plan" forms a group of its own and otherCase
    // never releases first or second.
    for (auto* radio : {first, second, otherCase})
        radio->SetButtonStyle(TiButtonStyle::ibRadio);
    first->SetButtonCategory("plan");
    second->SetButtonCategory("plan");
    otherCase->SetButtonCategory("Plan");
    toggle->SetButtonStyle(TiButtonStyle::ibSwitch);
    std::vector<std::string> log;
    for (auto* button : {first, second, otherCase}) {
        // The handlers read Name when they run, so naming the buttons afterwards still shows in
        // the log.
        button->OnPressOn = TNotifyEvent([&log](TObject* b) { log.push_back(static_cast<TComponent*>(b)->Name() + " on"); });
        button->OnPressOff = TNotifyEvent([&log](TObject* b) { log.push_back(static_cast<TComponent*>(b)->Name() + " off"); });
    }
    first->SetName("first");
    second->SetName("second");
    otherCase->SetName("other");
    ShowAndDraw(scene);
    const auto click = [&](int x) {
        MouseMove(display, x, 5);
        MousePress(display, x, 5);
        MouseRelease(display, x, 5);
    };
    click(5);
    click(45);
    click(25);
    // Clicking 45 turns "other" on without releasing first; clicking 25 releases first ("first
    // off") before second goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "other on", "first off", "second on"}));
    // Three radio clicks make three presses; a second click on the already pressed radio adds
    // none.
    EXPECT_EQ(presses, 3) << "radio buttons act at the press";
    click(25);
    EXPECT_EQ(presses, 3) << "a pressed radio button does nothing";
    EXPECT_TRUE(second->ButtonPressed());
    EXPECT_TRUE(otherCase->ButtonPressed());

    // The switch flips on each click and acts each time: 3 + 2 = 5 presses.
    click(65);
    EXPECT_TRUE(toggle->ButtonPressed());
    click(65);
    EXPECT_FALSE(toggle->ButtonPressed());
    EXPECT_EQ(presses, 5);
}

TEST_F(ButtonTest, AButtonHitByItsPictureIgnoresItsTransparentPartAndShowsItsCursors)
{
    // The left half of the mask shows (0), the right half hides (255).
    auto* button = Button_<TiButtonColor>(MakeRect(10, 10, 20, 10));
    button->Fill()->Graphic()->SetFillStyle(TiGraphicFillStyle::idBlend);
    button->Fill()->Graphic()->SetFileMask(
        Picture("half.bmp", 20, 10, [](int x, int) { return x < 10 ? 0u : 0xFFFFFFu; }));
    // With hit testing by the picture, only the mask's showing left half (x 10 to 19 on screen)
    // counts as the button.
    button->SetMouseHitGraphic(true);
    auto* next = Scene("next");
    next->SetTransitionEnabled(true);
    button->SetPressScene(next);
    ShowAndDraw(scene);
    // x 25 is local x 15, in the hidden half, so the button stays unhovered and no cursor is
    // given.
    MouseMove(display, 25, 15);
    EXPECT_FALSE(button->ButtonHovered());
    EXPECT_EQ(director->CursorAt(MakePointReal(25, 15)), 0);
    MouseMove(display, 15, 15);
    EXPECT_TRUE(button->ButtonHovered());
    EXPECT_EQ(director->CursorAt(MakePointReal(15, 15)), kCursorFinger);
    MousePress(display, 15, 15);
    EXPECT_EQ(director->CursorAt(MakePointReal(15, 15)), kCursorFingerPush);
    MouseRelease(display, 15, 15);
    EXPECT_EQ(button->MouseCursor(), kCursorFinger);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(director->ScenePending(), next) << "the press asks for its scene";
    // The busy cursor shows while the requested scene is pending.
    EXPECT_EQ(director->CursorAt(MakePointReal(15, 15)), kBusyCursor) << "while the scene changes";
}

TEST_F(ButtonTest, ButtonsScrollTheirLayerAndShowTheirPopUpAtThePointer)
{
    // The content layer scrolls freely; the buttons sit on a layer of their own.
    TiLayer* content = Layer(scene);
    content->SetScrollHorz(TiLayerScroll::isFree);
    content->SetScrollVert(TiLayerScroll::isFree);
    Place<TiItemFill>(content, MakeRect(0, 0, 10, 10));
    TiLayer* buttons = Layer(scene, 10);
    auto* step = Place<TiButtonColor>(buttons, MakeRect(0, 40, 20, 20));
    step->SetScrollLayer(content);
    step->SetScrollDirection(TiDirection::idLeft);
    auto* drag = Place<TiButtonColor>(buttons, MakeRect(40, 30, 30, 30));
    drag->SetScrollLayer(content);
    drag->SetScroll(TiButtonScroll::isDrag);
    auto* hint = Place<TiItemFill>(buttons, MakeRect(0, 0, 5, 5));
    hint->SetVisible(false);
    step->SetTouchItem(hint);
    ShowAndDraw(scene);

    // A press button steps its layer by 10 when it acts.
    MouseMove(display, 10, 50);
    EXPECT_TRUE(hint->Visible()) << "the pop-up shows at the pointer";
    // The pop-up sits 10 pixels right of and below the pointer: (10, 50) gives (20, 60), and (12,
    // 51) gives x 22.
    EXPECT_EQ(hint->ViewPositionX(), 20);
    EXPECT_EQ(hint->ViewPositionY(), 60);
    MouseMove(display, 12, 51);
    EXPECT_EQ(hint->ViewPositionX(), 22) << "and follows it";
    MousePress(display, 12, 51);
    MouseRelease(display, 12, 51);
    // The step button moves its layer 10 to the left when it acts on the release.
    EXPECT_EQ(content->ViewPositionX(), -10);
    MouseMove(display, 30, 5);
    EXPECT_FALSE(hint->Visible()) << "leaving hides it";

    // A drag button moves the layer with the pointer while held, with the
    // open and closed hand, and the wheel scrolls by half its delta.
    MouseMove(display, 50, 40);
    EXPECT_EQ(director->CursorAt(MakePointReal(50, 40)), kCursorHandOpened);
    MousePress(display, 50, 40);
    EXPECT_EQ(director->CursorAt(MakePointReal(50, 40)), kCursorHandClosed);
    // From the press at (50, 40) the pointer ends at (75, 55), a move of 25 and 15, so the layer
    // goes from x -10 to 15 and from y 0 to 15.
    MouseMove(display, 56, 43, Qt::LeftButton);
    MouseMove(display, 75, 55, Qt::LeftButton); // outside the button: it holds the capture
    EXPECT_EQ(content->ViewPositionX(), -10 + 25);
    EXPECT_EQ(content->ViewPositionY(), 15);
    MouseRelease(display, 75, 55);
    EXPECT_FALSE(drag->MouseCapture());
    ForwardWheelToDisplay();
    MouseMove(display, 50, 40);
    MouseWheel(display, 50, 40, -120);
    // A wheel delta of -120 scrolls by half, 60, so y goes from 15 to -45.
    EXPECT_EQ(content->ViewPositionY(), 15 - 60);
}
