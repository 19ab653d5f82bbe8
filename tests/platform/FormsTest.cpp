// Forms: closing (the question, the action, the main form ending the
// application), window states, staying on top and centring.
#include "platform/Forms.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"
#include "support/OffscreenApplication.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

namespace {

class FormsTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        // The form is not shown here, so each test can attach OnShow and its other handlers before
        // the first Show.
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetBounds(0, 0, 200, 100);
    }
    std::unique_ptr<TForm> form;
};

} // namespace

TEST_F(FormsTest, CloseAsksFirstAndThenDoesWhatOnCloseSays)
{
    std::vector<std::string> log;
    bool allow = false;
    form->OnShow = TNotifyEvent([&](TObject*) { log.push_back("show"); });
    form->OnHide = TNotifyEvent([&](TObject*) { log.push_back("hide"); });
    form->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) {
        log.push_back("query");
        canClose = allow;
    });
    TCloseAction action = TCloseAction::caNone;
    form->OnClose = TCloseEvent([&](TObject*, TCloseAction& wanted) {
        log.push_back("close");
        wanted = action;
    });
    form->Show();
    EXPECT_TRUE(form->Showing());
    // The query refuses, so OnClose is not called and only "query" is logged.
    form->Close(); // refused
    allow = true;
    // The query allows, but OnClose answers caNone, so the form stays.
    form->Close(); // caNone: stays
    EXPECT_TRUE(form->Showing());
    action = TCloseAction::caHide;
    // caHide hides the form, which raises OnHide after "close".
    form->Close();
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(log, (std::vector<std::string>{"show", "query", "query", "close", "query", "close", "hide"}));
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheApplication)
{
    Application().SetMainForm(form.get());
    form->Show();
    form->Close();
    // Closing the main form marks the application terminated instead of hiding the form.
    EXPECT_TRUE(Application().Terminated());
    EXPECT_TRUE(form->Showing()); // the application ends instead
    // Run returns at once because the application is terminated, and clears that flag.
    Application().Run();          // returns at once and starts afresh
    EXPECT_FALSE(Application().Terminated());
    // Clears the main form before the fixture destroys the form.
    Application().SetMainForm(nullptr);
}

TEST_F(FormsTest, AWindowSystemCloseRequestTakesTheSamePath)
{
    int queries = 0;
    form->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) {
        ++queries;
        canClose = false;
    });
    form->Show();
    // A close request from the window system goes through OnCloseQuery; the refusal keeps the form
    // showing.
    WidgetOf(form.get())->close();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form->Showing());
}

TEST_F(FormsTest, AMaximisedFormCoversTheScreenAndComesBack)
{
    form->Show();
    form->SetWindowState(TWindowState::wsMaximized);
    // Maximising finishes asynchronously, so the test waits until the width equals the screen's
    // work area.
    ASSERT_TRUE(RunUntil([&] { return form->Width() == Screen().WorkAreaRect().Width; }));
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    form->SetWindowState(TWindowState::wsNormal);
    // Returning to normal restores the width of 200 set in SetUp.
    ASSERT_TRUE(RunUntil([&] { return form->Width() == 200; }));
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
}

TEST_F(FormsTest, AScreenCentredFormIsCentredWhenShown)
{
    form->SetPosition(TPosition::poScreenCenter);
    form->Show();
    // Integer centring: on a 1024-pixel-wide screen the left edge is (1024 - 200) / 2 = 412.
    EXPECT_EQ(form->Left(), (Screen().Width() - 200) / 2);
    EXPECT_EQ(form->Top(), (Screen().Height() - 100) / 2);
    EXPECT_EQ(Screen().FormCount() > 0, true);
}

TEST_F(FormsTest, LeavingTheTopKeepsTheSameWindowShown)
{
    // The starter stays on top until loading starts; a window made anew at
    // that moment would go unactivated where no window manager runs.
    form->SetFormStyle(TFormStyle::fsStayOnTop);
    // Shown as an on-top form, its native window carries the stays-on-top flag.
    form->Show();
    QWidget* widget = WidgetOf(form.get());
    QWindow* window = widget->windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint);
    // The native window id is kept to check that the style change keeps the same window.
    const WId id = widget->winId();

    form->SetFormStyle(TFormStyle::fsNormal);
    EXPECT_EQ(widget->windowHandle(), window);
    EXPECT_EQ(widget->winId(), id);
    EXPECT_TRUE(form->Showing());
    EXPECT_FALSE(window->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
    // Only the on-top flag is dropped; the frameless flag from bsNone stays.
    EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
}
