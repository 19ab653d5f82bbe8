#pragma once
// Crisp whole-number scaling of a full-screen window. Private to the platform
// layer.
//
// A form that names the area its content needs (the main window: its page
// area) and fills a screen large enough for that area at a whole factor of 2
// or more shows its whole client area at that factor: every engine pixel
// becomes a block of factor × factor pixels with hard edges. The engine keeps
// working in its own pixels: control bounds, paint handlers, mouse positions
// and screen coordinates are all in them, and only the boundary to the
// toolkit multiplies or divides.
//
// Screen coordinates: inside a scaled form the engine sees the screen at the
// form's scale, anchored at the form's corner, so that moving the mouse by
// one engine pixel moves it by one unit on the engine's screen too.

#include "core/iRects.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

// The largest whole factor at which area fits into client; 1 when that is
// below 2 or area is empty.
int WholeScaleFor(QSize client, QSize area);

// The scale of the form whose window holds widget (1 outside scaled forms).
int WidgetScale(const QWidget* widget);

// Engine pixels to widget pixels and back. Down-scaling rounds outwards, so
// the engine area covers every widget pixel asked for.
int DivideDown(int value, int scale);
QRect ScaledUp(const QRect& r, int scale);
QRegion ScaledUp(const QRegion& region, int scale);
QRect ScaledDown(const QRect& r, int scale);
QRegion ScaledDown(const QRegion& region, int scale);
// A widget size in engine pixels (partial blocks at the edges count).
QSize ScaledDown(QSize size, int scale);

// A point of the toolkit's screen as the engine sees it: inside the scaled
// form of within (or, without one, under the point), scaled down from the
// form's corner; elsewhere unchanged.
TPoint EngineScreenPoint(const QPoint& global, const QWidget* within = nullptr);
// Where a widget's top-left corner is on the engine's screen.
TPoint EngineScreenOrigin(const QWidget* widget);
// An area of the engine's screen on the toolkit's screen, and the scale
// that area is shown at.
QRect ToolkitScreenRect(const TRect& r, int& scale);
