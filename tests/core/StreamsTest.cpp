/*
 * Tests memory and file streams: sizes and positions after writes, short reads, seeks outside the
 * data and resizing. It also checks a file written and read back, and the error raised when a file
 * cannot be opened.
 */
#include "core/Exceptions.h"
#include "core/Streams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(MemoryStream, WritesGrowReadsStopAtTheEnd)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position(), 6);

    stream.SetPosition(4);
    char buffer[8] = {};
    // Read returns the count it could copy, 2 from position 4 of 6, whereas ReadBuffer raises
    // EReadError when it gets fewer bytes than asked.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);

    // Writing past the end leaves zeros in the gap.
    EXPECT_EQ(stream.Seek(8, TSeekOrigin::soBeginning), 8);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(stream.Bytes(), std::string("abcdef\0\0z", 9));

    // A position before the start cannot be reached and leaves the position.
    EXPECT_EQ(stream.Seek(-20, TSeekOrigin::soCurrent), -1);
    EXPECT_EQ(stream.Position(), 9);

    stream.SetSize(3);
    // Shrinking below the position pulls the position back to the new end, so 9 becomes 3.
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(stream.Bytes(), "abc");
}

TEST(FileStream, RoundTripsAndReportsMissingFilesByName)
{
    TempFolder folder;
    const std::string name = folder.File("a.bin");
    {
        TFileStream out(name, TFileMode::fmCreate);
        out.WriteBuffer("hello", 5);
    }
    TMemoryStream in;
    in.LoadFromFile(name);
    EXPECT_EQ(in.Bytes(), "hello");

    try {
        TFileStream missing(folder.File("none.bin"), TFileMode::fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& error) {
        // rfind from index 0 checks only that the message starts with the quoted name; the text
        // after it is not compared.
        EXPECT_EQ(error.Message().rfind("Cannot open file \"" + folder.File("none.bin") + "\". ", 0), 0u);
    }
    // Opening a folder for reading raises the same error.
    EXPECT_THROW(TFileStream(folder.Path().string(), TFileMode::fmOpenRead), EFOpenError);
}
