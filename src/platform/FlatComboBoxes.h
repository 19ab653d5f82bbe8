#pragma once
// TFlatComboBox: a flat drop-down list of Items, with an edit field
// (csDropDown) or without (csDropDownList); owner-drawn styles draw the
// items in the list through OnDrawItem.

#include "core/StringLists.h"
#include "platform/FlatControls.h"

class QAbstractItemDelegate;
class QComboBox;
class TOwnerDrawDelegate;

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
HEARTH_ENUM_NAMES(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                  "csOwnerDrawVariable");

class TFlatComboBox : public TFlatControl {
    HEARTH_CLASS(TFlatComboBox, TFlatControl)
    explicit TFlatComboBox(TComponent* owner);
    ~TFlatComboBox() override;

    TStringList* Items() { return &items_; }
    // -1: nothing chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(const std::string& text);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int DropDownCount() const;
    void SetDropDownCount(int count);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool sorted) { items_.SetSorted(sorted); }
    // The user chose an item or typed.
    TNotifyEvent OnChange;
    TDrawItemEvent OnDrawItem;

    // The list is dropped down.
    bool DroppedDown() const;
    void SetDroppedDown(bool down);

protected:
    const char* StyleSelector() const override { return "QComboBox"; }
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    // A combo box clicks by choosing, not by the mouse.
    void Click() override {}

private:
    void ItemsChanged();
    void UserChanged();

    QComboBox* combo_;
    TOwnerDrawDelegate* delegate_;
    QAbstractItemDelegate* standard_;
    TStringList items_;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    int itemHeight_ = 16;
    bool updating_ = false;
};
