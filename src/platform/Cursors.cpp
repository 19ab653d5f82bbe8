/*
 * Resolves cursor numbers to Qt cursors and drives the application's override cursor from one
 * process-wide table. Standard numbers map straight to Qt shapes; picture cursors are drawn once
 * per upper-cased name, stored under a handle, and bound to a number with SetCursorImage.
 * CursorShape prefers a bound picture, enlarging and caching it for scales above 1, and otherwise
 * falls back to the standard shape or the arrow. The screen cursor pushes, changes or pops one
 * override, tracked so pushes and pops stay paired.
 */
#include "platform/Cursors.h"

#include "core/CodePages.h"
#include "platform/CursorShapes.h"
#include "platform/Forms.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

#include <map>

namespace {

struct CursorTable {
    std::map<int, QCursor> loaded; // handle → cursor
    std::map<std::pair<int, int>, QCursor> scaled; // (handle, scale) → cursor
    // Keys are upper-cased, so "finger" and "FINGER" share one handle.
    std::map<std::string, int> byName;
    std::map<TCursor, int> numbers; // cursor number → handle
    // Starts at 1 so that 0 stays free to mean "no cursor".
    int nextHandle = 1;
    TCursor screen = crDefault;
    // Whether this table has pushed an override cursor that a later restore must pop.
    bool overriding = false;
};

CursorTable& Table()
{
    // Created on first use and never deleted, so it is not destroyed at exit while other code may
    // still reach it.
    static CursorTable* table = new CursorTable;
    return *table;
}

// Returns false, leaving shape as it was, for numbers with no Qt shape; several numbers share one
// shape, such as crHourGlass and crSQLWait.
bool StandardShape(TCursor cursor, Qt::CursorShape& shape)
{
    switch (cursor) {
    case crDefault: case crArrow: shape = Qt::ArrowCursor; return true;
    case crNone: shape = Qt::BlankCursor; return true;
    case crCross: shape = Qt::CrossCursor; return true;
    case crIBeam: shape = Qt::IBeamCursor; return true;
    case crSizeNESW: shape = Qt::SizeBDiagCursor; return true;
    case crSizeNS: shape = Qt::SizeVerCursor; return true;
    case crSizeNWSE: shape = Qt::SizeFDiagCursor; return true;
    case crSizeWE: shape = Qt::SizeHorCursor; return true;
    case crUpArrow: shape = Qt::UpArrowCursor; return true;
    case crHourGlass: case crSQLWait: shape = Qt::WaitCursor; return true;
    case crDrag: case crMultiDrag: shape = Qt::DragCopyCursor; return true;
    case crNoDrop: case crNo: shape = Qt::ForbiddenCursor; return true;
    case crHSplit: shape = Qt::SplitHCursor; return true;
    case crVSplit: shape = Qt::SplitVCursor; return true;
    case crAppStart: shape = Qt::BusyCursor; return true;
    case crHelp: shape = Qt::WhatsThisCursor; return true;
    case crHandPoint: shape = Qt::PointingHandCursor; return true;
    case crSizeAll: shape = Qt::SizeAllCursor; return true;
    default: return false;
    }
}

// The scale the screen cursor is shown at: that of the scaled window on
// screen, which covers its screen.
int ScreenCursorScale()
{
    // With no visible form the scale stays 1; visible forms at scales 1 and 2 give 2.
    int scale = 1;
    for (int i = 0; i < Screen().FormCount(); ++i) {
        const TCustomForm* form = Screen().Forms(i);
        if (WidgetOf(form)->isVisible())
            scale = std::max(scale, form->PixelScale());
    }
    return scale;
}

// A picture cursor grown by whole pixels, its hot spot with it.
QCursor ScaledCursor(const QCursor& cursor, int scale)
{
    // A 32×32 picture with hot spot (5, 3) at scale 2 becomes 64×64 with hot spot (10, 6); fast
    // transformation repeats pixels instead of blending them.
    const QImage image = cursor.pixmap().toImage();
    return QCursor(QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation)),
                   cursor.hotSpot().x() * scale, cursor.hotSpot().y() * scale);
}

} // namespace

