#pragma once
// Flat spin edits: an edit box with up and down arrows for a decimal number
// (TFlatSpinEditFloat, shown with Digits decimals) or a whole number
// (TFlatSpinEditInteger). A MinValue and MaxValue both 0 mean no limits.
// Decimals are written with a "." separator; a text that is not a number
// sets 0 (within the limits).

#include "platform/FlatControls.h"

// What both spin edits share; V is the number's type.
template<class V>
class TFlatSpinEdit : public TFlatControl {
public:
    V Value() const;
    void SetValue(V value);
    V MinValue() const { return minValue_; }
    void SetMinValue(V value);
    V MaxValue() const { return maxValue_; }
    void SetMaxValue(V value);
    V Increment() const;
    void SetIncrement(V increment);
    // The text shown ("80.00").
    std::string Text() const;
    void SetText(const std::string& text);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // After every change of the value, by the user or the program.
    TNotifyEvent OnChange;

protected:
    explicit TFlatSpinEdit(TComponent* owner);
    const char* StyleSelector() const override;

private:
    void ApplyRange();

    V minValue_ = 0;
    V maxValue_ = 0;
};

class TFlatSpinEditFloat : public TFlatSpinEdit<double> {
    HEARTH_CLASS(TFlatSpinEditFloat, TFlatControl)
    explicit TFlatSpinEditFloat(TComponent* owner) : TFlatSpinEdit<double>(owner) {}

    int Digits() const;
    void SetDigits(int digits);
};

class TFlatSpinEditInteger : public TFlatSpinEdit<int> {
    HEARTH_CLASS(TFlatSpinEditInteger, TFlatControl)
    explicit TFlatSpinEditInteger(TComponent* owner) : TFlatSpinEdit<int>(owner) {}
};
