// Cursors, the screen cursor, the clipboard and reading the screen.
#include "platform/Clipboard.h"
#include "platform/CursorShapes.h"
#include "platform/Forms.h"
#include "platform/Screens.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <set>

// Each of the ten title cursors must draw as a 32x32 picture with its hot spot inside and more
// than 60 pixels whose alpha exceeds 200, so a blank or faint image fails.
TEST(Cursors, TheTitlesCursorsAreDrawnPicturesWithTheirHotSpotInside)
{
    UseOffscreenApplication();
    const char* names[] = {"HANDOPENED", "HANDCLOSED", "FINGER", "FINGERPUSH", "CROSSMOVE",
                           "ZOOM",       "ROTATE",     "PAINT",  "PROBE",      "CD"};
    // Collecting the resource handles in a set catches two names sharing one handle: ten distinct
    // handles are expected, none of them 0.
    std::set<int> handles;
    for (const char* name : names) {
        TCursorPicture picture;
        ASSERT_TRUE(DrawCursorPicture(name, picture)) << name;
        EXPECT_EQ(picture.Image.size(), QSize(32, 32));
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(picture.HotSpot));
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += qAlpha(picture.Image.pixel(x, y)) > 200;
        EXPECT_GT(opaque, 60) << name;
        handles.insert(LoadCursorResource(name));
    }
    EXPECT_EQ(handles.size(), 10u);
    EXPECT_EQ(handles.count(0), 0u);
    // Resource lookup ignores case, and an unknown name answers 0, the value the set check above
    // excludes.
    EXPECT_EQ(LoadCursorResource("handopened"), LoadCursorResource("HANDOPENED"));
    EXPECT_EQ(LoadCursorResource("NOSUCH"), 0);

    RegisterTitleCursors();
    // Registration adds the cursor numbers 1111 through 1120, one per drawn picture, and no more;
    // stock cursors such as crHourGlass remain.
    for (TCursor number = 1111; number <= 1120; ++number)
        EXPECT_TRUE(CursorExists(number)) << number;
    EXPECT_FALSE(CursorExists(1121));
    EXPECT_TRUE(CursorExists(crHourGlass));
    EXPECT_EQ(CursorShape(crFinger).shape(), Qt::BitmapCursor);
}

TEST(Cursors, TheScreenCursorOverridesEveryWindow)
{
    UseOffscreenApplication();
    RegisterTitleCursors();
    // The screen cursor becomes the application override cursor, so it wins over every widget's
    // own cursor; crHourGlass shows as Qt's wait shape.
    SetScreenCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Setting the cursor through Screen() has the same effect as SetScreenCursor, and a title
    // cursor shows as a bitmap.
    Screen().SetCursor(crCD);
    EXPECT_EQ(ScreenCursor(), crCD);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    // crDefault removes the override entirely instead of replacing it with an arrow.
    SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Cursors, AWindowShowsTheCursorOfTheControlUnderTheMouse)
{
    UseOffscreenApplication();
    RegisterTitleCursors();
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.Show();
    auto* hand = new TControl(nullptr);
    hand->SetBounds(10, 10, 20, 20);
    hand->SetParent(&form);
    hand->SetCursor(crHandOpened);
    form.SetCursor(crCross);
    // (15,15) lies inside the child at 10..30, whose hand cursor is a bitmap; at (60,60) only the
    // form is under the mouse.
    MouseMove(&form, 15, 15);
    EXPECT_EQ(WidgetOf(&form)->cursor().shape(), Qt::BitmapCursor);
    MouseMove(&form, 60, 60);
    EXPECT_EQ(WidgetOf(&form)->cursor().shape(), Qt::CrossCursor);
    // A child set to crDefault imposes no cursor, so the form's cross shows through.
    hand->SetCursor(crDefault);
    MouseMove(&form, 15, 15);
    EXPECT_EQ(WidgetOf(&form)->cursor().shape(), Qt::CrossCursor); // the window's own
}

TEST(Clipboard, APictureGoesToTheClipboardAndComesBack)
{
    UseOffscreenApplication();
    // Four pixels by two rows of 24-bit color at 12 bytes a row, each byte distinct, so a swapped
    // row or channel would change the comparison.
    std::vector<uint8_t> source(4 * 2 * 3);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 11);
    const TPixelRows rows = TPixelRows::BottomUp(source.data(), 12, 4, 2, TPixelFormat::pf24bit);
    CopyImageToClipboard(rows, MakeRect(0, 0, 4, 2));
    std::vector<uint8_t> back(source.size(), 0);
    int width = 0;
    int height = 0;
    // The paste target uses the same layout, so the round trip must return the source byte for
    // byte.
    ASSERT_TRUE(PasteImageFromClipboard(TPixelRows::BottomUp(back.data(), 12, 4, 2, TPixelFormat::pf24bit), width,
                                        height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(back, source);
}

TEST(ScreenCapture, ThePixelsOfTheProgramsWindowsCanBeRead)
{
    UseOffscreenApplication();
    TForm form(nullptr);
    form.SetBorderStyle(TBorderStyle::bsNone);
    form.SetBounds(40, 30, 60, 50);
    form.SetColor(0x3366CC);
    form.Show();
    // Gives the window system time to draw the form before its pixels are read back.
    RunFor(30);
    std::vector<uint8_t> shot(10 * 10 * 4, 0);
    // The 10x10 rectangle at (50,40) lies wholly inside the form at 40..100 by 30..80, so every
    // pixel has the form's color; 32-bit top-down rows take 40 bytes.
    if (!CaptureScreen(MakeRect(50, 40, 10, 10), TPixelRows::TopDown(shot.data(), 40, 10, 10, TPixelFormat::pf32bit)))
        GTEST_SKIP() << "this window system keeps the screen private";
    EXPECT_EQ(shot[0], 0x33); // blue
    EXPECT_EQ(shot[1], 0x66);
    EXPECT_EQ(shot[2], 0xCC); // red
    // (45,35) is also inside the form, and ScreenPixel answers in the same color form SetColor
    // took.
    EXPECT_EQ(ScreenPixel(45, 35), 0x3366CC);
}
