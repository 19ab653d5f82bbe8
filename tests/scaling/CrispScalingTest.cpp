// Crisp scaling of a full-screen window on large screens: the whole client
// area shown at a whole factor with hard pixel edges, the mouse mapped back
// exactly, 1:1 where the screen is too small or the window is not full
// screen, never a smoothed pixel on a screen of two device pixels per pixel,
// and the main window's setting that turns it off.
//
// This program runs on an offscreen desktop of three screens (screens.json):
// 2560 × 1440 at the left, 1920 × 1080 to its right (the toolkit takes it
// as the primary screen, which windowed mode centres on), and a screen of
// two device pixels per pixel to the right of that.
#include "../app/TitleFixtures.h"

#include "platform/DXDraws.h"
#include "platform/FlatEdits.h"
#include "platform/Forms.h"
#include "platform/CursorShapes.h"
#include "platform/MousePosition.h"
#include "platform/QtBridge.h"
#include "platform/Registry.h"
#include "platform/Screens.h"
#include "support/SourceFolder.h"
#include "support/TempFolder.h"

#include <QCursor>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Before the toolkit starts: the two screens.
const bool kScreensSet = [] {
    const std::string config = (SourceFolder() / "tests" / "scaling" / "screens.json").string();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    return true;
}();

constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kInk = 0x000000;

// A windowless control that logs its clicks.
class TTarget : public TControl {
public:
    TTarget(TWinControl* parent, const std::string& name, TRect bounds, std::vector<std::string>& log)
        : TControl(nullptr)
    {
        SetName(name);
        SetBoundsRect(bounds);
        SetParent(parent);
        OnMouseDown = TMouseEvent([this, &log](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back(Name() + " down " + std::to_string(x) + "," + std::to_string(y));
        });
        OnClick = TNotifyEvent([this, &log](TObject*) { log.push_back(Name() + " click"); });
    }
    void PaintControl(TCanvas&) override {}
};

class CrispScalingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kScreensSet);
        UseOffscreenApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetColor(clWhite);
        form->SetCrispScaleArea(800, 600);
        // The page area as the main window's layout places it.
        display = new TCustomDXDraw(form.get());
        display->SetParent(form.get());
        display->SetVisible(true);
    }
    void TearDown() override { form.reset(); }

    // Shows the form maximised on the screen whose corner is at left.
    void ShowFullScreenAt(int left)
    {
        form->SetBounds(left + 100, 100, 850, 650);
        form->Show();
        form->SetWindowState(TWindowState::wsMaximized);
        ASSERT_TRUE(RunUntil([&] { return WidgetOf(form.get())->width() > 850; }));
    }

    // The page area centred in the form, as the main window lays it out.
    void LayOutPageArea()
    {
        const int left = (form->ClientWidth() - 800) / 2;
        const int top = (form->ClientHeight() - 600) / 2;
        display->SetBounds(left, top, 800, 600);
    }

    // A one-pixel line on the display: 10 pixels along row 10 from column
    // 5, on paper.
    void DrawLine()
    {
        display->Initialize();
        const TPixelRows back = display->BackSurface();
        for (int y = 0; y < back.Height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(back.Row(y));
            for (int x = 0; x < back.Width; ++x)
                row[x] = y == 10 && x >= 5 && x < 15 ? kInk : kPaper;
        }
        display->Flip();
    }

    QImage Snapshot() { return WidgetOf(form.get())->grab().toImage(); }

    std::unique_ptr<TForm> form;
    TCustomDXDraw* display = nullptr;
};

} // namespace

TEST_F(CrispScalingTest, AFullScreenWindowOnALargeScreenShowsEveryPixelAsAHardTwoByTwoBlock)
{
    ShowFullScreenAt(0);
    EXPECT_EQ(form->PixelScale(), 2);
    EXPECT_EQ(WidgetOf(form.get())->size(), QSize(2560, 1440));
    EXPECT_EQ(form->ClientWidth(), 1280); // the engine's own pixels
    EXPECT_EQ(form->ClientHeight(), 720);
    LayOutPageArea();
    EXPECT_EQ(display->BoundsRect(), MakeRect(240, 60, 800, 600));
    EXPECT_EQ(WidgetOf(display)->geometry(), QRect(480, 120, 1600, 1200)); // centred on the screen
    EXPECT_EQ(display->SurfaceWidth(), 800); // the scene still draws 800 × 600
    DrawLine();

    const QImage image = Snapshot();
    title_test::KeepSnapshot(image, "crisp_scaling_line");
    const int left = 480 + 2 * 5;
    const int top = 120 + 2 * 10;
    for (int x = left; x < left + 20; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(title_test::Pixel(image, x, top), kInk);
        EXPECT_EQ(title_test::Pixel(image, x, top + 1), kInk);
        EXPECT_EQ(title_test::Pixel(image, x, top - 1), kPaper); // hard edges: no blend above
        EXPECT_EQ(title_test::Pixel(image, x, top + 2), kPaper); // nor below
    }
    EXPECT_EQ(title_test::Pixel(image, left - 1, top), kPaper);
    EXPECT_EQ(title_test::Pixel(image, left + 20, top + 1), kPaper);
}

