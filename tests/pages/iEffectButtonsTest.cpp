// Effect buttons on a real page under real mouse moves and presses: the
// state machine of each style with its sounds and actions, repeated
// presses, what each of the four buttons draws for every state, the links
// a press follows, and what a page change makes a button forget.
#include "iEffectControlsFixtures.h"
#include "support/ScopedHooks.h"

#include "core/iFunctions.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectImages.h"
#include "platform/MenuClients.h"
#include "resources/iLoaders.h"

using namespace effects_test;

namespace {

// The tiles of a button strip, 40 x 30 each: normal, hovered, pressed,
// pressed and hovered, disabled.
const std::vector<TColor> kTiles{clLeaf, clBrick, clSlate, clBlue, clRed};

// Records eject and hide requests in the shared log, which it holds by reference.
class TMenuItemStub : public TComponent, public TMenuItemClient {
public:
    TMenuItemStub(TComponent* owner, TLog& log) : TComponent(owner), log_(log) { SetName("item"); }
    void RequestEject() override { log_.push_back("eject"); }
    void RequestHide() override { log_.push_back("hide"); }

private:
    TLog& log_;
};

// Each test gets a strip of five tiles named strip.efx and three sounds that log their names. The
// log then shows sounds and actions in the order they happen.
class EffectButtonsTest : public EffectPageTest {
protected:
    void SetUp() override
    {
        EffectPageTest::SetUp();
        // The strip is registered under a file name, so effects can load it by that name.
        pictures.Add("strip.efx", Strip(40, 30, kTiles));
        enterSound = new TLoggedSound(form.get(), "enter sound", log);
        leaveSound = new TLoggedSound(form.get(), "leave sound", log);
        pressSound = new TLoggedSound(form.get(), "press sound", log);
    }
    // A tile button with the strip, its sounds and an OnPress that notes
    // its name.
    TiEffectButtonTile* NewTileButton(const std::string& name, const TRect& bounds,
                                      TiEffectButtonStyle style = TiEffectButtonStyle::ebsButton)
    {
        auto* button = New<TiEffectButtonTile>(name, bounds);
        button->Effect()->Bitmap()->SetFileName("strip.efx");
        button->SetStyle(style);
        button->SetSoundEnter(enterSound);
        button->SetSoundLeave(leaveSound);
        button->SetSoundPress(pressSound);
        // Note(name) logs the name, so a button acting appears in the log as its name.
        button->OnPress = Note(name);
        return button;
    }
    // Moving to (295, 195) afterwards leaves every button these tests use, so each click starts
    // unhovered.
    void Click(int x, int y)
    {
        MouseClick(page, x, y);
        MouseMove(page, 295, 195);
    }

    TLoggedSound* enterSound = nullptr;
    TLoggedSound* leaveSound = nullptr;
    TLoggedSound* pressSound = nullptr;
};

} // namespace

TEST_F(EffectButtonsTest, APlainButtonShowsEveryStateAndActsOnRelease)
{
    TiEffectButtonTile* button = NewTileButton("button", MakeRect(50, 50, 40, 30));
    EXPECT_EQ(button->Cursor(), crFinger);
    Start();
    // Tiles follow kTiles: 0 normal leaf, 1 hovered brick, 2 pressed slate, 3 pressed and hovered
    // blue, 4 disabled red.
    EXPECT_EQ(Shown(60, 60), clLeaf);

    MouseMove(page, 60, 60);
    EXPECT_TRUE(button->Hovered());
    EXPECT_EQ(Shown(60, 60), clBrick);
    MousePress(page, 60, 60);
    EXPECT_EQ(Shown(60, 60), clBlue);
    EXPECT_EQ(log, (TLog{"enter sound", "press sound"})); // not acted yet
    MouseRelease(page, 60, 60);
    EXPECT_EQ(Shown(60, 60), clBrick);
    MouseMove(page, 200, 150);
    EXPECT_EQ(Shown(60, 60), clLeaf);
    // The press acts on release, so the name comes after the press sound and before the leave
    // sound of the later move away.
    EXPECT_EQ(log, (TLog{"enter sound", "press sound", "button", "leave sound"}));

    // Held, then the mouse leaves: the button comes up and releasing it
    // elsewhere does nothing.
    log.clear();
    MouseMove(page, 60, 60);
    MousePress(page, 60, 60);
    // Leaving while held lets the button up and shows tile 0. The release outside does not act, so
    // no name is logged.
    MouseMove(page, 200, 150, Qt::LeftButton);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(Shown(60, 60), clLeaf);
    MouseRelease(page, 200, 150);
    EXPECT_EQ(log, (TLog{"enter sound", "press sound", "leave sound"}));
}

