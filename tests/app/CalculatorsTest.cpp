// The money calculators on the started title: reached from the first
// building stage, values typed with the keyboard, the figures shown, garbage and
// empty fields, and the inputs kept for the next run.
#include "ShellFixtures.h"

#include "core/CodePages.h"
#include "core/LanguageTables.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "platform/FlatSpinEdits.h"
#include "platform/Registry.h"
#include "support/ScopedPlatformHooks.h"

using namespace title_test;

namespace {

class CalculatorsTest : public ShellTest {
protected:
    // The title in Lithuanian, on the first page of the financial
    // calculator with its fields shown.
    void OpenFinancialCalculator()
    {
        ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
        Go("budowa_start_krok1", "budowa_krok1");
        Go("budowa_krok1_kalkulator", "kalkulator_finansowy");
        ASSERT_TRUE(WaitForFields("finansowy_mieszkanie_powierzchnia"));
        KeepSnapshot(Snapshot(pages), "financial_1");
    }

    // The fields of a page show once its notes have flown in.
    bool WaitForFields(const std::string& field)
    {
        return RunUntil([&] { return Part<TControl>(*window, field)->Visible(); }, kPatience);
    }

    // Clicks into a field, empties it (unless adding to what it holds) and
    // types text, then leaves it with the tab key for the next field.
    void Type(const std::string& field, const QString& text, bool empty = true)
    {
        auto* control = Part<TWinControl>(*window, field);
        MouseClick(control, control->Width() / 3, control->Height() / 2);
        RunFor(50);
        if (empty) {
            KeyStroke(control, Qt::Key_A, Qt::ControlModifier);
            KeyStroke(control, Qt::Key_Delete);
        }
        for (const QChar c : text)
            KeyStroke(control, 0, Qt::NoModifier, QString(c));
        KeyStroke(control, Qt::Key_Tab);
        RunFor(50);
    }

    std::string Shown(const std::string& output) { return Part<TFlatEdit>(*window, output)->Text(); }
    std::string Said(const std::string& text) { return Part<TiEffectText>(*window, text)->Text(); }
    double Value(const std::string& field) { return Part<TFlatSpinEditFloat>(*window, field)->Value(); }

    TScopedRegistryFile registry;
};

TEST_F(CalculatorsTest, TypedValuesGiveTheFiguresAndTheMissingAmountBecomesTheLoan)
{
    ASSERT_NO_FATAL_FAILURE(OpenFinancialCalculator());
    // The defaults: 80 m2 at 3000, fees worked out at 3 %.
    EXPECT_EQ(Shown("finansowy_mieszkanie_wartosc"), "240000");
    EXPECT_EQ(Shown("finansowy_mieszkanie_oplaty_show"), "7200");
    EXPECT_TRUE(Part<TControl>(*window, "finansowy_mieszkanie_oplaty_show")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "finansowy_mieszkanie_oplaty")->Visible());
    EXPECT_EQ(Shown("finansowy_suma_razem"), "335803");
    EXPECT_EQ(Shown("finansowy_suma_kwota"), "63003");

