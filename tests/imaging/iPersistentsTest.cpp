/*
 * Tests the persistent base of effect bitmaps. Each test runs inside an offscreen application that
 * is set up before it. Changed must reach the container only while one is set and still alive.
 * GetLoader must walk up the parent chain from the container to the nearest loader host. After a
 * first explicit Load, a bitmap must reload through that loader when its file name changes. The
 * container's invalidation count is checked along the way.
 */
#include "EffectFixtures.h"

#include "imaging/iEffectBitmaps.h"
#include "imaging/iPersistents.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace effects;

namespace {

class PersistentTest : public ::testing::Test {
protected:
    // The offscreen application is set up before each test, ahead of any object the test builds.
    void SetUp() override { UseOffscreenApplication(); }
};

} // namespace

TEST_F(PersistentTest, ChangedAsksTheContainerAndForgetsADestroyedOne)
{
    TiPersistent persistent;
    persistent.Changed(); // no container: nothing happens

    auto container = std::make_unique<TCountingContainer>();
    persistent.SetContainer(container.get());
    persistent.Changed();
    // One Changed call reaches the set container as exactly one invalidation.
    EXPECT_EQ(container->Invalidations, 1);

    // Destroying the container clears the persistent's reference, so the Changed that follows runs
    // with no container, as in the first call.
    container.reset();
    EXPECT_EQ(persistent.Container(), nullptr);
    persistent.Changed();
}

TEST_F(PersistentTest, FindsTheLoaderOfTheNearestPageSet)
{
    TLoaderHost outer;
    TLoaderHost inner;
    TCountingContainer page;
    TCountingContainer panel;
    // The chain runs panel, page, inner, outer, and only the two TLoaderHost objects carry an
    // OwnLoader.
    inner.SetParent(&outer);
    page.SetParent(&inner);
    panel.SetParent(&page);

    TiPersistent persistent;
    EXPECT_EQ(persistent.GetLoader(), nullptr);
    persistent.SetContainer(&panel);
    // From panel the search passes page and stops at inner, the nearest host, never reaching
    // outer.
    EXPECT_EQ(persistent.GetLoader(), &inner.OwnLoader);
    persistent.SetContainer(&inner);
    // A host that is itself the container gives its own loader.
    EXPECT_EQ(persistent.GetLoader(), &inner.OwnLoader);
    // Cutting page off from inner leaves panel with no host above it, so no loader is found.
    page.SetParent(nullptr);
    persistent.SetContainer(&panel);
    EXPECT_EQ(persistent.GetLoader(), nullptr);
    panel.SetParent(nullptr);
}

TEST_F(PersistentTest, ReloadsOnlyWhatIsLoadedThroughTheContainersLoader)
{
    // A fixed seed makes the random pixel contents the same on every run.
    std::mt19937 random(3);
    TPictureFolder folder;
    folder.Add("a.efx", *fixtures::MakeBuffer<TiBitmap24>(4, 3, random));
    folder.Add("b.efx", *fixtures::MakeBuffer<TiBitmap24>(6, 5, random));
    TLoaderHost pages;
    // The host's loader reads from the folder that holds the two test pictures.
    pages.OwnLoader.SetBaseDir(folder.Loader.BaseDir());
    TCountingContainer page;
    page.SetParent(&pages);

    TiEffectBitmap bitmap;
    bitmap.SetContainer(&page);
    bitmap.SetFileName("a.efx");
    EXPECT_FALSE(bitmap.Loaded()); // not loaded: a new name loads nothing
    bitmap.Reload();
    EXPECT_FALSE(bitmap.Loaded());

    // An explicit Load through the container's loader marks the bitmap loaded; only after that
    // does a new name load the named file.
    bitmap.Load(bitmap.GetLoader());
    EXPECT_EQ(bitmap.ImageWidth(), 4);
    // The count is reset so that the check below covers only the file name change.
    page.Invalidations = 0;
    bitmap.SetFileName("b.efx");
    EXPECT_TRUE(bitmap.Loaded());
    EXPECT_EQ(bitmap.ImageWidth(), 6);
    EXPECT_EQ(page.Invalidations, 1);

    // A damaged replacement: nothing is loaded, the container still redraws
    // and the caller hears of it.
    folder.Add("c.efx", std::string("BAD"));
    EXPECT_THROW(bitmap.SetFileName("c.efx"), Exception);
    EXPECT_FALSE(bitmap.Loaded());
    EXPECT_EQ(bitmap.ImageWidth(), 0);
    EXPECT_EQ(page.Invalidations, 2);
    page.SetParent(nullptr);
}
