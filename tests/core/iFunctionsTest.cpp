/*
 * Tests the core helper functions: clamping and rounding, little-endian stream reads and writes
 * that raise EReadError or EWriteError on short transfers, raw memory fills, moves and swaps,
 * machine and temporary-folder queries, shell opening through a handler hooked in by
 * TScopedShellOpen, and error texts that name an object's class. Each test stands alone. The Shell
 * fixture installs a recording handler before each test and removes it afterwards, which
 * ShellWithoutHandler depends on. Table-driven cases use SCOPED_TRACE or streamed messages so a
 * failure names its row.
 */
#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/StringLists.h"
#include "core/iFunctions.h"

#include "ErrorText.h"
#include "support/ScopedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// When min exceeds max the checks are ordered, not symmetric: 7 with min 10 and max 5 is above max
// and gives 5, while 3 is not above 5 but is below 10 and gives 10. One table drives the int,
// double, word and delta forms.
TEST(Clamp, AboveMaxWinsOverBelowMin)
{
    struct Case {
        int value, min, max, expected;
    };
    for (const Case& c : {Case{5, 0, 10, 5}, Case{-1, 0, 10, 0}, Case{11, 0, 10, 10},
                          // min above max: "above max" is tested first
                          Case{7, 10, 5, 5}, Case{3, 10, 5, 10}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Clamp(c.value, c.min, c.max), c.expected);
        EXPECT_EQ(Clamp(double(c.value), double(c.min), double(c.max)), double(c.expected));
        // Shifting every value by 100 keeps the word cases positive, so -1 becomes 99 and clamps
        // up to 100 without wrapping the unsigned type.
        uint16_t word = uint16_t(c.value + 100);
        ClampWord(word, uint16_t(c.min + 100), uint16_t(c.max + 100));
        EXPECT_EQ(word, c.expected + 100);
        int32_t v = c.value;
        // ClampDelta returns how far it moved the value, expected minus original: -1 clamped to 0
        // returns 1, and 11 clamped to 10 returns -1.
        EXPECT_EQ(ClampDelta(v, c.min, c.max), c.expected - c.value);
        EXPECT_EQ(v, c.expected);
    }
}

TEST(Round, TiesGoToEvenAndLimitsSaturate)
{
    struct Case {
        double value;
        int32_t expected;
    };
    // Ties go to the even neighbour (2.5 gives 2, 1.5 gives 2), values past the int32 range
    // saturate to its limits, and NaN gives 0.
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2},
                          Case{2.4999, 2}, Case{2.5001, 3}, Case{1e12, std::numeric_limits<int32_t>::max()},
                          Case{-1e12, std::numeric_limits<int32_t>::min()}, Case{std::nan(""), 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round(c.value), c.expected);
    }
}

namespace {

// A stream that takes at most `room` bytes in all.
class TFullStream : public TMemoryStream {
public:
    // room_ is the total left for all writes together; each Write passes at most that much to the
    // memory stream and subtracts what was put, so once it reaches 0 every write returns 0.
    explicit TFullStream(int64_t room) : room_(room) {}
    int64_t Write(const void* buffer, int64_t count) override
    {
        const int64_t put = TMemoryStream::Write(buffer, std::min(count, room_));
        room_ -= put;
        return put;
    }

private:
    int64_t room_;
};

} // namespace

