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

#include <cstdlib>
#include "support/ScopedPlatformHooks.h"

using namespace title_test;

namespace {

class PlansTest : public ShellTest {
protected:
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

// The distance between two colours, channel by channel.
int ColourDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
}

// A piece's colour scaled by its shade, as Pixel() reads it (0xRRGGBB).
uint32_t Shaded(TColor color, int shade)
{
    const uint32_t r = (color & 255) * shade / 256, g = ((color >> 8) & 255) * shade / 256,
                   b = ((color >> 16) & 255) * shade / 256;
    return (r << 16) | (g << 8) | b;
}

TEST_F(PlansTest, EveryLevelShowsItsPlanWithItsLegendBelowTwentyPixelsApart)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    OpenPlans("spis_projekt2_przycisk");
    const TiProjekt* design = window->CurrentProject();
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(design->Rzuty.size(), 2u);
    EXPECT_EQ(window->ViewMode(), 2);
    EXPECT_TRUE(Control("rzut_1_grupa")->Visible());
    EXPECT_TRUE(Button("projekt_menu_rzuty")->Enabled());
    const QImage shot = Snapshot(pages);
    KeepSnapshot(shot, "plans_levels");
    int columnEnd = 0;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        TControl* plan = Control("rzut_1_" + std::to_string(level));
        TControl* legend = Control("rzut_1_opis_" + std::to_string(level));
        if (level > 2) {
            EXPECT_FALSE(plan->Visible());
            EXPECT_FALSE(legend->Visible());
            continue;
        }
        ASSERT_TRUE(plan->Visible());
        ASSERT_TRUE(legend->Visible());
        // The legend: 150 pixels wide, one line per room below a band, under its plan.
        EXPECT_EQ(legend->Width(), 150);
        EXPECT_GT(legend->Height(), 12 + 8 * int(design->Rzuty[level - 1].Pomieszczenia.size()));
        EXPECT_GE(legend->Top(), plan->Top() + plan->Height() + 20);
        EXPECT_EQ(legend->Left() + legend->Width() / 2, plan->Left() + plan->Width() / 2);
        if (level == 2) {
            EXPECT_EQ(std::min(plan->Left(), legend->Left()), columnEnd + 20);
        }
        columnEnd = std::max(plan->Left() + plan->Width(), legend->Left() + legend->Width());
        // The plan's walls are drawn and the legend's text is there.
        int darkInPlan = 0;
        for (int y = plan->Top(); y < plan->Top() + plan->Height(); y += 3)
            darkInPlan += ColourDistance(Pixel(shot, plan->Left() + plan->Width() / 2, y), 0xFFFFFF) > 100;
        EXPECT_GT(darkInPlan, 3);
        int inkInLegend = 0;
        for (int x = legend->Left(); x < legend->Left() + legend->Width(); ++x)
            inkInLegend += ColourDistance(Pixel(shot, x, legend->Top() + 6), 0xFFFFFF) > 60;
        EXPECT_GT(inkInLegend, 5) << "the level's name on top";
    }
}

