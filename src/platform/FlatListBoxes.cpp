/*
 * Shows a TStringList in a toolkit list widget, rebuilding the widget's rows every time the string
 * list reports a change. Two item delegates are made once and swapped by Style: the toolkit's
 * standard delegate, or an owner-draw delegate given this control, which paints through DrawItem
 * and OnDrawItem. The updating_ flag mutes OnClick while the program itself moves the current row,
 * so only rows chosen by the user fire it.
 */
#include "platform/FlatListBoxes.h"

#include "platform/Application.h"
#include "platform/OwnerDraw.h"
#include "components/Properties.h"
#include "platform/Widgets.h"

#include <QListWidget>
#include <QScrollBar>

const TClassInfo& TFlatListBox::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TFlatListBox>("TFlatListBox", {
        Property("ItemHeight", &TFlatListBox::ItemHeight, &TFlatListBox::SetItemHeight),
        Property("ItemIndex", &TFlatListBox::ItemIndex, &TFlatListBox::SetItemIndex),
        Property("Items", &TFlatListBox::Items),
        Property("Sorted", &TFlatListBox::Sorted, &TFlatListBox::SetSorted),
        Property("Style", &TFlatListBox::Style, &TFlatListBox::SetStyle),
        Property("OnDrawItem", &TFlatListBox::OnDrawItem),
    });
    return info;
}

TFlatListBox::TFlatListBox(TComponent* owner)
    : TFlatControl(owner, new QListWidget), list_(static_cast<QListWidget*>(Widget()))
{
    delegate_ = new TOwnerDrawDelegate(this, itemHeight_, list_);
    // The standard delegate is parented to the list widget, which deletes it along with itself.
    standard_ = new QStyledItemDelegate(list_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    Link().WatchChild(list_->viewport());
    SetBounds(0, 0, 121, 97);
    items_.OnChange = [this] { ItemsChanged(); };
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this] {
        if (!updating_ && OnClick)
            RunHandler([this] { OnClick(this); });
    });
    ApplyStyle();
}

TFlatListBox::~TFlatListBox()
{
    // Clears the callback so the string list can no longer call ItemsChanged once this object is
    // being torn down.
    items_.OnChange = nullptr;
}

void TFlatListBox::ItemsChanged()
{
    updating_ = true;
    const int index = list_->currentRow();
    list_->clear();
    list_->addItems(WidgetLines(*this, items_));
    // The current row survives a rebuild only if it still exists. With row 3 current and the list
    // cut to 3 items, 3 < 3 fails and nothing is chosen; a current row of -1 stays -1.
    list_->setCurrentRow(index < list_->count() ? index : -1);
    updating_ = false;
}

int TFlatListBox::ItemIndex() const
{
    return list_->currentRow();
}

void TFlatListBox::SetItemIndex(int index)
{
    updating_ = true;
    // Negative or past-the-end indexes choose nothing instead of reaching the widget.
    list_->setCurrentRow(index >= 0 && index < list_->count() ? index : -1);
    updating_ = false;
}

int TFlatListBox::TopIndex() const
{
    // The item under point (1,1) of the viewport is the first one visible; an empty list gives an
    // invalid index and so 0.
    const QModelIndex top = list_->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void TFlatListBox::SetTopIndex(int index)
{
    // An index with no item is ignored.
    if (QListWidgetItem* item = list_->item(index))
        list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TFlatListBox::SetStyle(TListBoxStyle style)
{
    style_ = style;
    // Both owner-draw styles share the same delegate.
    list_->setItemDelegate(style == TListBoxStyle::lbStandard ? standard_ : delegate_);
}

void TFlatListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    delegate_->SetItemHeight(height);
    // Makes the view lay its items out again, so the new height applies at once.
    list_->doItemsLayout();
}

void TFlatListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    DrawListItem(OnDrawItem, items_, index, rect, state);
}