TEST_F(EffectButtonsTest, TheTileFollowsTheStateAndFallsBackToTheTilesTheStripHas)
{
    TiEffectButtonTile* button = NewTileButton("button", MakeRect(50, 50, 40, 30));
    struct TCase {
        bool enabled, hovered, pressed, selected;
        bool tileHovered, tilePressed, tilePressedHovered, tileDisabled;
        int tile;
    };
    // Each case lists enabled, hovered, pressed and selected, then whether the strip has the
    // hovered, pressed, pressed-and-hovered and disabled tiles, then the expected tile. A missing
    // pressed-and-hovered tile falls back toward normal, and a missing pressed tile gives normal.
    // A disabled button without its tile shows normal whatever the mouse does. The disabled tile's
    // column depends on the tiles before it: 4 with all three present, 2 with only the pressed
    // one.
    const TCase cases[] = {
        {true, false, false, false, true, false, true, false, 0},
        {true, true, false, false, true, false, true, false, 1},
        {true, true, true, false, true, false, true, false, 3},
        {true, false, true, false, true, true, true, false, 2},
        {true, false, false, true, true, true, true, false, 2},  // selected shows as pressed
        {true, true, false, true, true, true, true, false, 1},   // ... unless hovered
        {true, true, true, false, true, false, false, false, 1}, // 3 falls to 2, then to 1
        {true, true, true, false, false, false, false, false, 0}, // and on to 0
        {true, false, true, false, false, false, true, false, 0},
        {false, true, true, false, true, true, true, false, 0},  // disabled without a tile
        {false, false, false, false, true, true, true, true, 4}, // after the three tiles
        {false, false, false, false, false, true, false, true, 2},
    };
    for (const TCase& c : cases) {
        button->SetEnabled(c.enabled);
        button->SetHovered(c.hovered);
        button->SetPressed(c.pressed);
        button->SetSelected(c.selected);
        button->SetTileHovered(c.tileHovered);
        button->SetTilePressed(c.tilePressed);
        button->SetTilePressedHovered(c.tilePressedHovered);
        button->SetTileDisabled(c.tileDisabled);
        EXPECT_EQ(button->Effect()->TileX(), c.tile)
            << "enabled " << c.enabled << " hovered " << c.hovered << " pressed " << c.pressed << " selected "
            << c.selected;
    }

    // Down the strip the tile is the row (TileX still picks the column).
    pictures.Add("column.efx", Strip(40, 30, kTiles, true));
    button->Effect()->Bitmap()->SetFileName("column.efx");
    button->Effect()->SetTileX(0);
    // The loop left the button disabled, with only the pressed and disabled tiles flagged. Tile 2
    // is therefore picked as a row, which is slate.
    button->SetTileOrientation(TiOrientation::ioVert);
    EXPECT_EQ(button->Effect()->TileY(), 2);
    Start();
    EXPECT_EQ(Shown(60, 60), clSlate);
    // Once enabled and up, the button shows tile 0, leaf.
    button->SetEnabled(true);
    button->SetPressed(false);
    EXPECT_EQ(Shown(60, 60), clLeaf);
}

