/*
 * Tests the string list. Index errors name the bad index, and a sorted list orders and searches
 * ignoring case and keeps the first of equal entries. Text splits at CR LF, LF or CR and joins
 * with CR LF, and changes fire OnChange.
 */
#include "core/Exceptions.h"
#include "core/StringLists.h"

#include <gtest/gtest.h>

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list{"a", "b"};
    try {
        (void)list[5];
        FAIL();
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Delete(-1), EListError);
}

TEST(StringList, SortedListsFindIgnoringCaseAndDropDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        list.Add(s);
    // apple is dropped because, ignoring case, it equals Apple.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "Apple");
    EXPECT_EQ(list[2], "pear");
    EXPECT_EQ(list.IndexOf("FIG"), 1);
    EXPECT_EQ(list.IndexOf("kiwi"), -1);
}

TEST(StringList, TextSplitsAtEveryLineBreakKind)
{
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour\r\n\r\n");
    // The break ending the last line adds no entry, so the trailing CR LF pair yields a single
    // empty string.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"one", "two", "three", "four", ""}));
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n\r\n");

    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Add("five");
    list.Delete(0);
    // Add and Delete each fire OnChange exactly once.
    EXPECT_EQ(changes, 2);
}
