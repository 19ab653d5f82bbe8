/*
 * Implements both spin edits with one template over the number type. The TSpin traits supply, for
 * double and int, the toolkit spin box, the range used when there are no limits, the style
 * selector and the text parser. The template is instantiated here for just those two types. The
 * widget holds the value, step, decimals and read-only state; only MinValue and MaxValue live in
 * the object, because a pair of zeros means no limits and ApplyRange turns that into the trait's
 * full range. Both classes get the same property table, and the float class adds Digits to it.
 */
#include "platform/FlatSpinEdits.h"

#include "platform/Application.h"
#include "components/Properties.h"
#include "platform/Widgets.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include <limits>

namespace {

// The toolkit widget of each kind of number, and its range without limits.
template<class V>
struct TSpin;

template<>
struct TSpin<double> {
    using Widget = QDoubleSpinBox;
    // With both limits 0, the decimal spin box runs from -1e15 to 1e15.
    static constexpr double Lowest = -1.0e15;
    static constexpr double Highest = 1.0e15;
    static constexpr const char* Selector = "QDoubleSpinBox";
    // The C locale reads "." as the decimal separator whatever the system locale, so "3,5" fails
    // to parse and "3.5" succeeds.
    static double Parse(const QString& text, bool& ok) { return QLocale::c().toDouble(text, &ok); }
};

template<>
struct TSpin<int> {
    using Widget = QSpinBox;
    // With both limits 0, the whole-number spin box spans every int.
    static constexpr int Lowest = std::numeric_limits<int>::min();
    static constexpr int Highest = std::numeric_limits<int>::max();
    static constexpr const char* Selector = "QSpinBox";
    static int Parse(const QString& text, bool& ok) { return text.toInt(&ok); }
};

template<class V>
typename TSpin<V>::Widget* SpinOf(const TWinControl* control)
{
    // The cast holds because the constructor hands the base a new widget of exactly this type.
    return static_cast<typename TSpin<V>::Widget*>(WidgetOf(control));
}

} // namespace

template<class V>
TFlatSpinEdit<V>::TFlatSpinEdit(TComponent* owner) : TFlatControl(owner, new typename TSpin<V>::Widget)
{
    auto* spin = SpinOf<V>(this);
    // The spin box's inner line edit, the child that takes the typing, is passed to WatchChild
    // alongside the spin box.
    Link().WatchChild(spin->template findChild<QLineEdit*>());
    spin->setLocale(QLocale::c());
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Typed text outside the range is pulled to the nearest limit when editing ends, instead of
    // being reverted.
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Runs before any value is set, so a new spin edit starts with the unlimited range.
    ApplyRange();
    SetBounds(0, 0, 121, 20);
    // valueChanged also fires for SetValue and SetText, so program changes run OnChange as well.
    QObject::connect(spin, &TSpin<V>::Widget::valueChanged, spin, [this] {
        if (OnChange)
            RunHandler([this] { OnChange(this); });
    });
    ApplyStyle();
}

template<class V>
const char* TFlatSpinEdit<V>::StyleSelector() const
{
    return TSpin<V>::Selector;
}

template<class V>
void TFlatSpinEdit<V>::ApplyRange()
{
    // Only both limits being 0 means unlimited. MinValue 0 with MaxValue 100 is the real range
    // 0..100, and setting MaxValue back to 0 while MinValue is 0 returns to unlimited.
    const bool unlimited = minValue_ == 0 && maxValue_ == 0;
    SpinOf<V>(this)->setRange(unlimited ? TSpin<V>::Lowest : minValue_, unlimited ? TSpin<V>::Highest : maxValue_);
}

template<class V>
V TFlatSpinEdit<V>::Value() const
{
    return SpinOf<V>(this)->value();
}

template<class V>
void TFlatSpinEdit<V>::SetValue(V value)
{
    SpinOf<V>(this)->setValue(value);
}

template<class V>
void TFlatSpinEdit<V>::SetMinValue(V value)
{
    minValue_ = value;
    ApplyRange();
}

template<class V>
void TFlatSpinEdit<V>::SetMaxValue(V value)
{
    maxValue_ = value;
    ApplyRange();
}

template<class V>
V TFlatSpinEdit<V>::Increment() const
{
    return SpinOf<V>(this)->singleStep();
}

template<class V>
void TFlatSpinEdit<V>::SetIncrement(V increment)
{
    SpinOf<V>(this)->setSingleStep(increment);
}

template<class V>
std::string TFlatSpinEdit<V>::Text() const
{
    return EngineText(SpinOf<V>(this)->text());
}

template<class V>
void TFlatSpinEdit<V>::SetText(const std::string& text)
{
    bool ok = false;
    // The text is trimmed first, so " 42 " parses to 42.
    const V value = TSpin<V>::Parse(WidgetText(text).trimmed(), ok);
    // A text that fails to parse sets 0, which the widget clamps into the range: with limits
    // 5..10, "abc" gives 5.
    SetValue(ok ? value : V(0));
}

template<class V>
bool TFlatSpinEdit<V>::ReadOnly() const
{
    return SpinOf<V>(this)->isReadOnly();
}

template<class V>
void TFlatSpinEdit<V>::SetReadOnly(bool readOnly)
{
    SpinOf<V>(this)->setReadOnly(readOnly);
}

// The member definitions stay in this file, so these two instantiations are the only ones
// available to other files.
template class TFlatSpinEdit<double>;
template class TFlatSpinEdit<int>;

// --- The two classes as streams name them ---

namespace {

template<class C>
std::vector<TPropertyInfo> SpinProperties()
{
    // The property table shared by both spin edit classes.
    return {
        Property("Increment", &C::Increment, &C::SetIncrement),
        Property("MaxValue", &C::MaxValue, &C::SetMaxValue),
        Property("MinValue", &C::MinValue, &C::SetMinValue),
        Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly),
        Property("Value", &C::Value, &C::SetValue),
        Property("OnChange", &C::OnChange),
    };
}

} // namespace

const TClassInfo& TFlatSpinEditFloat::StaticClassInfo()
{
    static const TClassInfo info = [] {
        std::vector<TPropertyInfo> properties = SpinProperties<TFlatSpinEditFloat>();
        properties.push_back(Property("Digits", &TFlatSpinEditFloat::Digits, &TFlatSpinEditFloat::SetDigits));
        return TClassInfo::Make<TFlatSpinEditFloat>("TFlatSpinEditFloat", std::move(properties));
    }();
    return info;
}

int TFlatSpinEditFloat::Digits() const
{
    return SpinOf<double>(this)->decimals();
}

void TFlatSpinEditFloat::SetDigits(int digits)
{
    // A negative digit count becomes 0.
    SpinOf<double>(this)->setDecimals(digits < 0 ? 0 : digits);
}

const TClassInfo& TFlatSpinEditInteger::StaticClassInfo()
{
    static const TClassInfo info =
        TClassInfo::Make<TFlatSpinEditInteger>("TFlatSpinEditInteger", SpinProperties<TFlatSpinEditInteger>());
    return info;
}