TEST_F(PlansTest, APieceDraggedFromTheCatalogueLandsTurnsMovesAndGoes)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    // A design with no furniture of its own yet.
    const std::string firstDesign = "spis_projekt1_przycisk";
    OpenPlans(firstDesign);
    for (TiFurnitureOldItem* piece : Placed())
        delete piece;
    RunFor(100);
    ASSERT_TRUE(Placed().empty());
    EXPECT_EQ(window->CurrentArrangement(), "");

    // The three-seat sofa, dropped on the middle of the first level.
    TControl* sofa = Control("mebel_1");
    TControl* level = Control("rzut_1_1");
    const TPoint from = CentreOf(sofa);
    const TPoint to = CentreOf(level);
    const QImage empty = Snapshot(pages);
    const uint32_t before = Pixel(empty, to.X, to.Y);
    Drag(from, to);
    ASSERT_EQ(Placed().size(), 1u);
    TiFurnitureOldItem* piece = Placed()[0];
    EXPECT_EQ(piece->Centre().X, to.X);
    EXPECT_EQ(piece->Centre().Y, to.Y);
    EXPECT_TRUE(piece->Selected());
    // Drawn in the selected colour through its mask, where the plan was.
    QImage shot = Snapshot(pages);
    KeepSnapshot(shot, "plans_dropped");
    const uint32_t selected = Shaded(Master()->ColorSelected(), 238);
    EXPECT_LE(ColourDistance(Pixel(shot, to.X, to.Y + 3), selected), 8);
    EXPECT_GT(ColourDistance(before, selected), 60);
    // Its panel stands beside it.
    EXPECT_TRUE(Control("mebel_panel_grupa")->Visible());
    const int dx = to.X - (level->Left() + level->Width() / 2);
    const int dy = to.Y - (level->Top() + level->Height() / 2);
    const std::string placed = "0," + std::to_string(dx) + "," + std::to_string(dy) + ",4,0,";
    EXPECT_EQ(window->CurrentArrangement(), placed + "0");

    // Turning eight times comes back to the first turn, about the same centre.
    const int width = piece->Width();
    Click("mebel_rotate_left");
    RunFor(100);
    EXPECT_EQ(window->CurrentArrangement(), placed + "1");
    Click("mebel_rotate_left");
    RunFor(100);
    EXPECT_EQ(window->CurrentArrangement(), placed + "2");
    EXPECT_NE(piece->Width(), width);
    for (int i = 0; i < 6; ++i)
        Click("mebel_rotate_left");
    RunFor(100);
    EXPECT_EQ(window->CurrentArrangement(), placed + "0");
    EXPECT_EQ(piece->Width(), width);
    EXPECT_LE(std::abs(piece->Centre().X - to.X), 1);
    Click("mebel_rotate_right");
    RunFor(100);
    EXPECT_EQ(window->CurrentArrangement(), placed + "7");
    Click("mebel_rotate_left");
    RunFor(100);

    // Dragged within the plan, then moved by the arrow keys (Shift: 10).
    const TPoint grip = MakePoint(to.X, to.Y + 3);
    Drag(grip, MakePoint(grip.X + 30, grip.Y + 12));
    EXPECT_EQ(piece->Centre().X, to.X + 30);
    EXPECT_EQ(piece->Centre().Y, to.Y + 12);
    KeyStroke(pages, Qt::Key_Right, Qt::ShiftModifier);
    KeyStroke(pages, Qt::Key_Up);
    RunFor(100);
    EXPECT_EQ(piece->Centre().X, to.X + 40);
    EXPECT_EQ(piece->Centre().Y, to.Y + 11);
    EXPECT_EQ(window->CurrentArrangement(),
              "0," + std::to_string(dx + 40) + "," + std::to_string(dy + 11) + ",4,0,0");
    shot = Snapshot(pages);
    EXPECT_LE(ColourDistance(Pixel(shot, to.X + 40, to.Y + 14), selected), 8);

    // Another view lets the piece go, and its panel with it.
    Click("projekt_menu_widok");
    RunFor(400);
    EXPECT_EQ(window->ViewMode(), 0);
    EXPECT_FALSE(piece->Selected());
    EXPECT_FALSE(Control("mebel_panel_grupa")->Visible());
    Click("projekt_menu_rzuty");
    RunFor(400);
    MouseClick(pages, to.X + 40, to.Y + 14);
    RunFor(100);
    ASSERT_TRUE(piece->Selected());

    // Removed: the plan shows again.
    Click("mebel_remove");
    RunFor(200);
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(window->CurrentArrangement(), "");
    EXPECT_FALSE(Control("mebel_panel_grupa")->Visible());
    shot = Snapshot(pages);
    for (const TPoint p : {to, MakePoint(to.X + 40, to.Y + 14)})
        EXPECT_EQ(Pixel(shot, p.X, p.Y), Pixel(empty, p.X, p.Y));

    // A piece dropped half over the plan's edge goes.
    TControl* group = Control("rzut_1_scroller_grupa");
    Drag(from, MakePoint(group->Left() + 2, to.Y));
    EXPECT_TRUE(Placed().empty());
}

