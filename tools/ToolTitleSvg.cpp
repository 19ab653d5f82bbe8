/*
 * RenderSvg first checks the document's font families against the title's fonts. It then parses
 * and draws the document with Qt Svg onto a transparent picture of the size the document declares.
 * Any message that the TQtMessages collection gathers during parsing or drawing fails the call.
 * SvgTextWidth measures text with Qt's font metrics for a family, pixel size and weight.
 */
#include "ToolTitleSvg.h"

#include "ToolTitleErrors.h"
#include "ToolTitleQtMessages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <regex>
#include <vector>

namespace {

void CheckFamilies(const std::string& svg, const std::set<std::string>& families, const std::string& where)
{
    // Matches font-family as an attribute or a CSS property, quoted or not, and the capture stops
    // at a quote or semicolon. So font-family="Sans, Serif" is checked as the single name "Sans,
    // Serif".
    static const std::regex family(R"(font-family\s*[=:]\s*["']?\s*([^"';]+?)\s*["';])");
    bool named = false;
    for (auto match = std::sregex_iterator(svg.begin(), svg.end(), family); match != std::sregex_iterator(); ++match) {
        named = true;
        const std::string name = (*match)[1];
        if (!families.count(name))
            throw ETitleError(where + ": the font family \"" + name + "\" is not one of the title's fonts");
    }
    // Any font-family anywhere in the document satisfies this; without one, a "<text" element is
    // refused.
    if (!named && svg.find("<text") != std::string::npos)
        throw ETitleError(where + ": a text without a font-family; name one of the title's fonts");
}

} // namespace

QImage RenderSvg(const std::string& svg, const std::set<std::string>& families, const std::string& where)
{
    CheckFamilies(svg, families, where);
    // Messages are gathered from here on and checked twice: after parsing and after drawing.
    const TQtMessages collection;
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    if (!collection.Messages().empty())
        throw ETitleError(where + ": " + collection.Messages().front());
    if (!renderer.isValid())
        throw ETitleError(where + ": not an SVG document Qt Svg can read");
    const QSize size = renderer.defaultSize();
    if (size.width() < 1 || size.height() < 1 || size.width() > 8192 || size.height() > 8192)
        throw ETitleError(where + ": the drawing must be 1 to 8192 pixels wide and high (width and height)");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    }
    if (!collection.Messages().empty())
        throw ETitleError(where + ": " + collection.Messages().front());
    return image;
}

double SvgTextWidth(const std::string& text, const std::string& family, double size, bool bold)
{
    QFont font(QString::fromStdString(family));
    // Rounded to whole pixels, at least 1: a size of 0.4 becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(bold);
    return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text));
}