TEST(StreamHelpers, ReadValuesInTheirStoredForm)
{
    // An integer (little-endian), a double, two chars, a complemented string.
    std::string bytes = std::string("\x78\x56\x34\x12", 4);
    const double half = 0.5;
    bytes.append(reinterpret_cast<const char*>(&half), 8);
    bytes += "ok";
    // The string form is a four-byte length (3 here) followed by each character bit-complemented;
    // StreamReadString undoes the complement.
    bytes += std::string("\x03\x00\x00\x00", 4) + char(~'a') + char(~'b') + char(~'\xE9');
    bytes += std::string("\x00\x00\x00\x00", 4); // an empty string
    bytes += "\xFE";
    TMemoryStream stream(bytes);

    EXPECT_EQ(StreamReadInteger(stream), 0x12345678);
    EXPECT_EQ(StreamReadDouble(stream), 0.5);
    EXPECT_EQ(StreamReadChars(stream, 2), "ok");
    EXPECT_EQ(StreamReadString(stream), "ab\xE9");
    EXPECT_EQ(StreamReadString(stream), "");
    EXPECT_EQ(StreamReadByte(stream), 0xFE);
    // Position equals Size only if the reads together consumed every byte, so no helper read more
    // or less than its stored form.
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(StreamHelpers, EveryShortReadRaisesItsOwnText)
{
    struct Case {
        const char* expected;
        std::string content; // one byte short of what the read wants
        std::function<void(TStream&)> read;
    };
    // The two string cases fail at different steps: a three-byte length field, and a length of 2
    // with only one character after it; both raise the same text.
    const std::vector<Case> cases = {
        {"iStreamRead - read error", "abc", [](TStream& s) { char b[4]; StreamRead(s, b, 4); }},
        {"iStreamReadByte - read error", "", [](TStream& s) { StreamReadByte(s); }},
        {"iStreamReadInteger - read error", "abc", [](TStream& s) { StreamReadInteger(s); }},
        {"iStreamReadDouble - read error", "1234567", [](TStream& s) { StreamReadDouble(s); }},
        {"iStreamReadChars - read error", "abc", [](TStream& s) { StreamReadChars(s, 4); }},
        {"iStreamReadString - read error", "\x02\x00\x00", [](TStream& s) { StreamReadString(s); }},
        {"iStreamReadString - read error", std::string("\x02\x00\x00\x00x", 5),
         [](TStream& s) { StreamReadString(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TMemoryStream stream(c.content);
        EXPECT_EQ(ErrorText<EReadError>([&] { c.read(stream); }), c.expected);
    }
}

TEST(StreamHelpers, DamagedStringLengthsFailWithoutTakingTheMemory)
{
    // Lengths of 0x7FFFFFFF, all bits set, and 5 each exceed the three bytes that follow, and each
    // must raise the read error.
    for (const std::string& length : {std::string("\xFF\xFF\xFF\x7F", 4), std::string("\xFF\xFF\xFF\xFF", 4),
                                      std::string("\x05\x00\x00\x00", 4)}) {
        TMemoryStream stream(length + "abc");
        EXPECT_EQ(ErrorText<EReadError>([&] { StreamReadString(stream); }), "iStreamReadString - read error");
    }
    TMemoryStream stream("abc");
    // A negative count raises, while a count of 0 returns an empty string without raising.
    EXPECT_EQ(ErrorText<EReadError>([&] { StreamReadChars(stream, -1); }), "iStreamReadChars - read error");
    EXPECT_EQ(StreamReadChars(stream, 0), "");
}

TEST(StreamHelpers, WritesAreExactOrRaise)
{
    TMemoryStream stream;
    StreamWriteInteger(stream, -2);
    StreamWrite(stream, "xy", 2);
    // -2 is stored little-endian as FE FF FF FF, and StreamWrite appends the two bytes with no
    // length prefix.
    EXPECT_EQ(stream.Bytes(), std::string("\xFE\xFF\xFF\xFFxy", 6));

    TFullStream full(3);
    // A room of 3 takes only part of a four-byte integer, and the short write raises.
    EXPECT_EQ(ErrorText<EWriteError>([&] { StreamWriteInteger(full, 1); }), "iStreamWriteInteger - write error");
    // A fresh stream is needed because the first one's room is now 0 after taking 3 bytes.
    TFullStream fuller(3);
    EXPECT_EQ(ErrorText<EWriteError>([&] { StreamWrite(fuller, "abcd", 4); }), "iStreamWrite - write error");
}

TEST(MemoryHelpers, FillMoveAndSwapRuns)
{
    uint8_t bytes[8] = {};
    // Only the first three bytes are set to 7.
    FillBytes(bytes, 3, 7);
    FillBytes(bytes + 3, -1, 9); // a negative count does nothing
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t> {7, 7, 7, 0, 0}));

    uint16_t words[3] = {};
    // Only words[0] and words[1] are filled; words[2] stays 0.
    FillWords(words, 2, 0xBEEF);
    EXPECT_EQ(words[1], 0xBEEF);
    EXPECT_EQ(words[2], 0);

    uint32_t longs[5] = {1, 2, 3, 4, 5};
    // Arguments are source, destination, count: longs[0..2] land on longs[1..3] as if copied
    // through a buffer.
    MoveLongs(longs, longs + 1, 3); // overlapping runs move as a whole
    EXPECT_EQ(std::vector<uint32_t>(longs, longs + 5), (std::vector<uint32_t> {1, 1, 2, 3, 5}));
    FillLongs(longs, 2, 0xCAFEF00D);
    EXPECT_EQ(longs[1], 0xCAFEF00Du);
    // Copies bytes[0..2] onto bytes[2..4], turning the two trailing zeros into 7.
    MoveBytes(bytes, bytes + 2, 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t> {7, 7, 7, 7, 7}));
    // A negative count moves nothing, so bytes[0] keeps 7.
    MoveBytes(bytes + 5, bytes, -3);
    EXPECT_EQ(bytes[0], 7);

    int32_t a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    // Swaps the first two elements of each array pairwise; the third ones stay.
    Swap(a, b, 2);
    EXPECT_EQ(std::vector<int32_t>(a, a + 3), (std::vector<int32_t> {4, 5, 3}));
    EXPECT_EQ(std::vector<int32_t>(b, b + 3), (std::vector<int32_t> {1, 2, 6}));
    // A negative count swaps nothing.
    Swap(a, b, -2);
    EXPECT_EQ(a[0], 4);
    uint8_t x[2] = {1, 2}, y[2] = {3, 4};
    Swap(x, y, 1);
    EXPECT_EQ(x[0], 3);
    EXPECT_EQ(y[0], 1);
    // The two-argument Swap exchanges single values.
    Swap(x[0], x[1]);
    Swap(a[0], a[2]);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(a[0], 3);
}

TEST(Machine, ReportsProcessorKernelAndTemporaryFolder)
{
#if defined(__x86_64__)
    EXPECT_TRUE(HasMMX()); // every 64-bit x86 processor has MMX
#else
    EXPECT_FALSE(HasMMX());
#endif
    EXPECT_GE(SystemMajorVersion(), 2);

    // setenv may invalidate the pointer getenv returned, so the value is copied into restore
    // before TMPDIR changes; if TMPDIR was unset it stays unset afterwards.
    const char* saved = std::getenv("TMPDIR");
    const std::string restore = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp/hearth", 1);
    // TempPath turns slashes into backslashes and ends with exactly one backslash whether or not
    // TMPDIR did; without TMPDIR it falls back to \tmp\.
    EXPECT_EQ(TempPath(), "\\var\\tmp\\hearth\\");
    setenv("TMPDIR", "/scratch/", 1);
    EXPECT_EQ(TempPath(), "\\scratch\\");
    unsetenv("TMPDIR");
    EXPECT_EQ(TempPath(), "\\tmp\\");
    if (saved)
        setenv("TMPDIR", restore.c_str(), 1);
}

// Fixture that installs, for each test, a shell handler recording every request and answering with
// accept.
class Shell : public testing::Test {
protected:
    void SetUp() override
    {
        shell.emplace([this](const TShellRequest& request) {
            requests.push_back(request);
            return accept;
        });
    }
    void TearDown() override
    {
        // The handler is removed and the application window reset to 0 so the next test starts
        // with neither.
        shell.reset();
        SetApplicationWindow(0);
    }

    std::optional<TScopedShellOpen> shell;
    std::vector<TShellRequest> requests;
    // What the handler answers; ShellOpen returns it as its own result.
    bool accept = true;
};

TEST_F(Shell, ShellOpenHandsOverExactlyWhatItWasGiven)
{
    struct Case {
        int show;
        TShellShow expected;
    };
    // Show codes 1, 2 and 3 map to maximized, minimized and no-activate; 0 and every other value,
    // negative included, map to normal.
    for (const Case& c : {Case{1, TShellShow::ssMaximized}, Case{2, TShellShow::ssMinimized},
                          Case{3, TShellShow::ssNoActivate}, Case{0, TShellShow::ssNormal},
                          Case{5, TShellShow::ssNormal}, Case{-1, TShellShow::ssNormal}}) {
        requests.clear();
        EXPECT_TRUE(ShellOpen("\\data\\doc.pdf", "-x \"a b\"", "\\data\\", 42, c.show));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].File, "\\data\\doc.pdf");
        EXPECT_EQ(requests[0].Parameters, "-x \"a b\"");
        EXPECT_EQ(requests[0].Folder, "\\data\\");
        EXPECT_EQ(requests[0].Window, 42);
        EXPECT_EQ(requests[0].Show, c.expected);
    }
    accept = false;
    // With accept false the handler refuses and ShellOpen returns false.
    EXPECT_FALSE(ShellOpen("x", "", "", 0, 0));
}

