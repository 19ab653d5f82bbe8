// The plans of a design and the furniture on them, on the offscreen title
// driven with the mouse and keys: the plan view with its legends, pieces
// dragged from the catalogue onto a plan, turned, moved and removed, the
// arrangement kept across designs and a restart, the mirrored plan, the
// ruler, and the scroll bars.
#include "ShellFixtures.h"

#include "app/FurnitureArrangement.h"
#include "app/FurnitureOldItem.h"
#include "app/FurnitureOldMaster.h"
#include "app/FurnitureStore.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectRulers.h"
#include "pages/iEffectTexts.h"
#include "platform/Registry.h"
#include "support/ScopedPlatformHooks.h"

using namespace title_test;

namespace {

class PlansTest : public ShellTest {
protected:
    void Restart()
    {
        for (TComponentRef<TCustomForm>* form : {&ProgramState().MainWindow, &ProgramState().Starter}) {
            if (TCustomForm* live = form->Get()) {
                *form = nullptr;
                live->Free();
            }
        }
        ClearLanguageTable();
        window = nullptr;
        Start(2, "lt", "budowa_start");
    }

    void ClickTo(const std::string& control, std::initializer_list<const char*> targets)
    {
        Click(control);
        ASSERT_TRUE(RunUntil(
            [&] {
                TiPage* page = pages->ActivePage();
                if (!page || pages->InTransition())
                    return false;
                for (const char* target : targets) {
                    if (page->Name() == target)
                        return true;
                }
                return false;
            },
            kPatience))
            << control;
        RunFor(300);
    }

    // The first design of the list, then its plans.
    void OpenPlans(const std::string& slot = "spis_projekt1_przycisk")
    {
        ClickTo("header_menu_projekty", {"spis_A1", "spis_A2", "spis_B1", "spis_B2"});
        ClickTo(slot, {"projekt_1", "projekt_2"});
        Click("projekt_menu_rzuty");
        RunFor(600);
    }

    TiFurnitureOldMaster* Master() { return Part<TiFurnitureOldMaster>(*window, "meble_master"); }
    TControl* Control(const std::string& name) { return Part<TControl>(*window, name); }
    std::vector<TiFurnitureOldItem*> Placed(int view = 1)
    {
        return Master()->PlacedItems(Part<TiGroup>(*window, "rzut_" + std::to_string(view) + "_scroller_grupa"));
    }

    // A real drag with the left button, in steps.
    void Drag(TPoint from, TPoint to, int steps = 6)
    {
        MouseMove(pages, from.X, from.Y);
        RunFor(50);
        MousePress(pages, from.X, from.Y);
        RunFor(50);
        for (int i = 1; i <= steps; ++i) {
            MouseMove(pages, from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps,
                      Qt::LeftButton);
            RunFor(30);
        }
        MouseRelease(pages, to.X, to.Y);
        RunFor(200);
    }

    static TPoint CentreOf(const TControl* c) { return MakePoint(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2); }

    TScopedRegistryFile registry;
};

TEST_F(PlansTest, TheDesignsPlansShowSideBySideWithTheirLegends)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    OpenPlans("spis_projekt2_przycisk");
    KeepSnapshot(Snapshot(pages), "plans");
    EXPECT_EQ(window->ViewMode(), 2);
}

} // namespace