TEST_F(EffectButtonsTest, CheckBoxesToggleAndRadioButtonsLetUpTheirGroup)
{
    using S = TiEffectButtonStyle;
    TiEffectButtonTile* check = NewTileButton("check", MakeRect(0, 0, 40, 30), S::ebsCheckBox);
    TiEffectButtonTile* a = NewTileButton("a", MakeRect(50, 0, 40, 30), S::ebsRadioButton);
    TiEffectButtonTile* b = NewTileButton("b", MakeRect(100, 0, 40, 30), S::ebsRadioButton);
    TiEffectButtonTile* loose = NewTileButton("loose", MakeRect(150, 0, 40, 30), S::ebsRadioButton);
    TiEffectButtonTile* other = NewTileButton("other", MakeRect(200, 0, 40, 30), S::ebsRadioButton);
    // a and b share a category. other differs from it only in letter case, and loose has none.
    a->PressCategory = "colours";
    b->PressCategory = "colours";
    // With a pressed tile, b shows slate while pressed and unhovered, as checked at the end.
    b->SetTilePressed(true);
    other->PressCategory = "Colours"; // letter case counts
    for (TiEffectButtonTile* button : {check, a, b, loose, other})
        button->SetSoundEnter(nullptr), button->SetSoundLeave(nullptr);
    Start();

    // Each click on the check box toggles it and acts, with the press sound each time.
    Click(10, 10);
    EXPECT_TRUE(check->Pressed());
    Click(10, 10);
    EXPECT_FALSE(check->Pressed());
    EXPECT_EQ(log, (TLog{"press sound", "check", "press sound", "check"}));

    log.clear();
    // other and loose are pressed first to show that a radio press lets up only its own category.
    other->SetPressed(true);
    loose->SetPressed(true);
    Click(60, 10);
    // Pressing b lets a up, since they share a category, but neither other nor loose.
    Click(110, 10);
    EXPECT_EQ(log, (TLog{"press sound", "a", "press sound", "b"}));
    EXPECT_FALSE(a->Pressed());
    EXPECT_TRUE(b->Pressed());
    EXPECT_TRUE(other->Pressed());
    EXPECT_TRUE(loose->Pressed());
    // Pressed again: nothing at all, not even the sound.
    log.clear();
    Click(110, 10);
    EXPECT_TRUE(log.empty());
    // Without a group it lets nobody up.
    loose->SetPressed(false);
    // A radio button without a category lets nobody up, so all three stay pressed.
    Click(160, 10);
    EXPECT_TRUE(loose->Pressed() && b->Pressed() && other->Pressed());
    // Shown as pressed while not hovered.
    EXPECT_EQ(Shown(110, 10), clSlate);
}

TEST_F(EffectButtonsTest, ARepeatingButtonActsOnPressThenEveryIntervalUntilReleased)
{
    TiEffectButtonTile* button = NewTileButton("repeat", MakeRect(50, 50, 40, 30));
    button->SetPressRepeat(true);
    button->SetPressInterval(40);
    int presses = 0;
    button->OnPress = TNotifyEvent([&](TObject*) { ++presses; });
    Start();

    MouseMove(page, 60, 60);
    MousePress(page, 60, 60);
    // The first action comes with the press itself, before any interval passes.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->Repeating());
    EXPECT_TRUE(RunUntil([&] { return presses >= 3; }));
    MouseRelease(page, 60, 60);
    EXPECT_FALSE(button->Repeating());
    const int released = presses;
    // After release no further actions come, through 100 more.
    RunFor(100);
    EXPECT_EQ(presses, released);
}

