#pragma once
// The title's pictures, made from drawn SVG documents.
//
// A picture is one document; a strip is a sheet of button tiles: one tile
// per state side by side (normal, hovered, pressed …), one row per document
// (the header's system buttons share one sheet). Every tile of a sheet has
// the size of the first.
//
// The runtime's pictures carry no transparency of their own: a colour
// picture is 24-bit, and a transparent shape comes with a mask, an 8-bit
// gray picture in which black shows the picture and white hides it. So:
//   rgb     the colours, laid on the matte colour where the drawing is not
//           opaque; with a mask, the drawing's own colours up to its edges
//           (the mask blends them), the matte only where nothing is drawn
//   gray    the brightness of the rgb picture (8-bit styles of the runtime)
//   alpha   255 minus the drawing's opacity: a watermark or a shadow, which
//           the runtime tints with a colour of its choice
//   mask    the mask of the picture, always 255 minus the opacity

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <set>
#include <string>
#include <vector>

enum class TPictureFormat { Rgb, Gray, Alpha };

struct TPictureSheet {
    // Rows of tiles: the drawn documents (already expanded), rows × states.
    std::vector<std::vector<std::string>> Documents;
    TPictureFormat Format = TPictureFormat::Rgb;
    QColor Matte = Qt::white;
    std::optional<QRect> Crop; // of the whole sheet
    bool Mask = false;
    bool TileFiles = false; // each tile of a one-row sheet as a file of its own
};

struct TPictureFiles {
    std::string Picture;
    std::string Mask;               // when asked for
    std::vector<std::string> Tiles; // when asked for, in state order
};

// ETitleError naming where for a document that cannot be drawn, tiles of
// different sizes, or a crop outside the sheet.
TPictureFiles MakePictureFiles(const TPictureSheet& sheet, const std::set<std::string>& families,
                               const std::string& where);
