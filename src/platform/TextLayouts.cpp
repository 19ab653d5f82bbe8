/*
 * Lays out text for drawing under DT_ flags with Qt. Mnemonic marks are removed and their
 * positions kept, the text is split into paragraphs, and each paragraph gets its own QTextLayout
 * whose lines go into one flat list with paragraph, line index and width. Height, widths and Draw
 * all work from that list, each entry one font line high.
 */
#include "platform/TextLayouts.h"

#include "platform/Canvases.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

struct Prepared {
    QString text;
    std::vector<int> mnemonics; // positions of characters to underline
};

// Removes the "&" marks: "&&" is one "&", "&x" underlines x.
Prepared RemovePrefixes(const QString& text)
{
    Prepared result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // A lone "&" at the end is dropped.
            if (i + 1 >= text.size())
                break;
            ++i;
            // "A&&B&c" becomes "A&Bc" with one mark at position 3.
            if (text[i] != QLatin1Char('&'))
                result.mnemonics.push_back(static_cast<int>(result.text.size()));
        }
        result.text += text[i];
    }
    return result;
}

QStringList SplitParagraphs(const QString& text, bool singleLine)
{
    if (singleLine) {
        QString joined = text;
        // Line breaks are removed, not replaced: "a\nb" becomes "ab".
        joined.remove(QLatin1Char('\r'));
        joined.remove(QLatin1Char('\n'));
        return {joined};
    }
    QString normal = text;
    // CR LF is joined first so it counts as one break, then any lone CR becomes a break.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

} // namespace

TTextLayout::TTextLayout(const QString& text, const QFont& font, uint32_t flags, int width) : flags_(flags)
{
    const QFontMetrics metrics(font);
    lineHeight_ = metrics.height();
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    const bool wrap = !singleLine && (flags & DT_WORDBREAK) != 0;
    // With DT_NOPREFIX every "&" is kept as text.
    Prepared prepared = (flags & DT_NOPREFIX) ? Prepared{text, {}} : RemovePrefixes(text);

    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // Tab stops every eight average character widths.
    if (flags & DT_EXPANDTABS)
        option.setTabStopDistance(8 * metrics.averageCharWidth());

    int start = 0;
    const QStringList paragraphs = SplitParagraphs(prepared.text, singleLine);
    for (const QString& paragraph : paragraphs) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        QList<QTextLayout::FormatRange> formats;
        for (int position : prepared.mnemonics) {
            // Mark positions are in the whole text, start being this paragraph's offset within it.
            if (position >= start && position < start + paragraph.size()) {
                QTextLayout::FormatRange range;
                range.start = position - start;
                range.length = 1;
                range.format.setFontUnderline(true);
                formats.append(range);
            }
        }
        layout->setFormats(formats);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Without wrapping the width is so large that a line never breaks; a wrap width below
            // 1 is raised to 1.
            line.setLineWidth(wrap ? std::max(1, width) : 1.0e7);
            lines_.push_back({static_cast<int>(paragraphs_.size()), line.lineNumber(),
                              static_cast<int>(std::ceil(line.naturalTextWidth()))});
        }
        layout->endLayout();
        if (layout->lineCount() == 0)
            lines_.push_back({static_cast<int>(paragraphs_.size()), -1, 0});
        paragraphs_.push_back(std::move(layout));
        // Adds one for the break character between paragraphs when the text was split.
        start += static_cast<int>(paragraph.size()) + (singleLine ? 0 : 1);
    }
}

TTextLayout::~TTextLayout() = default;

int TTextLayout::Height() const
{
    // For example three lines at 16 pixels give 48.
    return static_cast<int>(lines_.size()) * lineHeight_;
}

int TTextLayout::NaturalWidth() const
{
    int widest = 0;
    for (const Line& line : lines_)
        widest = std::max(widest, line.Width);
    return widest;
}

int TTextLayout::MeasuredWidth(int width) const
{
    if ((flags_ & DT_WORDBREAK) && !(flags_ & DT_SINGLELINE) && lines_.size() > 1)
        return std::max(width, NaturalWidth());
    return NaturalWidth();
}

void TTextLayout::Draw(QPainter& painter, const QRect& rect, const QColor& color) const
{
    painter.save();
    painter.setPen(color);
    if (!(flags_ & DT_NOCLIP))
        painter.setClipRect(rect, Qt::IntersectClip);
    int y = rect.top();
    if (flags_ & DT_SINGLELINE) {
        // Only a single line is placed vertically: a 30-pixel rect and a 16-pixel line move it
        // down 7.
        if (flags_ & DT_VCENTER)
            y += (rect.height() - lineHeight_) / 2;
        else if (flags_ & DT_BOTTOM)
            y += rect.height() - lineHeight_;
    }
    for (const Line& line : lines_) {
        if (line.Index >= 0) {
            int x = rect.left();
            if (flags_ & DT_CENTER)
                x += (rect.width() - line.Width) / 2;
            else if (flags_ & DT_RIGHT)
                x += rect.width() - line.Width;
            const QTextLayout& layout = *paragraphs_[static_cast<size_t>(line.Paragraph)];
            const QTextLine textLine = layout.lineAt(line.Index);
            // Subtracts the line's own position in its layout so it lands at x, y.
            textLine.draw(&painter, QPointF(x - textLine.x(), y - textLine.y()));
        }
        y += lineHeight_;
    }
    painter.restore();
}
