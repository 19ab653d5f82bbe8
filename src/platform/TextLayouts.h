#pragma once
// Formatted text as DrawText lays it out: lines broken at line breaks (unless
// single line) and between words to fit a width (with word break), "&"
// marking the next character as a mnemonic (unless no prefix), each line
// aligned left, centred or right, the text placed at the top (or centred or
// at the bottom for a single line). Private to the platform layer.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

class TTextLayout {
public:
    // width: the width lines are broken to (with DT_WORDBREAK).
    TTextLayout(const QString& text, const QFont& font, uint32_t flags, int width);
    ~TTextLayout();

    int LineHeight() const { return lineHeight_; }
    int Height() const;
    // The width of the widest line.
    int NaturalWidth() const;
    // What DT_CALCRECT makes of a rectangle this wide: several lines broken
    // to a width keep that width (or the widest word when wider); otherwise
    // the text's own width.
    int MeasuredWidth(int width) const;
    // Draws the text in rect in colour.
    void Draw(QPainter& painter, const QRect& rect, const QColor& color) const;

private:
    struct Line {
        int Paragraph;
        int Index;
        int Width;
    };
    uint32_t flags_;
    int lineHeight_ = 0;
    std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
    std::vector<Line> lines_;
};