int LoadCursorResource(const std::string& name)
{
    CursorTable& table = Table();
    const std::string key = UpperCaseAscii(name);
    if (const auto found = table.byName.find(key); found != table.byName.end())
        return found->second;
    TCursorPicture picture;
    // A failed draw records nothing, so a later call with the same name tries again.
    if (!DrawCursorPicture(key, picture))
        return 0;
    const int handle = table.nextHandle++;
    table.loaded.emplace(handle, QCursor(QPixmap::fromImage(picture.Image), picture.HotSpot.x(),
                                         picture.HotSpot.y()));
    table.byName[key] = handle;
    return handle;
}

void SetCursorImage(TCursor number, int handle)
{
    CursorTable& table = Table();
    // Handle 0 or an unknown handle unbinds the number, leaving it to the standard shape or the
    // arrow.
    if (handle == 0 || !table.loaded.count(handle))
        table.numbers.erase(number);
    else
        table.numbers[number] = handle;
}

bool CursorExists(TCursor number)
{
    Qt::CursorShape shape;
    return StandardShape(number, shape) || Table().numbers.count(number) != 0;
}

void RegisterTitleCursors()
{
    static const std::pair<TCursor, const char*> titleCursors[] = {
        {crHandOpened, "HANDOPENED"}, {crHandClosed, "HANDCLOSED"}, {crFinger, "FINGER"},
        {crFingerPush, "FINGERPUSH"}, {crCrossMove, "CROSSMOVE"},   {crZoom, "ZOOM"},
        {crRotate, "ROTATE"},         {crPaint, "PAINT"},           {crProbe, "PROBE"},
        {crCD, "CD"},
    };
    // A picture that fails to load gives handle 0, which unbinds its number.
    for (const auto& [number, name] : titleCursors)
        SetCursorImage(number, LoadCursorResource(name));
}

QCursor CursorShape(TCursor cursor, int scale)
{
    CursorTable& table = Table();
    if (const auto found = table.numbers.find(cursor); found != table.numbers.end()) {
        // SetCursorImage binds only handles present in loaded, so at() finds this one.
        const QCursor& picture = table.loaded.at(found->second);
        if (scale <= 1)
            return picture;
        const auto key = std::make_pair(found->second, scale);
        auto scaled = table.scaled.find(key);
        if (scaled == table.scaled.end())
            scaled = table.scaled.emplace(key, ScaledCursor(picture, scale)).first;
        return scaled->second;
    }
    // An unregistered non-standard number keeps this arrow, since StandardShape leaves shape alone
    // when it fails.
    Qt::CursorShape shape = Qt::ArrowCursor;
    StandardShape(cursor, shape);
    return QCursor(shape);
}

TCursor ScreenCursor()
{
    return Table().screen;
}

void SetScreenCursor(TCursor cursor)
{
    CursorTable& table = Table();
    // The same number again touches nothing, so a scale change needs RefreshScreenCursor instead.
    if (cursor == table.screen)
        return;
    table.screen = cursor;
    if (!QGuiApplication::instance())
        return;
    if (cursor == crDefault) {
        if (table.overriding)
            QGuiApplication::restoreOverrideCursor();
        table.overriding = false;
    } else if (table.overriding) {
        // Changing the top override instead of pushing another keeps a single restore enough to
        // undo it.
        QGuiApplication::changeOverrideCursor(CursorShape(cursor, ScreenCursorScale()));
    } else {
        QGuiApplication::setOverrideCursor(CursorShape(cursor, ScreenCursorScale()));
        table.overriding = true;
    }
}

void RefreshScreenCursor()
{
    CursorTable& table = Table();
    if (table.overriding && QGuiApplication::instance())
        QGuiApplication::changeOverrideCursor(CursorShape(table.screen, ScreenCursorScale()));
}
