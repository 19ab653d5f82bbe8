#pragma once
// Helpers of the flat lists (combo box, list box): the item delegate of
// owner-drawn lists, each item drawn by the control (OnDrawItem), and the
// lines as the widget shows them. Private to the platform layer.

#include "core/StringLists.h"
#include "platform/FlatControls.h"

#include <QStringList>
#include <QStyledItemDelegate>

QStringList WidgetLines(const TFlatControl& control, const TStringList& items);

class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(TFlatControl* control, int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), control_(control), itemHeight_(itemHeight)
    {
    }
    void SetItemHeight(int height) { itemHeight_ = height; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TFlatControl* control_;
    int itemHeight_;
};
