/*
 * Renders each SVG document of a sheet and lays the results side by side, row by row, on one
 * transparent canvas, then crops it if asked. PictureFile turns that drawing into a PNG in the
 * sheet's format. Colours flattens the transparency onto the matte, Brightness takes its luma, and
 * Transparency takes 255 minus alpha. MakePictureFiles adds a mask, and for a one-row strip a file
 * per tile, from the same drawing.
 */
#include "ToolTitlePictures.h"

#include "ToolTitleErrors.h"
#include "ToolTitlePng.h"
#include "ToolTitleSvg.h"

#include <QPainter>

namespace {

std::string SizeText(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The first rendered tile fixes the tile size, and the canvas is as wide as the first row's tiles
// and as tall as all the rows. Any tile of another size throws.
QImage DrawSheet(const TPictureSheet& sheet, const std::set<std::string>& families, const std::string& where)
{
    if (sheet.Documents.empty() || sheet.Documents[0].empty())
        throw ETitleError(where + ": nothing to draw");
    QImage canvas;
    QSize tile;
    for (size_t row = 0; row < sheet.Documents.size(); ++row) {
        for (size_t column = 0; column < sheet.Documents[row].size(); ++column) {
            const QImage image = RenderSvg(sheet.Documents[row][column], families, where);
            if (canvas.isNull()) {
                tile = image.size();
                canvas = QImage(tile.width() * static_cast<int>(sheet.Documents[0].size()),
                                tile.height() * static_cast<int>(sheet.Documents.size()),
                                QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::transparent);
            }
            if (image.size() != tile)
                throw ETitleError(where + ": a tile of " + SizeText(image.size()) + " in a sheet of " +
                                  SizeText(tile) + " tiles");
            QPainter painter(&canvas);
            // Source mode copies each tile's pixels, alpha included, instead of blending them over
            // the canvas.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(static_cast<int>(column) * tile.width(), static_cast<int>(row) * tile.height(), image);
        }
    }
    if (!sheet.Crop)
        return canvas;
    // The crop must be non-empty and lie entirely within the drawn sheet.
    if (!canvas.rect().contains(*sheet.Crop) || sheet.Crop->isEmpty())
        throw ETitleError(where + ": the crop lies outside the " + SizeText(canvas.size()) + " drawing");
    return canvas.copy(*sheet.Crop);
}

// Colours without the drawing's transparency (see the header).
QImage Colours(const QImage& drawing, const QColor& matte, bool masked)
{
    QImage colours(drawing.size(), QImage::Format_RGB32);
    // Non-premultiplied ARGB, so that each pixel's red, green and blue are its own colour, not
    // scaled by its alpha.
    const QImage plain = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < drawing.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(colours.scanLine(y));
        for (int x = 0; x < drawing.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            // In a masked picture, every pixel with any opacity keeps its full colour; only pixels
            // with no opacity at all get the matte.
            if (masked && alpha > 0) {
                to[x] = qRgb(qRed(from[x]), qGreen(from[x]), qBlue(from[x]));
                continue;
            }
            const auto over = [&](int colour, int background) {
                // The colour laid over the background at this alpha, rounded: colour 200 at alpha
                // 128 over 255 gives 58112 / 255 = 227.
                return (colour * alpha + background * (255 - alpha) + 127) / 255;
            };
            to[x] = qRgb(over(qRed(from[x]), matte.red()), over(qGreen(from[x]), matte.green()),
                         over(qBlue(from[x]), matte.blue()));
        }
    }
    return colours;
}

// An 8-bit picture, each pixel worked out from the colour (ARGB) at its place.
template <class Gray>
QImage GrayPicture(const QImage& image, Gray gray)
{
    // Reads every pixel as a 32-bit QRgb, so image must be in a 32-bit format, as both the drawing
    // and the colour picture are.
    QImage result(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = result.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            to[x] = static_cast<uchar>(gray(from[x]));
    }
    return result;
}

QImage Transparency(const QImage& drawing)
{
    return GrayPicture(drawing, [](QRgb pixel) { return 255 - qAlpha(pixel); });
}

QImage Brightness(const QImage& colours)
{
    return GrayPicture(colours, [](QRgb pixel) {
        // Weights 0.299, 0.587 and 0.114 in thousandths, plus 500 for rounding: white gives
        // exactly 255.
        return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel) + 500) / 1000;
    });
}

std::string PictureFile(const QImage& drawing, const TPictureSheet& sheet)
{
    switch (sheet.Format) {
    case TPictureFormat::Rgb:
        return PngRgb(Colours(drawing, sheet.Matte, sheet.Mask));
    case TPictureFormat::Gray:
        // A gray picture always flattens onto the matte, even when a mask is asked for.
        return PngGray(Brightness(Colours(drawing, sheet.Matte, false)));
    case TPictureFormat::Alpha:
        return PngGray(Transparency(drawing));
    }
    return "";
}

} // namespace

TPictureFiles MakePictureFiles(const TPictureSheet& sheet, const std::set<std::string>& families,
                               const std::string& where)
{
    const QImage drawing = DrawSheet(sheet, families, where);
    TPictureFiles files;
    files.Picture = PictureFile(drawing, sheet);
    // The mask always comes from the drawing's opacity, whatever the picture's format.
    if (sheet.Mask)
        files.Mask = PngGray(Transparency(drawing));
    if (sheet.TileFiles) {
        if (sheet.Documents.size() != 1 || sheet.Crop)
            throw ETitleError(where + ": tiles as files of their own need a one-row strip without a crop");
        // Each tile is the drawing's width divided by the number of tiles in the row, cut and
        // encoded in the sheet's format.
        const int width = drawing.width() / static_cast<int>(sheet.Documents[0].size());
        for (size_t i = 0; i < sheet.Documents[0].size(); ++i)
            files.Tiles.push_back(PictureFile(drawing.copy(static_cast<int>(i) * width, 0, width, drawing.height()), sheet));
    }
    return files;
}