TEST_F(EffectButtonsTest, APictureButtonFallsBackToThePicturesItHas)
{
    using S = TiEffectButtonState;
    // Each picture is one colour and 40 plus the state's number wide, so both its size and its
    // colour tell which picture was used.
    const std::pair<S, TColor> files[] = {{S::esNormal, clLeaf}, {S::esPressed, clSlate}, {S::esHovered, clBrick},
                                          {S::esPressedHovered, clBlue}, {S::esDisabled, clRed}};
    auto* button = New<TiEffectButton>("button", MakeRect(50, 50, 10, 30));
    for (const auto& [state, color] : files) {
        const std::string name = "state" + std::to_string(int(state)) + ".efx";
        pictures.Add(name, Strip(40 + int(state), 30, {color}));
        button->SetPictureName(state, name);
    }
    // The button starts 10 wide, and auto width takes its width from a picture.
    button->SetAutoWidth(true);
    Start();
    // The last picture present gives the size.
    EXPECT_EQ(button->Width(), 44);

    struct TCase {
        bool enabled, hovered, pressed;
        TColor all, withoutDisabled, withoutPressedAndDisabled;
    };
    // The three colours are the expected results with all pictures, without the disabled one, and
    // without the pressed one as well. Without the disabled picture, a disabled button shows what
    // an enabled one would. Without the pressed picture, pressed and unhovered falls to normal,
    // while pressed and hovered keeps its own picture.
    const TCase cases[] = {
        {true, false, false, clLeaf, clLeaf, clLeaf},
        {true, true, false, clBrick, clBrick, clBrick},
        {true, false, true, clSlate, clSlate, clLeaf},
        {true, true, true, clBlue, clBlue, clBlue},
        {false, true, false, clRed, clBrick, clBrick},
        {false, false, true, clRed, clSlate, clLeaf},
    };
    for (int round = 0; round < 3; ++round) {
        if (round == 1)
            button->SetPictureName(S::esDisabled, "");
        if (round == 2)
            button->SetPictureName(S::esPressed, "");
        for (const TCase& c : cases) {
            button->SetEnabled(c.enabled);
            button->SetHovered(c.hovered);
            button->SetPressed(c.pressed);
            const TColor expected = round == 0 ? c.all : round == 1 ? c.withoutDisabled : c.withoutPressedAndDisabled;
            EXPECT_EQ(Composed(60, 60), expected) << "round " << round << " enabled " << c.enabled << " hovered "
                                                  << c.hovered << " pressed " << c.pressed;
        }
    }

    // A button that keeps its media still reads a new picture at once.
    button->SetLoadCache(true);
    // With the cache on, a new normal picture still takes effect at once: the red picture shows.
    button->SetEnabled(true);
    button->SetHovered(false);
    button->SetPressed(false);
    button->SetPictureName(S::esNormal, "state4.efx");
    EXPECT_EQ(Composed(60, 60), clRed);

    // Faded through its mask.
    button->SetActionAlpha(200);
    // The alpha goes to the effect mask, and the red is blended over the page's sand at 200.
    EXPECT_EQ(button->EffectMask()->Alpha(), 200);
    EXPECT_EQ(Composed(60, 60), FadedColor(clSand, clRed, 200));
}

TEST_F(EffectButtonsTest, AStateEffectButtonDrawsTheEffectOfTheStateWithoutFallback)
{
    using S = TiEffectButtonState;
    // This button holds one effect per state, and only the normal and hovered effects get
    // pictures.
    auto* button = New<TiEffectButtonPro>("button", MakeRect(50, 50, 40, 30));
    pictures.Add("leaf.efx", Strip(40, 30, {clLeaf}));
    pictures.Add("brick.efx", Strip(40, 30, {clBrick}));
    button->EffectOf(S::esNormal)->Bitmap()->SetFileName("leaf.efx");
    button->EffectOf(S::esHovered)->Bitmap()->SetFileName("brick.efx");
    Start();

    EXPECT_EQ(Shown(60, 60), clLeaf);
    MouseMove(page, 60, 60);
    EXPECT_EQ(Shown(60, 60), clBrick);
    MousePress(page, 60, 60);
    EXPECT_EQ(Shown(60, 60), clSand); // no pressed-and-hovered effect: nothing
    MouseRelease(page, 60, 60);

    // Faded: read from the normal effect, written to all five.
    button->EffectOf(S::esNormal)->Mask()->SetAlpha(7);
    // The alpha is read from the normal effect's mask only.
    EXPECT_EQ(button->GetActionAlpha(), 7);
    button->SetActionAlpha(100);
    // Setting the alpha writes it to all five state effects, 0 to 4.
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(button->EffectOf(S(s))->Mask()->Alpha(), 100);
    // The mouse is still over the button, so the hovered brick shows, blended over sand at 100.
    EXPECT_EQ(Shown(60, 60), FadedColor(clSand, clBrick, 100));
}

TEST_F(EffectButtonsTest, AColourButtonPaintsItsPictureInTheColourOfTheState)
{
    // A watermark: the picture's black is painted in the effect's colour.
    pictures.Add("shape.efx", GrayPicture(40, 30, 0));
    auto* button = New<TiEffectButtonColor>("button", MakeRect(50, 50, 40, 30));
    // In watermark style the bitmap is painted in the effect's colour, which the button takes from
    // its state.
    button->Effect()->Bitmap()->SetStyle(TiEffectBitmapStyle::ebs8BitsWatermark);
    button->Effect()->Bitmap()->SetFileName("shape.efx");
    button->SetColor(clLeaf);
    button->SetColorHovered(clBrick);
    button->SetColorPressedHovered(clBlue);
    button->SetColorDisabled(clSlate);
    Start();

    EXPECT_EQ(Shown(60, 60), clLeaf);
    MouseMove(page, 60, 60);
    EXPECT_EQ(Shown(60, 60), clBrick);
    button->SetColorHovered(clRed); // the state's colour changes at once
    EXPECT_EQ(Shown(60, 60), clRed);
    MousePress(page, 60, 60);
    // While still hovered, the press shows the pressed-and-hovered colour.
    EXPECT_EQ(Shown(60, 60), clBlue);
    MouseRelease(page, 60, 60);
    button->SetEnabled(false);
    EXPECT_EQ(Shown(60, 60), clSlate);
    // The state's colour is also written into the bitmap's own colour.
    EXPECT_EQ(button->Effect()->Bitmap()->Color(), clSlate);
}