TEST_F(CrispScalingTest, ClicksAtScaledPositionsReachTheControlUnderThemInEnginePixels)
{
    ShowFullScreenAt(0);
    LayOutPageArea();
    std::vector<std::string> log;
    // Two neighbours inside the page area, the border between them at
    // engine column 150.
    new TTarget(form.get(), "left", MakeRect(240 + 100, 60 + 40, 50, 20), log);
    new TTarget(form.get(), "right", MakeRect(240 + 150, 60 + 40, 50, 20), log);
    display->SetVisible(false); // the targets lie on the form itself
    const int row = 2 * (60 + 45);
    MouseClick(form.get(), 2 * (240 + 150) - 1, row); // the last widget pixel of engine column 149
    MouseClick(form.get(), 2 * (240 + 150), row);
    MouseClick(form.get(), 2 * (240 + 150) + 1, row + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"left down 49,5", "left click", "right down 0,5", "right click",
                                             "right down 0,5", "right click"}));

    // A windowed edit: placed, drawn and focused at the scale.
    auto* edit = new TFlatEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(240 + 300, 60 + 100, 121, 19);
    EXPECT_EQ(WidgetOf(edit)->geometry(), QRect(2 * 540, 2 * 160, 242, 38));
    EXPECT_EQ(WidgetOf(edit)->font().pixelSize(), 2 * ToQFont(*edit->Font()).pixelSize());
    MouseClick(form.get(), 2 * 540 + 200, 2 * 160 + 30); // inside only at the scale
    EXPECT_TRUE(RunUntil([&] { return edit->Focused(); }));
}

TEST_F(CrispScalingTest, TheTitlesCursorsGrowWithTheScale)
{
    RegisterTitleCursors();
    ShowFullScreenAt(0);
    std::vector<std::string> log;
    auto* target = new TTarget(form.get(), "target", MakeRect(100, 100, 50, 50), log);
    target->SetCursor(crFinger);
    MouseMove(form.get(), 2 * 120, 2 * 120);
    const QCursor shown = WidgetOf(form.get())->cursor();
    const QCursor picture = CursorShape(crFinger);
    EXPECT_EQ(shown.pixmap().size(), picture.pixmap().size() * 2);
    EXPECT_EQ(shown.hotSpot(), picture.hotSpot() * 2);
    const QImage big = shown.pixmap().toImage();
    const QImage small = picture.pixmap().toImage();
    for (int y = 0; y < small.height(); y += 3)
        for (int x = 0; x < small.width(); x += 3)
            ASSERT_EQ(big.pixel(2 * x + 1, 2 * y + 1), small.pixel(x, y)) << x << "," << y; // whole blocks
}

TEST_F(CrispScalingTest, TheEnginesScreenInsideAScaledWindowIsAnchoredAtItsCorner)
{
    ShowFullScreenAt(0);
    LayOutPageArea();
    EXPECT_EQ(display->ClientOrigin(), MakePoint(240, 60));
    EXPECT_EQ(display->ClientToScreen(MakePoint(10, 10)), MakePoint(250, 70));
    QCursor::setPos(2 * 250 + 1, 2 * 70 + 1);
    EXPECT_EQ(display->ScreenToClient(MouseCursorPos()), MakePoint(10, 10));
}