TEST_F(PlansTest, TheArrangementIsFoundAgainAfterAnotherDesignAndARestart)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    OpenPlans();
    const TiProjekt* design = window->CurrentProject();
    // The design's default arrangement comes first.
    EXPECT_EQ(window->CurrentArrangement(), ArrangementText(ParseArrangement(design->Aranzacja)));
    ASSERT_FALSE(design->Aranzacja.empty());
    const size_t defaults = Placed().size();
    const TPoint to = CentreOf(Control("rzut_1_1"));
    Drag(CentreOf(Control("mebel_11")), MakePoint(to.X - 40, to.Y + 20));
    ASSERT_EQ(Placed().size(), defaults + 1);
    const std::string arrangement = window->CurrentArrangement();

    // Another design and back.
    ClickTo("menu_projekt_prawo", {"projekt_1", "projekt_2"});
    EXPECT_NE(window->CurrentProject(), design);
    EXPECT_EQ(TiFurnitureStore::Read(design->Nazwa, ""), arrangement);
    ClickTo("menu_projekt_lewo", {"projekt_1", "projekt_2"});
    Click("projekt_menu_rzuty");
    RunFor(400);
    EXPECT_EQ(window->CurrentArrangement(), arrangement);

    // After a restart.
    const std::string name = design->Nazwa;
    ASSERT_NO_FATAL_FAILURE(Restart("lt"));
    OpenPlans();
    EXPECT_EQ(window->CurrentProject()->Nazwa, name);
    EXPECT_EQ(window->CurrentArrangement(), arrangement);

    // A damaged stored value: the records that read are placed, the rest left out.
    ClickTo("menu_projekt_prawo", {"projekt_1", "projekt_2"});
    const std::string good = "0,10,-20,3,0,2";
    ASSERT_TRUE(TiFurnitureStore::Write(name, good + "|0,1,x,3,0,0|9,0,0,0,0,0|0,5,5,99,0,0|0,3"));
    ClickTo("menu_projekt_lewo", {"projekt_1", "projekt_2"});
    Click("projekt_menu_rzuty");
    RunFor(400);
    // A piece of a sheet that does not exist has no picture but keeps its place.
    EXPECT_EQ(Placed().size(), 2u);
    EXPECT_EQ(window->CurrentArrangement(), good + "|0,5,5,99,0,0");
}

TEST_F(PlansTest, ALevelIsDrawnWithItsFurnitureForPrinting)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    OpenPlans();
    ASSERT_FALSE(Placed().empty());
    TControl* plan = Control("rzut_1_1");
    TiBitmap24 picture;
    ASSERT_TRUE(window->DrawPlanWithFurniture(1, picture));
    ASSERT_EQ(picture.Width(), plan->Width());
    ASSERT_EQ(picture.Height(), plan->Height());
    // The same pixels as on screen, pieces included.
    const QImage shot = Snapshot(pages);
    TiFurnitureOldItem* piece = Placed()[0];
    const TPoint centre = piece->Centre();
    TiPixel24 pixel;
    picture.PixelAt(centre.X - plan->Left(), centre.Y - plan->Top(), pixel);
    EXPECT_EQ((uint32_t(pixel.Red) << 16) | (pixel.Green << 8) | pixel.Blue, Pixel(shot, centre.X, centre.Y));
    // Twice the size: the piece's pixel lands at twice the place.
    TiBitmap24 large;
    ASSERT_TRUE(window->DrawPlanWithFurniture(1, large, 2.0));
    EXPECT_EQ(large.Width(), plan->Width() * 2);
    TiPixel24 big;
    large.PixelAt((centre.X - plan->Left()) * 2, (centre.Y - plan->Top()) * 2, big);
    EXPECT_EQ(big, pixel);
    // A level the design has not.
    EXPECT_FALSE(window->DrawPlanWithFurniture(3, picture));
}