TEST_F(EffectButtonsTest, APressEjectsScrollsChangesThePageAndOpensItsLinksInOrder)
{
    TiPage* second = NewPage("second", clLeaf);
    second->AfterShow = TiPageNotify([this](TiPage* shown) { log.push_back("shown " + shown->Name()); });
    TMenuItemStub item(form.get(), log);
    TiEffectImage* scrolled = New<TiEffectImage>("scrolled", MakeRect(150, 100, 20, 20));
    scrolled->SetScrollSelf(true);
    scrolled->OnScroll = TiScrollEvent([this](TiControl*, int dx, int dy) {
        log.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy));
    });
    TiEffectButtonTile* button = NewTileButton("button", MakeRect(50, 50, 40, 30));
    button->SetSoundEnter(nullptr);
    button->SetSoundPress(nullptr);
    button->SetSoundLeave(nullptr);
    button->SetOnPressMenu(&item);
    button->SetOnPressScrollControl(scrolled);
    // ssRight moves the image 20 to the right, from 150 to 170.
    button->OnPressScrollStyle = TiScrollStyle::ssRight;
    button->SetOnPressPage(second);
    button->OnPressURL = "www.example.org/house";
    // The ~ in the path becomes the loader's language, set to lt below.
    button->OnPressExecute = "docs\\~\\guide.pdf";
    button->OnPressExecuteParameters = "docs\\notes.txt";
    pages->Loader()->SetLanguage("lt");
    std::vector<TShellRequest> requests;
    // Shell opens are caught for this test. Each one is logged, kept and reported as done.
    TScopedShellOpen shell([&](const TShellRequest& request) {
        log.push_back("shell " + request.File);
        requests.push_back(request);
        return true;
    });
    Start();

    Click(60, 60);
    const std::string guide = pages->Loader()->FullPath("docs\\lt\\guide.pdf");
    EXPECT_EQ(log, (TLog{"button", "eject", "scroll 20,0", "shown second", "shell http://www.example.org/house",
                         "shell " + guide}));
    EXPECT_EQ(scrolled->Left(), 170);
    EXPECT_EQ(pages->ActivePage(), second);
    ASSERT_EQ(requests.size(), 2u);
    // The loader turns the parameters into a full path as well. The file opens normally against
    // the form's window.
    EXPECT_EQ(requests[1].Parameters, pages->Loader()->FullPath("docs\\notes.txt"));
    EXPECT_EQ(requests[1].Window, form->Handle());
    EXPECT_EQ(requests[1].Show, TShellShow::ssNormal);
}

TEST_F(EffectButtonsTest, AButtonForgetsTheMouseWhenItsPageIsShownOrHidden)
{
    TiPage* other = NewPage("other", clLeaf);
    TiEffectButtonTile* plain = NewTileButton("plain", MakeRect(0, 0, 40, 30));
    TiEffectButtonTile* check = NewTileButton("check", MakeRect(50, 0, 40, 30), TiEffectButtonStyle::ebsCheckBox);
    Start();
    for (TiEffectButtonTile* button : {plain, check}) {
        button->SetHovered(true);
        button->SetPressed(true);
    }
    // Showing another page makes both buttons forget the hover. The plain button is let up, while
    // the check box keeps its pressed state.
    ChangeTo(other);
    EXPECT_FALSE(plain->Hovered() || plain->Pressed());
    EXPECT_FALSE(check->Hovered());
    EXPECT_TRUE(check->Pressed());

    // A plain button that is down without the mouse comes up when its style
    // becomes plain again.
    check->SetStyle(TiEffectButtonStyle::ebsButton);
    EXPECT_FALSE(check->Pressed());
}
