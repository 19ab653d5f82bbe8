// The lines on standard error: an error with the file that was being read,
// and media left out, each name once in a run.
#include "core/Exceptions.h"
#include "core/ProblemReports.h"
#include "core/ReadingFiles.h"

#include <gtest/gtest.h>

TEST(ProblemReportsTest, AnErrorNamesTheInnermostFileThatWasBeingRead)
{
    try {
        WhileReading("/data/tistarter.dfm", [] {
            WhileReading("/data/i/data3.i", [] { throw Exception("Bad iStorage file format"); });
        });
        FAIL() << "nothing raised";
    } catch (const std::exception& error) {
        EXPECT_EQ(ProblemLine(error), "Bad iStorage file format (reading '/data/i/data3.i')");
        testing::internal::CaptureStderr();
        ReportError(error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "hearth: Bad iStorage file format (reading '/data/i/data3.i')\n");
    }
    // An error raised outside any reading names no file.
    try {
        throw Exception("Invalid sentence identifier.");
    } catch (const std::exception& error) {
        EXPECT_EQ(ProblemLine(error), "Invalid sentence identifier.");
    }
}

TEST(ProblemReportsTest, EachMissingMediumIsReportedOnceARun)
{
    ForgetReportedMedia();
    testing::internal::CaptureStderr();
    ReportMissingMedia("picture", "i\\layout\\ekran\\bg.png", MissingFileReason);
    ReportMissingMedia("picture", "I\\Layout\\Ekran\\BG.PNG", MissingFileReason);
    ReportMissingMedia("sound", "i\\sound\\enter.wav", "wav - bad header");
    ReportMissingMedia("sound", "i\\sound\\enter.wav", "wav - bad header");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "hearth: picture 'i/layout/ekran/bg.png' left out: not found in the archives or the data folder\n"
              "hearth: sound 'i/sound/enter.wav' left out: wav - bad header\n");
    ForgetReportedMedia();
}