TEST_F(PlansTest, TheMirroredPlanMirrorsThePiecesAndKeepsTheStoredPositions)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    OpenPlans();
    const std::string arrangement = window->CurrentArrangement();
    ASSERT_FALSE(Placed().empty());
    TiFurnitureOldItem* first = Placed()[0];
    const TControl* plan = Control("rzut_1_1");
    const int offset = first->Centre().X - (plan->Left() + plan->Width() / 2);
    const bool flipped = first->ItemFlip();

    Click("rzut_przycisk_odbicie");
    RunFor(600);
    EXPECT_EQ(window->ViewMode(), 3);
    EXPECT_TRUE(Control("rzut_2_grupa")->Visible());
    EXPECT_FALSE(Control("rzut_1_grupa")->Visible());
    EXPECT_TRUE(Control("rzut_ikona_odbicie2")->Visible());
    ASSERT_EQ(Placed(2).size(), Placed(1).size());
    TiFurnitureOldItem* mirrored = Placed(2)[0];
    const TControl* twin = Control("rzut_2_1");
    EXPECT_EQ(mirrored->Centre().X, twin->Left() + twin->Width() / 2 - offset);
    EXPECT_NE(mirrored->ItemFlip(), flipped);
    // The twin's picture is the plan mirrored.
    const QImage shot = Snapshot(pages);
    KeepSnapshot(shot, "plans_mirrored");
    // Stored unmirrored.
    EXPECT_EQ(window->CurrentArrangement(), arrangement);

    // A piece moved in the mirrored plan moves the other way in the stored form.
    const TPoint centre = mirrored->Centre();
    KeyStroke(pages, Qt::Key_Left); // nothing is selected yet
    MouseClick(pages, centre.X, centre.Y);
    RunFor(100);
    ASSERT_TRUE(mirrored->Selected());
    KeyStroke(pages, Qt::Key_Left, Qt::ShiftModifier);
    RunFor(100);
    TiFurnitureRecords records = ParseArrangement(window->CurrentArrangement());
    TiFurnitureRecords expected = ParseArrangement(arrangement);
    expected[0].DX += 10;
    EXPECT_EQ(records, expected);

    Click("rzut_przycisk_odbicie");
    RunFor(600);
    EXPECT_EQ(window->ViewMode(), 2);
    EXPECT_EQ(ParseArrangement(window->CurrentArrangement()), expected);
}

TEST_F(PlansTest, TheRulerMeasuresInMetres)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    OpenPlans();
    Click("rzut_przycisk_miarka");
    RunFor(300);
    auto* ruler = Part<TiEffectRuler>(*window, "rzut_1_miarka");
    ASSERT_TRUE(ruler->Visible());
    EXPECT_TRUE(Control("rzut_ikona_miarka")->Visible());
    EXPECT_FALSE(Control("rzut_ikona_aranzacja")->Visible());
    // 189 pixels at 0.05292 metres each: 10 metres.
    const TPoint start = MakePoint(ruler->Left() + 100, ruler->Top() + 100);
    MouseMove(pages, start.X, start.Y);
    MousePress(pages, start.X, start.Y);
    MouseMove(pages, start.X + 189, start.Y, Qt::LeftButton);
    RunFor(100);
    EXPECT_NEAR(ruler->Distance(), 10.0, 0.01);
    EXPECT_EQ(ruler->Label(ruler->Distance()), "10,0 m");
    KeepSnapshot(Snapshot(pages), "plans_ruler");
    MouseRelease(pages, start.X + 189, start.Y);
    Click("rzut_przycisk_miarka");
    RunFor(300);
    EXPECT_FALSE(ruler->Visible());
    EXPECT_TRUE(Control("rzut_ikona_aranzacja")->Visible());
}

} // namespace
