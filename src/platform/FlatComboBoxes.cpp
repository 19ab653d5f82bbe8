/*
 * Backs a flat control with a QComboBox whose entries mirror a TStringList: each change to Items
 * rebuilds the box, keeping the index and edited text where they still fit. The style decides
 * whether the box is editable and whether its list draws through the owner-draw delegate or the
 * standard one. User choices and typing raise OnChange, while updating_ hides the box's own
 * signals during changes made by code.
 */
#include "platform/FlatComboBoxes.h"

#include "platform/Application.h"
#include "platform/OwnerDraw.h"
#include "components/Properties.h"
#include "platform/Widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

const TClassInfo& TFlatComboBox::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TFlatComboBox>("TFlatComboBox", {
        Property("DropDownCount", &TFlatComboBox::DropDownCount, &TFlatComboBox::SetDropDownCount),
        Property("ItemHeight", &TFlatComboBox::ItemHeight, &TFlatComboBox::SetItemHeight),
        Property("ItemIndex", &TFlatComboBox::ItemIndex, &TFlatComboBox::SetItemIndex),
        Property("Items", &TFlatComboBox::Items),
        Property("Sorted", &TFlatComboBox::Sorted, &TFlatComboBox::SetSorted),
        Property("Style", &TFlatComboBox::Style, &TFlatComboBox::SetStyle),
        Property("Text", &TFlatComboBox::Text, &TFlatComboBox::SetText),
        Property("OnChange", &TFlatComboBox::OnChange),
        Property("OnDrawItem", &TFlatComboBox::OnDrawItem),
    });
    return info;
}

TFlatComboBox::TFlatComboBox(TComponent* owner)
    : TFlatControl(owner, new QComboBox), combo_(static_cast<QComboBox*>(Widget()))
{
    // Both delegates are children of the combo box, so switching styles only swaps which one is
    // installed and Qt frees them with it.
    delegate_ = new TOwnerDrawDelegate(this, itemHeight_, combo_);
    standard_ = new QStyledItemDelegate(combo_);
    combo_->setMaxVisibleItems(8);
    SetStyle(TComboBoxStyle::csDropDown);
    SetBounds(0, 0, 145, 21);
    items_.OnChange = [this] { ItemsChanged(); };
    // activated fires only for a choice the user makes, not for setCurrentIndex.
    QObject::connect(combo_, &QComboBox::activated, combo_, [this] { UserChanged(); });
    QObject::connect(combo_, &QComboBox::editTextChanged, combo_, [this] {
        // editTextChanged also fires for changes made by code, which updating_ filters out.
        if (!updating_ && combo_->isEditable())
            UserChanged();
    });
    ApplyStyle();
}

TFlatComboBox::~TFlatComboBox()
{
    // Cleared so a list change during destruction does not call ItemsChanged.
    items_.OnChange = nullptr;
}

void TFlatComboBox::UserChanged()
{
    if (OnChange)
        RunHandler([this] { OnChange(this); });
}

void TFlatComboBox::ItemsChanged()
{
    updating_ = true;
    const QString text = combo_->currentText();
    const int index = combo_->currentIndex();
    combo_->clear();
    combo_->addItems(WidgetLines(*this, items_));
    // An index past the rebuilt list, such as 3 when 2 items remain, becomes -1.
    combo_->setCurrentIndex(index < combo_->count() ? index : -1);
    if (combo_->isEditable())
        combo_->setEditText(text);
    updating_ = false;
}

int TFlatComboBox::ItemIndex() const
{
    return combo_->currentIndex();
}

void TFlatComboBox::SetItemIndex(int index)
{
    updating_ = true;
    // Out-of-range indexes, negative ones included, mean nothing chosen.
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
    updating_ = false;
}

std::string TFlatComboBox::Text() const
{
    return EngineText(combo_->currentText());
}

void TFlatComboBox::SetText(const std::string& text)
{
    updating_ = true;
    const QString wanted = WidgetText(text);
    if (combo_->isEditable())
        combo_->setEditText(wanted);
    else
        combo_->setCurrentIndex(combo_->findText(wanted, Qt::MatchFixedString));
    updating_ = false;
}

void TFlatComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    const bool editable = style == TComboBoxStyle::csDropDown || style == TComboBoxStyle::csSimple;
    combo_->setEditable(editable);
    if (editable)
        Link().WatchChild(combo_->lineEdit());
    const bool ownerDrawn = style == TComboBoxStyle::csOwnerDrawFixed || style == TComboBoxStyle::csOwnerDrawVariable;
    combo_->view()->setItemDelegate(ownerDrawn ? delegate_ : standard_);
}

int TFlatComboBox::DropDownCount() const
{
    return combo_->maxVisibleItems();
}

void TFlatComboBox::SetDropDownCount(int count)
{
    // Counts below 1 become 1.
    combo_->setMaxVisibleItems(count > 0 ? count : 1);
}

void TFlatComboBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    delegate_->SetItemHeight(height);
}

bool TFlatComboBox::DroppedDown() const
{
    return combo_->view()->isVisible();
}

void TFlatComboBox::SetDroppedDown(bool down)
{
    if (down)
        combo_->showPopup();
    else
        combo_->hidePopup();
}

void TFlatComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    DrawListItem(OnDrawItem, items_, index, rect, state);
}
