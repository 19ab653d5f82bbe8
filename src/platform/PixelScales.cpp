/*
 * Converts between engine pixels and toolkit pixels for forms shown at a whole-number pixel scale.
 * Rectangles and sizes are multiplied up exactly and divided down with outward rounding. Screen
 * points are scaled relative to the scaled form's top-left corner. That form comes from a given
 * widget or from a search of the screen's forms for a visible scaled one under the point.
 */
#include "platform/PixelScales.h"

#include "platform/Forms.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"

#include <QWidget>

#include <algorithm>

int WholeScaleFor(QSize client, QSize area)
{
    if (area.isEmpty())
        return 1;
    // Integer division takes the smaller whole fit: client 2560×1440 for area 800×600 gives min(3,
    // 2) = 2.
    const int scale = std::min(client.width() / area.width(), client.height() / area.height());
    return scale >= 2 ? scale : 1;
}

int WidgetScale(const QWidget* widget)
{
    if (!widget)
        return 1;
    const auto* form = dynamic_cast<const TCustomForm*>(ControlOfWidget(widget->window()));
    // Only forms carry a scale; a window whose control is no TCustomForm, or that has no control,
    // counts as 1.
    return form ? form->PixelScale() : 1;
}

// With scale 3: 7 gives 2, -1 gives -1, -7 gives -3.
int DivideDown(int value, int scale)
{
    // Towards minus infinity: a point left of the window stays left of it.
    return value >= 0 ? value / scale : -((-value + scale - 1) / scale);
}

namespace {

int DivideUp(int value, int scale)
{
    // Rounds towards plus infinity by negating twice: with scale 3, 7 gives 3 and -7 gives -2.
    return -DivideDown(-value, scale);
}

// The form whose window shows the engine's screen at a scale around global.
const QWidget* ScaledWindowAt(const QPoint& global, int& scale)
{
    for (int i = 0; i < Screen().FormCount(); ++i) {
        const TCustomForm* form = Screen().Forms(i);
        const QWidget* widget = WidgetOf(form);
        // Unscaled or hidden forms are skipped; the first visible scaled form whose rectangle
        // holds the point wins.
        if (form->PixelScale() == 1 || !widget->isVisible())
            continue;
        if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(global)) {
            scale = form->PixelScale();
            return widget;
        }
    }
    scale = 1;
    return nullptr;
}

// The region of every rectangle of region mapped.
template<class Map>
QRegion EachRect(const QRegion& region, Map map)
{
    QRegion mapped;
    for (const QRect& r : region)
        mapped += map(r);
    return mapped;
}

} // namespace

QRect ScaledUp(const QRect& r, int scale)
{
    return scale == 1 ? r : QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

QRegion ScaledUp(const QRegion& region, int scale)
{
    return scale == 1 ? region : EachRect(region, [scale](const QRect& r) { return ScaledUp(r, scale); });
}

QRect ScaledDown(const QRect& r, int scale)
{
    if (scale == 1)
        return r;
    const int left = DivideDown(r.x(), scale);
    const int top = DivideDown(r.y(), scale);
    // Left and top round down, right and bottom up, covering every partly touched block: scale 2,
    // x 3, width 2 gives left 1 and right 3, so width 2.
    return QRect(left, top, DivideUp(r.x() + r.width(), scale) - left, DivideUp(r.y() + r.height(), scale) - top);
}

QRegion ScaledDown(const QRegion& region, int scale)
{
    return scale == 1 ? region : EachRect(region, [scale](const QRect& r) { return ScaledDown(r, scale); });
}

QSize ScaledDown(QSize size, int scale)
{
    // Partial blocks count: width 5 at scale 2 gives 3; scale 1 returns the size unchanged.
    return QSize(DivideUp(size.width(), scale), DivideUp(size.height(), scale));
}

TPoint EngineScreenPoint(const QPoint& global, const QWidget* within)
{
    int scale = 1;
    const QWidget* window = nullptr;
    if (within) {
        window = within->window();
        scale = WidgetScale(window);
    } else {
        window = ScaledWindowAt(global, scale);
    }
    if (scale == 1)
        return MakePoint(global.x(), global.y());
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    // Only the offset from the corner is divided: corner x 100, scale 2, global x 111 gives 100 +
    // 5 = 105.
    return MakePoint(corner.x() + DivideDown(global.x() - corner.x(), scale),
                     corner.y() + DivideDown(global.y() - corner.y(), scale));
}

TPoint EngineScreenOrigin(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const int scale = WidgetScale(window);
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    const QPoint offset = widget->mapTo(window, QPoint(0, 0));
    // The window corner stays in toolkit coordinates and only the widget's offset inside the
    // window is scaled down.
    return MakePoint(corner.x() + DivideDown(offset.x(), scale), corner.y() + DivideDown(offset.y(), scale));
}

QRect ToolkitScreenRect(const TRect& r, int& scale)
{
    // The form is found at the rectangle's top-left alone; the rectangle is then scaled up from
    // that form's corner, the inverse of EngineScreenPoint, or returned as is with scale 1.
    const QWidget* window = ScaledWindowAt(QPoint(r.Left, r.Top), scale);
    if (!window)
        return QRect(r.Left, r.Top, r.Width, r.Height);
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    return QRect(corner.x() + (r.Left - corner.x()) * scale, corner.y() + (r.Top - corner.y()) * scale,
                 r.Width * scale, r.Height * scale);
}