    // A bigger flat. The tab key went on to the price: its note is shown
    // and its note button hidden.
    Type("finansowy_mieszkanie_powierzchnia", "100");
    EXPECT_EQ(Value("finansowy_mieszkanie_powierzchnia"), 100);
    EXPECT_EQ(Shown("finansowy_mieszkanie_wartosc"), "300000");
    EXPECT_EQ(Shown("finansowy_mieszkanie_oplaty_show"), "9000");
    EXPECT_EQ(Shown("finansowy_mieszkanie_kwota"), "291000");
    EXPECT_TRUE(Part<TWinControl>(*window, "finansowy_mieszkanie_cena_m2")->Focused());
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "finansowy_uwagi")->FileActive(), 2);
    EXPECT_FALSE(Part<TControl>(*window, "finansowy_mieszkanie_cena_m2_uwaga")->Visible());
    EXPECT_TRUE(Part<TControl>(*window, "finansowy_mieszkanie_powierzchnia_uwaga")->Visible());
    // A note button turns the notes and puts the focus in its field.
    Click("finansowy_mieszkanie_powierzchnia_uwaga");
    RunFor(100);
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "finansowy_uwagi")->FileActive(), 1);
    EXPECT_TRUE(Part<TWinControl>(*window, "finansowy_mieszkanie_powierzchnia")->Focused());
    EXPECT_FALSE(Part<TControl>(*window, "finansowy_mieszkanie_powierzchnia_uwaga")->Visible());

    // Fees typed by hand: the switch off shows the field, 5000.5 counts as
    // the even 5000.
    Click("finansowy_mieszkanie_oplaty_auto");
    RunFor(100);
    EXPECT_TRUE(Part<TControl>(*window, "finansowy_mieszkanie_oplaty")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "finansowy_mieszkanie_oplaty_show")->Visible());
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "finansowy_uwagi")->FileActive(), 3);
    Type("finansowy_mieszkanie_oplaty", "5000.5");
    EXPECT_EQ(Shown("finansowy_mieszkanie_oplaty_show"), "5000");
    EXPECT_EQ(Shown("finansowy_mieszkanie_kwota"), "295000");

    // Letters typed into a number are refused and the figures stay; an
    // emptied field counts as 0.
    Type("finansowy_mieszkanie_cena_m2", "abc", false);
    EXPECT_EQ(Value("finansowy_mieszkanie_cena_m2"), 3000);
    EXPECT_EQ(Shown("finansowy_mieszkanie_wartosc"), "300000");
    Type("finansowy_mieszkanie_cena_m2", "");
    EXPECT_EQ(Value("finansowy_mieszkanie_cena_m2"), 0);
    EXPECT_EQ(Shown("finansowy_mieszkanie_wartosc"), "0");
    EXPECT_EQ(Shown("finansowy_mieszkanie_kwota"), "-5000");
    Type("finansowy_mieszkanie_cena_m2", "3000");

    // The summary: 100 m2 at 3000 less 5000 and 40000 saved make 335000;
    // the rest is missing.
    Go("kalkulator_finansowy_strona5", "kalkulator_finansowy_5");
    ASSERT_TRUE(WaitForFields("finansowy_suma_kwota"));
    KeepSnapshot(Snapshot(pages), "financial_summary");
    // The summary page has the general note; the fields left behind keep
    // their notes to themselves.
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "finansowy_uwagi")->FileActive(), 0);
    EXPECT_EQ(Shown("finansowy_suma_razem"), "335803");
    EXPECT_EQ(Shown("finansowy_suma_kwota"), "803");
    EXPECT_EQ(Said("finansowy_suma_opis"), LanguageText("finansowy_suma_brakuje"));

    // The missing amount goes to the credit calculator.
    Go("finansowy_kredytowy", "kalkulator_kredytowy");
    ASSERT_TRUE(WaitForFields("kredytowy_kwota"));
    EXPECT_EQ(Part<TFlatSpinEditFloat>(*window, "kredytowy_kwota")->Value(), 803);
    const std::string zl = CodePageFromUtf8(" zł");
    Type("kredytowy_kwota", "100000");
    EXPECT_EQ(Part<TFlatEdit>(*window, "kredytowy_oprocentowanie")->Text(), "2.75");
    EXPECT_EQ(Said("kredytowy_rata0_odsetki"), "229.17" + zl);
    EXPECT_EQ(Said("kredytowy_rata0_suma"), "542.17" + zl);
    EXPECT_EQ(Said("kredytowy_rata1_suma"), "542.17" + zl);

    // Decreasing instalments in zloty, chosen with the keyboard.
    auto* currency = Part<TFlatComboBox>(*window, "kredytowy_waluta");
    auto* kind = Part<TFlatComboBox>(*window, "kredytowy_raty");
    MouseClick(currency, 10, currency->Height() / 2);
    KeyStroke(currency, Qt::Key_Escape);
    KeyStroke(currency, Qt::Key_Down);
    RunFor(50);
    EXPECT_EQ(currency->ItemIndex(), 1);
    MouseClick(kind, 10, kind->Height() / 2);
    KeyStroke(kind, Qt::Key_Escape);
    KeyStroke(kind, Qt::Key_Down);
    RunFor(50);
    EXPECT_EQ(kind->Text(), LanguageText("kredytowy_raty_1"));
    EXPECT_EQ(Part<TFlatEdit>(*window, "kredytowy_oprocentowanie")->Text(), "6.05");
    EXPECT_EQ(Said("kredytowy_rata0_kapital"), "416.67" + zl);
    EXPECT_EQ(Said("kredytowy_rata0_odsetki"), "504.17" + zl);
    EXPECT_EQ(Said("kredytowy_rata1_suma"), "418.77" + zl);
    KeepSnapshot(Snapshot(pages), "credit_calculator");
}

