/*
 * Reads window text forms that hold TiStorage archives and a component owning a loader, and checks
 * that each archive opens while the window is read and that the loader finds its storages by
 * component name. The first test writes two archives into a program folder fixture, reads a window
 * whose iPages part names both storages and the language 'lt', and reads "i\~\title.txt" through
 * the loader; the text it gets comes from data5.i, the archive named as Storage1. The second test
 * names an archive that was never written and expects the read to throw.
 */
#include "ArchiveFixtures.h"

#include "core/Files.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "components/Properties.h"
#include "resources/ResourceClasses.h"
#include "resources/iLoaders.h"
#include "stream/StreamConversions.h"
#include "support/StreamedWindow.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a page set: a component that owns a loader.
class TLoaderOwner : public TComponent {
    HEARTH_CLASS(TLoaderOwner, TComponent)
    using TComponent::TComponent;
    // Published under the name "Loader", so the text form sets its members as Loader.Storage,
    // Loader.Storage1 and Loader.Language.
    TiLoader Loader;
};

const TClassInfo& TLoaderOwner::StaticClassInfo()
{
    // Built once, on the first call; the reader maps the "Loader" sub-properties onto the member
    // through this one property.
    static const TClassInfo info = TClassInfo::Make<TLoaderOwner>("TLoaderOwner", {
        Property("Loader", &TLoaderOwner::Loader),
    });
    return info;
}

} // namespace

TEST(StreamedResources, ArchivesOpenWhileTheWindowIsReadAndLoadersReferToThem)
{
    RegisterResourceClasses();
    // Both registrations come before the read, so the reader can create TiStorage and TLoaderOwner
    // from their class names.
    RegisterClasses<TLoaderOwner>();
    ProgramFolderFixture program;
    program.Write("i/data4.i", ArchiveOf({{"i\\lt\\title.txt", "archive 4"}}));
    program.Write("i/data5.i", ArchiveOf({{"i\\lt\\title.txt", "archive 5"}}));

    TComponent window(nullptr);
    ReadWindowText(window, "object iForma: TComponent\n"
                       "  object iStorage: TiStorage\n"
                       "    FileName = 'i\\data4.i'\n"
                       "    Opened = True\n"
                       "  end\n"
                       "  object iStorageProjekty: TiStorage\n"
                       "    FileName = 'i\\data5.i'\n"
                       "    Opened = True\n"
                       "  end\n"
                       "  object iPages: TLoaderOwner\n"
                       "    Loader.Storage = iStorage\n"
                       "    Loader.Storage1 = iStorageProjekty\n"
                       "    Loader.Language = 'lt'\n"
                       "  end\n"
                       "end\n");
    auto* pages = StreamedPart<TLoaderOwner>(window, "iPages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->Loader.Storage(), window.FindComponent("iStorage"));
    // Only "i\lt\title.txt" is stored, so the '~' folder in this name has to end up at 'lt' for
    // the read to succeed.
    TiLoaderStream stream = pages->Loader.OpenStreamHeld("i\\~\\title.txt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->ReadRest(), "archive 5");
}

TEST(StreamedResources, AMissingArchiveStopsTheWindowWithItsPath)
{
    RegisterResourceClasses();
    ProgramFolderFixture program;
    TComponent window(nullptr);
    try {
        ReadWindowText(window, "object iStarter: TComponent\n"
                           "  object iStorage: TiStorage\n"
                           "    FileName = 'i\\data3.i'\n"
                           "    Opened = True\n"
                           "  end\n"
                           "end\n");
        FAIL() << "the window was read";
    } catch (const std::exception& error) {
        // The message must name the component and the full path under the title folder, with a
        // forward slash before "i/data3.i".
        EXPECT_NE(std::string(error.what()).find("Can't open iStorage file '" + NativePath(program.TitleFolder()) + "/i/data3.i'"),
                  std::string::npos)
            << error.what();
    }
}
