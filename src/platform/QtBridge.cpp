/*
 * Converts engine values to and from their Qt counterparts so the rest of the platform layer can
 * hand them to Qt. Text always passes through UTF-16 in a code page, while colours swap between a
 * packed integer with red in the low byte and QColor. Fonts get face substitutions installed once,
 * then have their engine height turned into a Qt pixel size. Pixel rows are read out of caller
 * memory into a new 32-bit image, or written back into it clipped to its bounds, with each row
 * copied separately because the image and the caller memory may pad rows differently.
 */
#include "platform/QtBridge.h"

#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cstring>

QString ToQString(const std::string& text, TCodePage codePage)
{
    // QChar and char16_t are both 16-bit units, so the UTF-16 buffer is used as it is, and passing
    // the size keeps any embedded zero characters.
    const std::u16string wide = CodePageToUtf16(text, codePage);
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text, TCodePage codePage)
{
    // The view spans exactly size() UTF-16 units of the QString, so it does not depend on a
    // terminating zero.
    return CodePageFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<size_t>(text.size())),
                             codePage);
}

QString Utf8ToQString(const std::string& text)
{
    // The explicit length keeps embedded zero bytes and does not need a terminated buffer.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const TRect& r)
{
    // Negative sizes are clamped to zero, so an inverted TRect (Width -5) becomes an empty QRect
    // instead of one with a negative size.
    return QRect(r.Left, r.Top, std::max(0, r.Width), std::max(0, r.Height));
}

TRect FromQRect(const QRect& r)
{
    return MakeRect(r.x(), r.y(), r.width(), r.height());
}

QColor ToQColor(TColor color)
{
    // ColorToRGB resolves system colours first. The low byte is red, so 0x00336699 gives red 0x99,
    // green 0x66 and blue 0x33.
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(color));
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color)
{
    // The reverse packing, with Qt's alpha channel dropped.
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

namespace {

// Faces the title's streams name that a Linux desktop lacks.
void InstallFaceSubstitutes()
{
    // A function-local static is initialised only once, so the substitutions are inserted on the
    // first ToQFont call and skipped on later ones.
    static const bool installed = [] {
        const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
        const QStringList serif{QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")};
        const QStringList mono{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
        for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma", "Verdana",
                                 "Segoe UI"})
            QFont::insertSubstitutions(QString::fromLatin1(face), sans);
        for (const char* face : {"Times New Roman", "MS Serif"})
            QFont::insertSubstitutions(QString::fromLatin1(face), serif);
        QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
        return true;
    }();
    (void)installed;
}

// The pixel size whose cell (ascent + descent) is cellHeight pixels.
int PixelSizeForCell(QFont font, int cellHeight)
{
    // The font is measured once at 100 pixels and the size is scaled linearly. If ascent plus
    // descent is 116 at 100 px, a cell of 20 gives 20 * 100 / 116 = 17, since the integer division
    // truncates. Both clamps keep the divisor and the result at least 1.
    constexpr int reference = 100;
    font.setPixelSize(reference);
    const QFontMetrics metrics(font);
    const int cell = std::max(1, metrics.ascent() + metrics.descent());
    return std::max(1, cellHeight * reference / cell);
}

} // namespace

QFont ToQFont(const TFont& font)
{
    InstallFaceSubstitutes();
    QFont result(ToQString(font.Name()));
    const TFontStyles style = font.Style();
    result.setBold(style.Contains(TFontStyle::fsBold));
    result.setItalic(style.Contains(TFontStyle::fsItalic));
    result.setUnderline(style.Contains(TFontStyle::fsUnderline));
    result.setStrikeOut(style.Contains(TFontStyle::fsStrikeOut));
    if (font.Pitch() == TFontPitch::fpFixed)
        result.setFixedPitch(true);
    // A negative height is the character height in pixels and is used directly. A positive height
    // is the whole cell and is scaled through PixelSizeForCell. Zero falls back to 13 pixels.
    const int height = font.Height();
    if (height < 0)
        result.setPixelSize(-height);
    else if (height > 0)
        result.setPixelSize(PixelSizeForCell(result, height));
    else
        result.setPixelSize(13);
    return result;
}

QString FontText(const std::string& text, const TFont& font)
{
    // The font's charset, not the active code page, picks the code page, so the same bytes can
    // read differently under two fonts.
    return ToQString(text, CodePageOfCharset(font.Charset()));
}

QImage::Format ToQImageFormat(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf8bit:
        return QImage::Format_Grayscale8;
    case TPixelFormat::pf24bit:
        return QImage::Format_BGR888;
    case TPixelFormat::pf32bit:
        break;
    }
    // pf32bit, like any value the switch does not return for, uses RGB32.
    return QImage::Format_RGB32;
}

namespace {

// 24-bit rows (blue, green, red) straight into an opaque 32-bit image: one
// pass, no intermediate copy; the engine's buffers are read this way every
// time they are shown.
QImage ReadColourRows(const TPixelRows& rows, const QRect& part)
{
    // Alpha is forced to 0xFF in each pixel, so the image is opaque. The bytes blue 10, green 20,
    // red 30 become 0xFF1E140A.
    QImage image(part.size(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
        // The 64-bit product keeps x * 3 from overflowing int on very wide rows.
        const uint8_t* source = rows.Row(part.y() + y) + static_cast<int64_t>(part.x()) * 3;
        auto* dest = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < part.width(); ++x, source += 3)
            dest[x] = 0xFF000000u | uint32_t(source[2]) << 16 | uint32_t(source[1]) << 8 | source[0];
    }
    return image;
}

} // namespace

QImage ReadPixelRows(const TPixelRows& rows, const QRect& part)
{
    // 24-bit rows take the single-pass route, and every other format is copied as it is and then
    // converted.
    if (rows.Format == TPixelFormat::pf24bit)
        return ReadColourRows(rows, part);
    QImage image(part.size(), ToQImageFormat(rows.Format));
    const int bytes = rows.BytesPerPixel();
    for (int y = 0; y < part.height(); ++y) {
        const uint8_t* source = rows.Row(part.y() + y) + static_cast<int64_t>(part.x()) * bytes;
        // The copy is done one row at a time because Qt pads each scan line to 32 bits, so its row
        // stride can differ from the caller's.
        std::memcpy(image.scanLine(y), source, static_cast<size_t>(part.width()) * bytes);
    }
    // Grayscale expands to gray RGB32 pixels; a 32-bit source is already RGB32.
    return image.convertToFormat(QImage::Format_RGB32);
}

void WritePixelRows(const QImage& image, const TPixelRows& rows, int x, int y)
{
    // The intersection clips the image to the memory. A 50×50 image placed at (-10, 5) into 40×40
    // rows gives the target (0, 5, 40, 35).
    const QRect target = QRect(x, y, image.width(), image.height()) & QRect(0, 0, rows.Width, rows.Height);
    if (target.isEmpty())
        return;
    // Converting to the rows' own format lets each row go over as a plain byte copy.
    const QImage converted = image.convertToFormat(ToQImageFormat(rows.Format));
    const int bytes = rows.BytesPerPixel();
    for (int row = 0; row < target.height(); ++row) {
        // Subtracting the placement skips the clipped-off part of the image; in the example above,
        // copying starts at image column 10, row 0.
        const uchar* source = converted.constScanLine(target.y() - y + row) +
                              static_cast<int64_t>(target.x() - x) * bytes;
        uint8_t* dest = rows.Row(target.y() + row) + static_cast<int64_t>(target.x()) * bytes;
        std::memcpy(dest, source, static_cast<size_t>(target.width()) * bytes);
    }
}
