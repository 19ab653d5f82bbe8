#pragma once
// TFlatEdit: a flat single-line edit box.

#include "platform/FlatControls.h"

class QLineEdit;

class TFlatEdit : public TFlatControl {
    HEARTH_CLASS(TFlatEdit, TFlatControl)
    explicit TFlatEdit(TComponent* owner);

    std::string Text() const;
    void SetText(const std::string& text);
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Shown for every character when not 0.
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    // Selects the whole text when the edit gets the focus.
    bool AutoSelect = true;
    // After every change of the text, by the user or the program.
    TNotifyEvent OnChange;

protected:
    const char* StyleSelector() const override { return "QLineEdit"; }
    void DoEnter() override;

private:
    QLineEdit* edit_;
    char passwordChar_ = 0;
};