TEST_F(CrispScalingTest, AFullHdScreenAWindowedFormAndAFormWithoutAnAreaStayOneToOne)
{
    ShowFullScreenAt(2560); // the 1920 × 1080 screen: 800 × 600 fits once only
    EXPECT_EQ(form->PixelScale(), 1);
    EXPECT_EQ(form->ClientWidth(), 1920);
    LayOutPageArea();
    EXPECT_EQ(WidgetOf(display)->geometry(), QRect(560, 240, 800, 600));

    form->SetWindowState(TWindowState::wsNormal); // windowed on the large screen
    form->SetBounds(100, 100, 1700, 1300);
    ASSERT_TRUE(RunUntil([&] { return form->WindowState() == TWindowState::wsNormal; }));
    EXPECT_EQ(form->PixelScale(), 1);
    EXPECT_EQ(WidgetOf(form.get())->size(), QSize(1700, 1300));

    form->SetCrispScaleArea(0, 0);
    form->SetBounds(100, 100, 850, 650);
    form->SetWindowState(TWindowState::wsMaximized);
    ASSERT_TRUE(RunUntil([&] { return WidgetOf(form.get())->width() == 2560; }));
    EXPECT_EQ(form->PixelScale(), 1);
}

TEST_F(CrispScalingTest, LeavingFullScreenGoesBackToOneToOne)
{
    ShowFullScreenAt(0);
    LayOutPageArea();
    ASSERT_EQ(form->PixelScale(), 2);
    form->SetWindowState(TWindowState::wsNormal);
    ASSERT_TRUE(RunUntil([&] { return form->PixelScale() == 1; }));
    EXPECT_EQ(form->ClientWidth(), WidgetOf(form.get())->width());
    EXPECT_EQ(WidgetOf(display)->geometry(), QRect(240, 60, 800, 600));
}

TEST_F(CrispScalingTest, OnAScreenOfTwoDevicePixelsAPixelIsNeverSmoothed)
{
    form->SetCrispScaleArea(0, 0);
    form->SetBounds(4480 + 20, 20, 850, 650);
    form->Show();
    ASSERT_TRUE(RunUntil([&] { return WidgetOf(form.get())->devicePixelRatioF() == 2.0; }));
    display->SetBounds(0, 0, 800, 600);
    DrawLine();
    const QImage image = Snapshot(); // in device pixels
    ASSERT_EQ(image.width(), 2 * 850);
    title_test::KeepSnapshot(image, "crisp_scaling_dpr");
    for (int x = 2 * 5; x < 2 * 15; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(title_test::Pixel(image, x, 20), kInk);
        EXPECT_EQ(title_test::Pixel(image, x, 21), kInk);
        EXPECT_EQ(title_test::Pixel(image, x, 19), kPaper);
        EXPECT_EQ(title_test::Pixel(image, x, 22), kPaper);
    }
    EXPECT_EQ(title_test::Pixel(image, 9, 20), kPaper);
    EXPECT_EQ(title_test::Pixel(image, 30, 21), kPaper);
}

// --- The main window of the title ---

namespace {

class MainWindowScalingTest : public title_test::TitleTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kScreensSet);
        TitleTest::SetUp();
        SetRegistryFile(folder.File("registry.ini"));
    }
    void TearDown() override
    {
        TitleTest::TearDown();
        SetRegistryFile({});
    }

    // The title started as the user starts it, up to its first page.
    TiForma* StartMainWindow()
    {
        StartTitle();
        TiForma* window = MainWindow();
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(RunUntil([&] { return WidgetOf(window)->width() == 2560; }, title_test::kPatience));
        }
        return window;
    }

    TempFolder folder;
};

} // namespace

TEST_F(MainWindowScalingTest, FullScreenShowsThePageAreaAtTheLargestWholeFactor)
{
    TiForma* window = StartMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PixelScale(), 2);
    TiPages* pages = window->MainPages();
    EXPECT_EQ(pages->BoundsRect(), MakeRect(240, 60, 800, 600));
    EXPECT_EQ(WidgetOf(pages)->geometry(), QRect(480, 120, 1600, 1200));
    title_test::KeepSnapshot(WidgetOf(window)->grab().toImage(), "crisp_scaling_title");

    window->SetWindowMode(TiWindowMode::wmWindowed);
    ASSERT_TRUE(RunUntil([&] { return window->PixelScale() == 1; }));
    EXPECT_EQ(window->BoundsRect(),
              MakeRect((Screen().Width() - 850) / 2, (Screen().Height() - 650) / 2, 850, 650));
    EXPECT_EQ(WidgetOf(pages)->geometry(), QRect(25, 25, 800, 600));
}

TEST_F(MainWindowScalingTest, TheUsersSettingTurnsScalingOff)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Software\\Vexo\\Brindle\\Korvel", true));
        registry.WriteInteger("Skalowanie", 0);
    }
    TiForma* window = StartMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PixelScale(), 1);
    EXPECT_EQ(window->MainPages()->BoundsRect(), MakeRect((2560 - 800) / 2, (1440 - 600) / 2, 800, 600));
}
