#pragma once
// The print window's preview: the composed pages side by side, each
// reduced by two (the mean of 2 × 2 blocks) inside its frame picture.

#include "core/iColors.h"

#include <memory>
#include <vector>

class TiBitmap24;

// The preview's scale: a sheet 364 pixels high.
inline constexpr double kPreviewPixelsPerMm = 364.0 / 297.0;
// One page of the preview strip and the page's place in it.
inline constexpr int kPreviewStep = 136;
inline constexpr int kPreviewHeight = 188;

// Fills strip (pages × kPreviewStep wide, kPreviewHeight high) with
// background, then draws frame (when given) at (kPreviewStep × i, 0) and
// page i reduced at (kPreviewStep × i + 3, 2).
void DrawPreviewStrip(TiBitmap24& strip, const std::vector<std::unique_ptr<TiBitmap24>>& pages,
                      const TiBitmap24* frame, TColor background);
