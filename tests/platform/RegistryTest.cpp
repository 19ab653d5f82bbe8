// The registry stand-in: typed values under "\"-separated keys, letter case
// ignored, kept in a settings file that is replaced whole on every write.
#include "core/CodePages.h"
#include "platform/Registry.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The leading backslash makes this a full path from the root; a path without one, as in the first
// test, opens below the key already open.
const std::string kKey = "\\Software\\Vexo\\Brindle\\Korvel";

class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        // Points the store at a file in the test's temporary folder; TearDown resets it to an
        // empty path so no later test writes into a removed folder.
        SetRegistryFile(folder.File("registry.ini"));
    }
    void TearDown() override { SetRegistryFile({}); }

    // Returns the message of an ERegistryException, or "no error" if the action succeeds; any
    // other exception escapes and fails the test.
    static std::string ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const ERegistryException& error) {
            return error.what();
        }
        return "no error";
    }

    TempFolder folder;
};

} // namespace

TEST_F(RegistryTest, ValuesKeepTheirTypeAcrossSessions)
{
    {
        // This object lives only in the inner scope, so the reads below come from a fresh object,
        // as in a new session.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, true));
        // Commas and quotes inside a string are stored and read back unchanged.
        registry.WriteString("Ulubione", "12,7,\"3\"");
        registry.WriteString("Kompozycja_1", CodePageFromUtf8("Ąžuolas #A0B0C0"));
        // The relative path is joined to the open key, as CurrentPath confirms.
        ASSERT_TRUE(registry.OpenKey("Kalkulatory\\Kredytowy", true)); // below the open key
        registry.WriteFloat("kwota", 100000.25);
        registry.WriteInteger("okres", -240);
        registry.WriteBool("raty", true);
        const uint8_t bytes[] = {0, 1, 0xFE, 0x7F};
        registry.WriteBinaryData("blob", bytes, sizeof bytes);
        EXPECT_EQ(registry.CurrentPath(), kKey + "\\Kalkulatory\\Kredytowy");
    }
    TRegistry registry;
    // Key paths ignore letter case, and so do the value names read below.
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\vexo\\BRINDLE\\korvel", false));
    EXPECT_EQ(registry.ReadString("ulubione"), "12,7,\"3\"");
    EXPECT_EQ(registry.ReadString("KOMPOZYCJA_1"), CodePageFromUtf8("Ąžuolas #A0B0C0"));
    ASSERT_TRUE(registry.OpenKey(kKey + "\\kalkulatory\\kredytowy", false));
    EXPECT_EQ(registry.ReadFloat("kwota"), 100000.25);
    EXPECT_EQ(registry.ReadInteger("okres"), -240);
    EXPECT_TRUE(registry.ReadBool("raty"));
    EXPECT_EQ(registry.ReadBinaryData("blob"), (std::vector<uint8_t>{0, 1, 0xFE, 0x7F}));
    // Floats are stored as binary data, integers as integers.
    EXPECT_EQ(registry.GetDataType("kwota"), TRegDataType::rdBinary);
    EXPECT_EQ(registry.GetDataType("okres"), TRegDataType::rdInteger);
}

TEST_F(RegistryTest, MissingAndMistypedValuesRaiseTheToolkitsErrors)
{
    TRegistry registry;
    // Without create, opening a missing key returns false.
    EXPECT_FALSE(registry.OpenKey(kKey + "\\Meble", false));
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    registry.WriteString("text", "x");
    registry.WriteInteger("number", 5);
    // A missing string reads as an empty string, while missing integers and floats throw.
    EXPECT_EQ(registry.ReadString("missing"), "");
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("missing"); }), "Failed to get data for 'missing'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadFloat("missing"); }), "Failed to get data for 'missing'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("text"); }), "Invalid data type for 'text'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadString("number"); }), "Invalid data type for 'number'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadFloat("number"); }), "Invalid data type for 'number'");
    registry.WriteBinaryData("short", "abc", 3);
    // Floats are kept as binary data, yet a 3-byte binary value is still refused as a float.
    EXPECT_EQ(ErrorOf([&] { registry.ReadFloat("short"); }), "Invalid data type for 'short'");
}

TEST_F(RegistryTest, KeysAndValuesCanBeListedAndDeleted)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Meble", true));
    registry.WriteString("Dom A", "1,2,3,4,5,6");
    registry.WriteString("Dom B", "");
    // Value names come back in their written case; an empty string still counts as a value.
    EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"Dom A", "Dom B"}));
    EXPECT_TRUE(registry.ValueExists("dom a"));
    EXPECT_TRUE(registry.DeleteValue("DOM A"));
    EXPECT_FALSE(registry.ValueExists("Dom A"));
    // Deleting a value that is already gone returns false.
    EXPECT_FALSE(registry.DeleteValue("Dom A"));
    EXPECT_TRUE(registry.KeyExists(kKey + "\\meble"));
    // DeleteKey takes the full path and removes the key with its values.
    EXPECT_TRUE(registry.DeleteKey(kKey + "\\Meble"));
    EXPECT_FALSE(registry.KeyExists(kKey + "\\Meble"));
}

TEST_F(RegistryTest, ADamagedSettingsFileGivesErrorsNotCrashes)
{
    // The file holds a malformed integer, bad hex, an odd byte array and an unclosed section; each
    // bad entry gives a type error, while the good entry w still reads.
    folder.Write("registry.ini", "[Software]\nx=dword:12a\ny=hex:zz\nz=@ByteArray(\\x1)\nw=sz:fine\n[broken\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("x"); }), "Invalid data type for 'x'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadBinaryData("y"); }), "Invalid data type for 'y'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadString("z"); }), "Invalid data type for 'z'");
    EXPECT_EQ(registry.ReadString("w"), "fine");
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredFails)
{
    // A plain file named not-a-folder sits where the folder of the settings file would have to be,
    // so no write can be stored.
    folder.Write("not-a-folder", "x");
    SetRegistryFile(folder.File("not-a-folder/registry.ini"));
    TRegistry registry;
    // Opening with create still succeeds; the failure shows only at the write.
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    EXPECT_EQ(ErrorOf([&] { registry.WriteInteger("new", 2); }), "Failed to set data for 'new'");
    // A value name that contains a backslash also fails to be stored.
    EXPECT_EQ(ErrorOf([&] { registry.WriteString("a\\b", "x"); }), "Failed to set data for 'a\\b'");
}

TEST_F(RegistryTest, WritesReplaceTheFileWholeAndLeaveNothingBehind)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    for (int i = 0; i < 5; ++i)
        registry.WriteInteger(std::string(1, static_cast<char>('a' + i)), i);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), "registry.ini");
    TRegistry other;
    // A second object reads what the first one wrote, from the same file.
    ASSERT_TRUE(other.OpenKey(kKey, false));
    EXPECT_EQ(other.ReadInteger("e"), 4);
}
