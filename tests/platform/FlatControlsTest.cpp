// The flat edit controls on a real offscreen form: typing, values, lists,
// owner drawing, the flat look, and their stream classes.
#include "core/CodePages.h"
#include "components/ClassRegistry.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "platform/FlatListBoxes.h"
#include "platform/FlatSpinEdits.h"
#include "platform/Forms.h"
#include "platform/PlatformClasses.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class FlatControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
    }
    // Creates the control with the form as its constructor argument, places it, then makes the
    // form its parent.
    template<class C>
    C* Place(int left, int top)
    {
        auto* control = new C(form.get());
        control->SetLeft(left);
        control->SetTop(top);
        control->SetParent(form.get());
        return control;
    }
    // Focuses the control and lets the focus settle.
    void Focus(TWinControl* control)
    {
        // Activates the form's window before SetFocus, so the focus change happens in the active
        // window.
        WidgetOf(form.get())->activateWindow();
        control->SetFocus();
        RunFor(5);
    }

    std::unique_ptr<TForm> form;
};

} // namespace

TEST_F(FlatControlsTest, TypingIntoAnEditChangesItsTextAndFiresOnChange)
{
    auto* edit = Place<TFlatEdit>(10, 10);
    int changes = 0;
    edit->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    // A text set by the program fires OnChange too, unlike the combo box's SetItemIndex below.
    edit->SetText("ab");
    EXPECT_EQ(changes, 1);
    Focus(edit);
    ASSERT_TRUE(edit->Focused());
    // End puts the caret after "ab", so the typed "c" is appended.
    KeyStroke(edit, Qt::Key_End);
    KeyStroke(edit, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(changes, 2);

    // OnKeyPress can swallow a character; MaxLength limits typing.
    edit->OnKeyPress = TKeyPressEvent([](TObject*, char& key) {
        if (key == 'x')
            key = 0;
    });
    // Setting key to 0 in OnKeyPress drops the character, so "x" never reaches the text.
    KeyStroke(edit, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(edit->Text(), "abc");
    // With "abc" and a limit of 4, "d" fits and "e" is refused.
    edit->SetMaxLength(4);
    KeyStroke(edit, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    KeyStroke(edit, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    EXPECT_EQ(edit->Text(), "abcd");
}

TEST_F(FlatControlsTest, EditTextsAreReadInTheFontsCodePage)
{
    auto* edit = Place<TFlatEdit>(10, 10);
    edit->Font()->SetCharset(BALTIC_CHARSET);
    const std::string text = CodePageFromUtf8("Šiaulių gatvė", TCodePage::cp1257);
    // Text holds bytes in the code page of the font's charset and comes back byte for byte, while
    // the widget itself holds the Unicode text.
    edit->SetText(text);
    EXPECT_EQ(edit->Text(), text);
    EXPECT_EQ(WidgetOf(edit)->property("text").toString(), QStringLiteral("Šiaulių gatvė"));
}

TEST_F(FlatControlsTest, FocusFiresEnterAndExit)
{
    auto* first = Place<TFlatEdit>(10, 10);
    auto* second = Place<TFlatEdit>(10, 40);
    std::vector<std::string> log;
    first->OnEnter = TNotifyEvent([&](TObject*) { log.push_back("enter first"); });
    first->OnExit = TNotifyEvent([&](TObject*) { log.push_back("exit first"); });
    second->OnEnter = TNotifyEvent([&](TObject*) { log.push_back("enter second"); });
    Focus(first);
    Focus(second);
    // second has no OnExit handler; first's exit is logged before second's enter.
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
}

TEST_F(FlatControlsTest, AnEditIsDrawnFlatInItsColours)
{
    auto* edit = Place<TFlatEdit>(10, 10);
    edit->SetBounds(10, 10, 100, 22);
    // TColor keeps red in the low byte: 0x0000FF reads back as qRgb(255,0,0), 0xFF0000 as blue and
    // 0x00FFFF as red plus green.
    edit->SetColor(0x00FFFF);        // yellow face
    edit->SetColorBorder(0x0000FF);  // red border
    edit->SetColorFocused(0xFF0000); // blue while focused
    Focus(edit);
    // 90,11 lies inside the face; while the edit has focus, the face takes ColorFocused.
    EXPECT_EQ(Snapshot(edit).pixel(90, 11), qRgb(0, 0, 255));
    Focus(form.get());
    ASSERT_FALSE(edit->Focused());
    const QImage shot = Snapshot(edit);
    // For a 100x22 edit, 0,0 and 99,21 are opposite corners and show the border colour.
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(99, 21), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(90, 11), qRgb(255, 255, 0));
}

TEST_F(FlatControlsTest, SpinEditsStepClampAndShowTheirDigits)
{
    auto* decimal = Place<TFlatSpinEditFloat>(10, 10);
    decimal->SetMinValue(1);
    decimal->SetMaxValue(1000);
    decimal->SetIncrement(10);
    decimal->SetValue(80);
    // The float spin edit shows two decimal places.
    EXPECT_EQ(decimal->Text(), "80.00");
    int changes = 0;
    decimal->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    Focus(decimal);
    // Up adds the increment of 10, so 80 becomes 90 and OnChange fires once.
    KeyStroke(decimal, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(decimal->Value(), 90);
    EXPECT_EQ(changes, 1);
    decimal->SetValue(5000);
    EXPECT_DOUBLE_EQ(decimal->Value(), 1000);
    decimal->SetText("12.5");
    EXPECT_DOUBLE_EQ(decimal->Value(), 12.5);
    decimal->SetText("nonsense");
    // "nonsense" reads as 0, which the minimum of 1 raises to 1.
    EXPECT_DOUBLE_EQ(decimal->Value(), 1); // unreadable counts as 0, within the range

    auto* whole = Place<TFlatSpinEditInteger>(10, 40);
    whole->SetValue(-70000); // no limits while both are 0
    EXPECT_EQ(whole->Value(), -70000);
    whole->SetMinValue(1);
    whole->SetMaxValue(540);
    // Setting the limits clamps the value already held: -70000 rises to the new minimum of 1.
    EXPECT_EQ(whole->Value(), 1);
    whole->SetValue(240);
    Focus(whole);
    // No increment is set here, and Down steps by one: 240 becomes 239, shown as "239".
    KeyStroke(whole, Qt::Key_Down);
    EXPECT_EQ(whole->Value(), 239);
    EXPECT_EQ(whole->Text(), "239");
}

TEST_F(FlatControlsTest, AComboBoxTakesItsItemsAndReportsTheUsersChoice)
{
    auto* combo = Place<TFlatComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items()->Add("CHF");
    combo->Items()->Add("PLN");
    // A new list selects nothing, which reads as -1.
    EXPECT_EQ(combo->ItemIndex(), -1);
    int changes = 0;
    combo->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "CHF");
    EXPECT_EQ(changes, 0); // the program's own choice is no change by the user
    // "pln" selects "PLN" regardless of letter case.
    combo->SetText("pln");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Clearing the items drops the selection back to -1.
    combo->Items()->Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->Items()->Add(CodePageFromUtf8("równe"));
    combo->Items()->Add(CodePageFromUtf8("malejące"));
    combo->SetItemIndex(0);
    Focus(combo);
    // A user keystroke moves the selection and is the only change counted, so changes goes from 0
    // to 1.
    KeyStroke(combo, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), CodePageFromUtf8("malejące"));
    EXPECT_EQ(changes, 1);
}

TEST_F(FlatControlsTest, AListClicksWhenTheUserChoosesAnItemAndDrawsItsOwnItems)
{
    auto* list = Place<TFlatListBox>(10, 10);
    list->SetBounds(10, 10, 120, 100);
    // With a fixed item height of 20, item i fills rows 20i..20i+19: y 10 falls on item 0 and y 30
    // on item 1.
    list->SetItemHeight(20);
    list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    for (const char* name : {"Mazowieckie", "Pomorskie", "Śląskie"})
        list->Items()->Add(CodePageFromUtf8(name));
    std::vector<int> drawn;
    list->OnDrawItem = TDrawItemEvent([&](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
        drawn.push_back(index);
        // The control argument is cast back to the list to reach its canvas; selected items are
        // filled blue and the others lime.
        TCanvas& canvas = *static_cast<TFlatListBox*>(control)->Canvas();
        canvas.Brush().Color = state.Contains(TOwnerDrawStateFlag::odSelected) ? clBlue : clLime;
        canvas.FillRect(rect);
    });
    int clicks = 0;
    list->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    // Choosing an item by code raises no OnClick.
    list->SetItemIndex(0);
    EXPECT_EQ(clicks, 0);
    RunFor(10);
    const QImage shot = Snapshot(list);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(shot.pixel(60, 10), qRgb(0, 0, 255)); // item 0, selected
    EXPECT_EQ(shot.pixel(60, 30), qRgb(0, 255, 0)); // item 1

    // A real click on the second item: chosen, OnClick once.
    auto* widget = static_cast<QListWidget*>(WidgetOf(list));
    // visualItemRect is in viewport coordinates; mapTo turns its centre into list-widget
    // coordinates, which MouseClick expects.
    const QRect item = widget->visualItemRect(widget->item(1));
    const QPoint at = widget->viewport()->mapTo(widget, item.center());
    MouseClick(list, at.x(), at.y());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST(FlatControlClasses, StreamsCreateThemByName)
{
    UseOffscreenApplication();
    // RegisterPlatformClasses makes each name findable by FindClass; each created instance has
    // owner as its owner and must report the name it was looked up by.
    RegisterPlatformClasses();
    TComponent owner(nullptr);
    for (const char* name : {"TFlatEdit", "TFlatSpinEditFloat", "TFlatSpinEditInteger", "TFlatComboBox",
                             "TFlatListBox", "TTimer", "TPrinterSetupDialog"}) {
        const TClassInfo* info = FindClass(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->Create(&owner)->ClassName(), name);
    }
    const TClassInfo& edit = TFlatEdit::StaticClassInfo();
    // Each name must be found by FindProperty on the class info.
    for (const char* property : {"Text", "MaxLength", "Font", "Color", "Enabled", "Visible", "OnChange", "Left"})
        EXPECT_NE(edit.FindProperty(property), nullptr) << property;
    EXPECT_NE(TFlatComboBox::StaticClassInfo().FindProperty("Items"), nullptr);
    EXPECT_NE(TFlatSpinEditFloat::StaticClassInfo().FindProperty("Value"), nullptr);
}