TEST_F(Shell, OpenURLPutsHttpInFrontOfTextsWithoutAScheme)
{
    // OpenURL takes its window from SetApplicationWindow rather than from an argument.
    SetApplicationWindow(7);
    struct Case {
        const char* text;
        const char* opened;
    };
    for (const Case& c : {Case{"www.example.com", "http://www.example.com"},
                          Case{"http://example.com/a", "http://example.com/a"},
                          Case{"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
                          Case{"MailTo:someone@example.com", "MailTo:someone@example.com"},
                          Case{"https://example.com", "https://example.com"},
                          Case{"ftp://example.com", "http://ftp://example.com"},
                          Case{"http:/", "http://http:/"},
                          Case{"", "http://"}}) {
        requests.clear();
        EXPECT_TRUE(OpenURL(c.text));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].File, c.opened);
        EXPECT_EQ(requests[0].Parameters, "");
        EXPECT_EQ(requests[0].Window, 7);
        EXPECT_EQ(requests[0].Show, TShellShow::ssNormal);
    }
}

TEST(ShellWithoutHandler, NothingCanBeOpened)
{
    // With no handler installed the requests go nowhere, and both calls report failure.
    EXPECT_FALSE(ShellOpen("\\a.pdf", "", "", 0, 0));
    EXPECT_FALSE(OpenURL("example.com"));
}

TEST(Errors, RaiseObjectErrorNamesClassAndOperation)
{
    EXPECT_EQ(ErrorText<Exception>([] { RaiseError("plain text"); }), "plain text");
    TStringList list;
    // The object's class name and the operation are joined with a dot, then a colon and the
    // message; with a null object only the operation is kept.
    EXPECT_EQ(ErrorText<Exception>([&] { RaiseObjectError(&list, "Load", "bad data"); }),
              "TStringList.Load:bad data");
    EXPECT_EQ(ErrorText<Exception>([] { RaiseObjectError(nullptr, "Load", "bad data"); }), "Load:bad data");
}