TEST_F(CalculatorsTest, InputsAreKeptForTheNextRun)
{
    ASSERT_NO_FATAL_FAILURE(OpenFinancialCalculator());
    Type("finansowy_mieszkanie_powierzchnia", "64.5");
    Click("finansowy_mieszkanie_oplaty_auto");
    RunFor(100);
    ShellTest::TearDown();

    // The same configuration folder, a new start.
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFinancialCalculator());
    EXPECT_EQ(Value("finansowy_mieszkanie_powierzchnia"), 64.5);
    EXPECT_FALSE(Part<TiEffectButtonAbstract>(*window, "finansowy_mieszkanie_oplaty_auto")->Pressed());
    EXPECT_TRUE(Part<TControl>(*window, "finansowy_mieszkanie_oplaty")->Visible());
    EXPECT_EQ(Shown("finansowy_mieszkanie_wartosc"), "193500");
    // The fees the calculator had worked out stay as typed fees.
    EXPECT_EQ(Value("finansowy_mieszkanie_oplaty"), 5805);
}

} // namespace

namespace {

TEST_F(CalculatorsTest, TheBanksTableFoldsItsColumnsAndScrollsItsPartsTogether)
{
    ASSERT_NO_FATAL_FAILURE(OpenFinancialCalculator());
    Go("finansowy_link_kredytowy", "kalkulator_kredytowy");
    Go("kredytowy_porownanie", "kredyt_porownanie");
    EXPECT_EQ(Said("okno_text"), CodePageFromUtf8("Porównanie kredytów mieszkaniowych (opracowanie Korvel na podstawie "
                                                  "witryn internetowych banków - stan na dzień 08.03.2006)"));
    // Columns of the 187-pixel pictures: 180 wide, each 181 after the last.
    auto* first = Part<TControl>(*window, "kredyty_01b");
    auto* second = Part<TControl>(*window, "kredyty_02b");
    auto* third = Part<TControl>(*window, "kredyty_03b");
    EXPECT_EQ(first->Left(), 100);
    EXPECT_EQ(first->Width(), 180);
    EXPECT_EQ(second->Left(), 281);
    EXPECT_EQ(third->Left(), 462);
    EXPECT_EQ(Part<TControl>(*window, "kredyty_02l")->Left(), 284);
    EXPECT_EQ(Part<TControl>(*window, "kredyty_02h")->Left(), 281);
    KeepSnapshot(Snapshot(pages), "loan_table");

    // The second bank's header folds its column; the third closes up.
    Click("kredyty_02h");
    RunFor(100);
    EXPECT_EQ(second->Width(), 5);
    EXPECT_EQ(Part<TControl>(*window, "kredyty_02h")->Width(), 5);
    EXPECT_FALSE(Part<TControl>(*window, "kredyty_02l")->Visible());
    EXPECT_EQ(third->Left(), 287);
    EXPECT_EQ(Part<TControl>(*window, "kredyty_03h")->Left(), 287);
    // A click on the strip unfolds it again.
    MouseClick(pages, 283, 50);
    RunFor(100);
    EXPECT_EQ(second->Width(), 180);
    EXPECT_TRUE(Part<TControl>(*window, "kredyty_02l")->Visible());
    EXPECT_EQ(third->Left(), 462);

    // Dragging the body to the left and up: the headers follow across and
    // the labels down, and nothing else.
    auto* header = Part<TControl>(*window, "kredyty_01h");
    auto* labels = Part<TControl>(*window, "kredyty_etykiety");
    MousePress(pages, 400, 300);
    for (int step = 1; step <= 5; ++step)
        MouseMove(pages, 400 - step * 20, 300 - step * 10, Qt::LeftButton);
    MouseRelease(pages, 300, 250);
    RunFor(100);
    const int dx = first->Left() - 100;
    const int dy = first->Top() - 76;
    EXPECT_LT(dx, 0);
    EXPECT_LT(dy, 0);
    EXPECT_EQ(header->Left(), 100 + dx);
    EXPECT_EQ(header->Top(), 35);
    EXPECT_EQ(labels->Left(), 10);
    EXPECT_EQ(labels->Top(), 76 + dy);

    // Dragging the label column up: the body follows down the same way,
    // the header row stays.
    const int bodyTop = first->Top();
    MousePress(pages, 50, 300);
    for (int step = 1; step <= 4; ++step)
        MouseMove(pages, 50, 300 - step * 10, Qt::LeftButton);
    MouseRelease(pages, 50, 260);
    RunFor(100);
    const int down = labels->Top() - (76 + dy);
    EXPECT_LT(down, 0);
    EXPECT_EQ(first->Top(), bodyTop + down);
    EXPECT_EQ(header->Top(), 35);
    EXPECT_EQ(header->Left(), 100 + dx);

    // The close button goes back to the credit calculator.
    Go("okno_zamknij", "kalkulator_kredytowy");
}

} // namespace
