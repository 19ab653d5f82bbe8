#pragma once
// Conversions between the engine's values and Qt's. Private to the platform
// layer: only platform sources (and tests) include this header.

#include "core/CodePages.h"
#include "core/iColors.h"
#include "core/iRects.h"
#include "platform/PixelRows.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

class TFont;

// Engine text (bytes in a code page) to and from Qt's Unicode strings.
QString ToQString(const std::string& text, TCodePage codePage = ActiveCodePage());
std::string FromQString(const QString& text, TCodePage codePage = ActiveCodePage());
QString Utf8ToQString(const std::string& text);

QRect ToQRect(const TRect& r);
TRect FromQRect(const QRect& r);

// A platform colour (red in the low byte; system colours resolved).
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The Qt font for a toolkit font, and the code page its texts are read in.
QFont ToQFont(const TFont& font);
// The text of a font's texts as Unicode.
QString FontText(const std::string& text, const TFont& font);

// The image format matching a pixel format.
QImage::Format ToQImageFormat(TPixelFormat format);
// A copy of part of caller memory as a top-down 32-bit image (gray expands
// to gray colours); the part must lie inside the memory.
QImage ReadPixelRows(const TPixelRows& rows, const QRect& part);
// Writes image (any format) into caller memory at (x, y), clipped to it.
void WritePixelRows(const QImage& image, const TPixelRows& rows, int x, int y);
