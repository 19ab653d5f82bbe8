// The program entry: the single-instance question, the starter and the
// message loop, and the clean-up afterwards.
#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/ReadingFiles.h"
#include "support/OffscreenApplication.h"
#include "support/ScopedHooks.h"
#include "support/TempFolder.h"
#include "windows/ProgramEntry.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/SingleInstance.h"

namespace {

class ProgramEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
    }

    // A starter that closes itself (ending the loop) once it is shown.
    TProgramEntry Entry()
    {
        // Every starter the entry creates is counted and closes itself once shown, so RunProgram's
        // message loop ends without input. The lock folder is the test's own temporary folder.
        TProgramEntry entry;
        entry.LockFolder = locks.Path().string();
        entry.CreateStarter = [this] {
            ++starters;
            auto* starter = new TForm(nullptr);
            starter->OnShow = TNotifyEvent([starter](TObject*) {
                // The zero-delay timer puts off Close until control is back in the event loop,
                // rather than closing the form from inside its OnShow handler.
                QTimer::singleShot(0, [starter] { starter->Close(); });
            });
            return starter;
        };
        return entry;
    }
    // Another copy of the program at that path, holding its lock.
    std::unique_ptr<TSingleInstance> OtherCopy(const std::string& path)
    {
        // Backslashes are turned into '/' before the guard is made. The tests show that a guard
        // built this way from the fixture's program path collides with the lock RunProgram takes.
        std::string name = path;
        std::replace(name.begin(), name.end(), '\\', '/');
        return std::make_unique<TSingleInstance>(name, locks.Path().string());
    }

    TempFolder locks;
    // The program path is set for the fixture's lifetime. The lock name follows it: a copy under
    // another path is not a rival.
    TScopedProgramFile program {"\\opt\\title\\hearth"};
    int starters = 0;
};

} // namespace

TEST_F(ProgramEntryTest, TheFirstCopyRunsTheStarterWithoutAsking)
{
    TMessageBoxAnswers boxes;
    EXPECT_EQ(RunProgram(Entry()), 0);
    // The first copy runs with no message box, creates exactly one starter, and frees the starter
    // once the loop has ended.
    EXPECT_TRUE(boxes.Requests.empty());
    EXPECT_EQ(starters, 1);
    EXPECT_TRUE(ProgramState().FirstInstance);
    EXPECT_EQ(ProgramState().Starter.Get(), nullptr); // destroyed after the loop
    // The lock went with the program: the next copy is first again.
    EXPECT_TRUE(OtherCopy("\\opt\\title\\hearth")->First());
}

TEST_F(ProgramEntryTest, ASecondCopyAsksAndCancelEndsItWithoutAWindow)
{
    const auto first = OtherCopy("\\opt\\title\\hearth");
    ASSERT_TRUE(first->First());
    TMessageBoxAnswers boxes(IDCANCEL);
    // Answering Cancel still ends with exit code 0, but no starter is ever created. The box is a
    // single OK/Cancel question with an exclamation icon.
    EXPECT_EQ(RunProgram(Entry()), 0);
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text,
              "Istnieje już uruchomiona inna kopia tego programu. Uruchomienie kolejnej kopii może spowodować "
              "spowolnienie działania komputera. Czy jesteś pewien, że chcesz uruchomić kolejną kopię tego "
              "programu?");
    EXPECT_EQ(boxes.Requests[0].Caption, "Uruchamianie programu");
    EXPECT_EQ(boxes.Requests[0].Flags, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(starters, 0);
}

TEST_F(ProgramEntryTest, ASecondCopyAnsweredOkRunsAsNotTheFirst)
{
    const auto first = OtherCopy("\\opt\\title\\hearth");
    TMessageBoxAnswers boxes(IDOK);
    // Answering OK goes on to the starter, and the program records that it is not the first
    // instance.
    RunProgram(Entry());
    EXPECT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(starters, 1);
    EXPECT_FALSE(ProgramState().FirstInstance);
}

TEST_F(ProgramEntryTest, ACopyFromAnotherFolderIsNotWarned)
{
    // A copy running from another folder holds a different lock name, so no question is asked even
    // though the box would answer Cancel.
    const auto elsewhere = OtherCopy("\\home\\user\\title\\hearth");
    TMessageBoxAnswers boxes(IDCANCEL);
    RunProgram(Entry());
    EXPECT_TRUE(boxes.Requests.empty());
    EXPECT_EQ(starters, 1);
}

TEST(SingleInstance, ACopyThatRunsKeepsTheNameTakenAfterTheFirstHasEnded)
{
    TempFolder locks;
    auto first = std::make_unique<TSingleInstance>("/opt/title/hearth", locks.Path().string());
    const TSingleInstance second("/opt/title/hearth", locks.Path().string());
    // Only the first guard made on a name reports first. Once it is destroyed, the second guard,
    // still alive, holds the name, so a third made afterwards is not first either.
    EXPECT_TRUE(first->First());
    EXPECT_FALSE(second.First());
    first.reset();
    const TSingleInstance third("/opt/title/hearth", locks.Path().string());
    EXPECT_FALSE(third.First());
}

TEST(SingleInstance, AGuardWithoutALockCountsAsAnotherCopy)
{
    TempFolder folder;
    // The lock folder path names an ordinary file, so no lock can be taken there. The guard then
    // reports not first, as if another copy held the name.
    const std::string blocked = folder.Write("not-a-folder", "x");
    const TSingleInstance guard("/opt/title/hearth", blocked);
    EXPECT_FALSE(guard.First());
}

TEST_F(ProgramEntryTest, AnErrorWhileTheStarterIsCreatedIsShownAndEndsTheProgramWithAFailure)
{
    TMessageBoxAnswers boxes;
    TProgramEntry entry = Entry();
    entry.CreateStarter = []() -> TCustomForm* {
        // The exception is thrown inside WhileReading for a data file, which adds the file's path
        // to what goes to stderr.
        return WhileReading("/opt/title/i/data3.i", []() -> TCustomForm* {
            throw Exception("Bad iStorage file format");
        });
    };
    testing::internal::CaptureStderr();
    // A failure while the starter is created gives exit code 1. Standard error gets the program
    // name, the message and the file being read. The message box shows only the message with a
    // full stop added, as an error with a single OK button, and the lock is still released.
    EXPECT_EQ(RunProgram(entry), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "hearth: Bad iStorage file format (reading '/opt/title/i/data3.i')\n");
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text, "Bad iStorage file format.");
    EXPECT_EQ(boxes.Requests[0].Flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(OtherCopy("\\opt\\title\\hearth")->First()); // the lock was released
}
