// The whole program run as main() runs it, its message loop included: the
// title starts, hands over, and a close request of the main window ends it.
#include "TitleFixtures.h"

#include "support/TempFolder.h"

#include <QTimer>

#include <functional>
#include <vector>

using namespace title_test;

namespace {

// Steps taken from inside the program's message loop: each waits for its
// condition, then acts. When the program has not ended after patience
// milliseconds it is ended, and the run counts as timed out.
class TProgramScript {
public:
    void When(std::function<bool()> condition, std::function<void()> action)
    {
        steps_.push_back({std::move(condition), std::move(action)});
    }

    int Run(int patience)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (done_ < steps_.size() && steps_[done_].condition())
                steps_[done_++].action();
        });
        poll.start(20);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            TimedOut = true;
            Application().Terminate();
        });
        watchdog.start(patience);
        TProgramEntry entry;
        entry.CreateStarter = [] { return CreateForm<TiStarter>(nullptr); };
        entry.LockFolder = locks_.Path().string();
        return RunProgram(entry);
    }

    bool Finished() const { return done_ == steps_.size(); }
    bool TimedOut = false;

private:
    struct TStep {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    std::vector<TStep> steps_;
    size_t done_ = 0;
    TempFolder locks_;
};

class ClosingTest : public TitleTest {
protected:
    TiStarter* Starter() const { return dynamic_cast<TiStarter*>(ProgramState().Starter.Get()); }

    bool OnFirstPage() const
    {
        TiForma* window = MainWindow();
        TiPages* pages = window ? window->MainPages() : nullptr;
        return pages && pages->ActivePage() && pages->ActivePage()->Name() == "budowa_start" &&
               !pages->InTransition();
    }

    // Starts the title and waits for its first page.
    void StartTitleIn(TProgramScript& script)
    {
        script.When(
            [this] {
                TiStarter* starter = Starter();
                auto* pages = starter ? NamedPart<TiPages>(*starter, "iPages") : nullptr;
                return pages && pages->ActivePage() && !pages->InTransition();
            },
            [this] {
                Application().ActivationChanged(true);
                PressStart(Starter());
            });
    }
};

} // namespace

TEST_F(ClosingTest, TheFirstCloseRequestPlaysTheEndAndEndsTheProgram)
{
    TProgramScript script;
    StartTitleIn(script);
    bool refused = false;
    script.When([this] { return OnFirstPage(); },
                [&] {
                    MainWindow()->Close();
                    refused = MainWindow()->Visible() && MainWindow()->Closing();
                    EXPECT_TRUE(MainWindow()->MainPages()->InTransition()); // the end transition
                });

    EXPECT_EQ(script.Run(kPatience), 0);
    EXPECT_FALSE(script.TimedOut);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(refused);
    // After the loop both windows are gone.
    EXPECT_EQ(ProgramState().MainWindow.Get(), nullptr);
    EXPECT_EQ(ProgramState().Starter.Get(), nullptr);
}

TEST_F(ClosingTest, ASecondCloseRequestIsGrantedAndClosesTheStarter)
{
    TProgramScript script;
    StartTitleIn(script);
    bool hidden = false;
    script.When([this] { return OnFirstPage(); },
                [&] {
                    TiForma* window = MainWindow();
                    window->Close();
                    window->Close(); // granted: the window hides and the starter closes
                    hidden = !window->Visible();
                });

    EXPECT_EQ(script.Run(kPatience), 0);
    EXPECT_FALSE(script.TimedOut);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(hidden);
    EXPECT_EQ(ProgramState().MainWindow.Get(), nullptr);
}
