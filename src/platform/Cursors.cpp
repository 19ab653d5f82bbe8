#include "platform/Cursors.h"

#include "core/CodePages.h"
#include "platform/CursorShapes.h"

#include <QGuiApplication>
#include <QPixmap>

#include <map>

namespace {

struct CursorTable {
    std::map<int, QCursor> loaded; // handle → cursor
    std::map<std::string, int> byName;
    std::map<TCursor, int> numbers; // cursor number → handle
    int nextHandle = 1;
    TCursor screen = crDefault;
    bool overriding = false;
};

CursorTable& Table()
{
    static CursorTable* table = new CursorTable;
    return *table;
}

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

} // namespace

int LoadCursorResource(const std::string& name)
{
    CursorTable& table = Table();
    const std::string key = UpperCaseAscii(name);
    if (const auto found = table.byName.find(key); found != table.byName.end())
        return found->second;
    TCursorPicture picture;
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
    for (const auto& [number, name] : titleCursors)
        SetCursorImage(number, LoadCursorResource(name));
}

QCursor CursorShape(TCursor cursor)
{
    CursorTable& table = Table();
    if (const auto found = table.numbers.find(cursor); found != table.numbers.end())
        return table.loaded.at(found->second);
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
        QGuiApplication::changeOverrideCursor(CursorShape(cursor));
    } else {
        QGuiApplication::setOverrideCursor(CursorShape(cursor));
        table.overriding = true;
    }
}
