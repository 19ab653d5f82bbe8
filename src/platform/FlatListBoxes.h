#pragma once
// TFlatListBox: a flat list of Items; choosing an item (with the mouse or
// the keys) fires OnClick; owner-drawn styles draw the items through
// OnDrawItem.

#include "core/StringLists.h"
#include "platform/FlatControls.h"

class QAbstractItemDelegate;
class QListWidget;
class TOwnerDrawDelegate;

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
HEARTH_ENUM_NAMES(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable");

class TFlatListBox : public TFlatControl {
    HEARTH_CLASS(TFlatListBox, TFlatControl)
    explicit TFlatListBox(TComponent* owner);
    ~TFlatListBox() override;

    TStringList* Items() { return &items_; }
    // -1: nothing chosen. Setting it fires nothing.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The first item shown.
    int TopIndex() const;
    void SetTopIndex(int index);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool sorted) { items_.SetSorted(sorted); }
    TDrawItemEvent OnDrawItem;

protected:
    const char* StyleSelector() const override { return "QListWidget"; }
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    // A list clicks by choosing an item.
    void Click() override {}

private:
    void ItemsChanged();

    QListWidget* list_;
    TOwnerDrawDelegate* delegate_;
    QAbstractItemDelegate* standard_;
    TStringList items_;
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    int itemHeight_ = 16;
    bool updating_ = false;
};
