/*
 * Lets a flat list draw its own items. The delegate turns each item's view state into owner-draw
 * flags and calls the control's PaintItem with the row. It reports rows of the control's item
 * height times the form's pixel scale. WidgetLines converts each item line to the text the widget
 * shows.
 */
#include "platform/OwnerDraw.h"

#include "platform/PixelScales.h"

#include <QPainter>
#include <QWidget>

void TOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected)
        state.Include(TOwnerDrawStateFlag::odSelected);
    if (option.state & QStyle::State_HasFocus)
        state.Include(TOwnerDrawStateFlag::odFocused);
    if (!(option.state & QStyle::State_Enabled))
        state.Include(TOwnerDrawStateFlag::odDisabled);
    control_->PaintItem(*painter, option.rect, index.row(), state);
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The item height is in engine pixels, so item height 16 on a form at scale 2 gives 32-pixel
    // rows; the width stays the style's.
    size.setHeight(itemHeight_ * WidgetScale(option.widget));
    return size;
}

QStringList WidgetLines(const TFlatControl& control, const TStringList& items)
{
    QStringList lines;
    for (const std::string& line : items.Lines())
        lines << control.WidgetText(line);
    return lines;
}
