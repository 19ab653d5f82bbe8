/*
 * Backs TFlatEdit's streamed properties with a toolkit line edit that the base control creates and
 * holds as its widget. Each getter and setter reads or writes that line edit directly, so the
 * widget holds the state. The one exception is the password character, which is also kept in the
 * object. Text passes through the base's WidgetText and EngineText conversions in both directions.
 */
#include "platform/FlatEdits.h"

#include "platform/Application.h"
#include "components/Properties.h"

#include <QLineEdit>
#include <QTimer>

const TClassInfo& TFlatEdit::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TFlatEdit>("TFlatEdit", {
        Property("AutoSelect", &TFlatEdit::AutoSelect),
        Property("MaxLength", &TFlatEdit::MaxLength, &TFlatEdit::SetMaxLength),
        Property("PasswordChar", &TFlatEdit::PasswordChar, &TFlatEdit::SetPasswordChar),
        Property("ReadOnly", &TFlatEdit::ReadOnly, &TFlatEdit::SetReadOnly),
        Property("Text", &TFlatEdit::Text, &TFlatEdit::SetText),
        Property("OnChange", &TFlatEdit::OnChange),
    });
    return info;
}

TFlatEdit::TFlatEdit(TComponent* owner) : TFlatControl(owner, new QLineEdit), edit_(static_cast<QLineEdit*>(Widget()))
{
    SetBounds(0, 0, 121, 19);
    // The line edit emits textChanged for program changes too, so SetText also runs OnChange.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] {
        if (OnChange)
            RunHandler([this] { OnChange(this); });
    });
    ApplyStyle();
}

std::string TFlatEdit::Text() const
{
    return EngineText(edit_->text());
}

void TFlatEdit::SetText(const std::string& text)
{
    edit_->setText(WidgetText(text));
}

int TFlatEdit::MaxLength() const
{
    const int length = edit_->maxLength();
    // 32767 is the toolkit's default limit, so that value or anything above it reads back as 0 (no
    // limit). SetMaxLength(0) followed by MaxLength() therefore gives 0.
    return length >= 32767 ? 0 : length;
}

void TFlatEdit::SetMaxLength(int length)
{
    edit_->setMaxLength(length > 0 ? length : 32767);
}

bool TFlatEdit::ReadOnly() const
{
    return edit_->isReadOnly();
}

void TFlatEdit::SetReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

void TFlatEdit::SetPasswordChar(char c)
{
    passwordChar_ = c;
    // Only whether c is 0 reaches the widget; the password mode draws the toolkit's own mask
    // character, not c.
    edit_->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TFlatEdit::DoEnter()
{
    if (AutoSelect)
        QTimer::singleShot(0, edit_, [edit = edit_] { edit->selectAll(); });
    TFlatControl::DoEnter();
}
