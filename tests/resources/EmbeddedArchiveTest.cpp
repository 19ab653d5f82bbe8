#include "core/Streams.h"
#include "resources/iStorages.h"

#include <gtest/gtest.h>

// The archive tests/data/embedded.i is compiled into this test program by the
// build, the way the program carries archives of its own.
TEST(EmbeddedArchive, OpensFromTheProgramItself)
{
    TiStorage storage(nullptr);
    storage.SetFileName("RES:EMBEDDED");
    storage.SetOpened(true);
    ASSERT_TRUE(storage.Opened());
    EXPECT_TRUE(storage.Exists("I\\STARTER\\GREETING.TXT"));
    TMemoryStream bytes;
    storage.Extract("i\\starter\\greeting.txt", bytes);
    EXPECT_EQ(bytes.Bytes(), "hello from inside the program\n");
}
