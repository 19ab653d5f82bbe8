/*
 * Draws the preview strip: a background fill, then each composed page with its optional frame,
 * halved in both directions and placed one step apart.
 */
#include "app/PrintPreviewStrip.h"

#include "imaging/iBitmapsOld.h"

void DrawPreviewStrip(TiBitmap24& strip, const std::vector<std::unique_ptr<TiBitmap24>>& pages,
                      const TiBitmap24* frame, TColor background)
{
    strip.FillRect(MakeRect(0, 0, strip.Width(), strip.Height()), background);
    for (size_t i = 0; i < pages.size(); ++i) {
        const int left = kPreviewStep * static_cast<int>(i);
        if (frame)
            frame->Draw(strip, left, 0);
        const TiBitmap24& sheet = *pages[i];
        TiBitmap24 reduced;
        // Odd page sizes round down when halved.
        reduced.SetSize(sheet.Width() / 2, sheet.Height() / 2);
        reduced.Downsample(sheet, 2);
        reduced.Draw(strip, left + 3, 2);
    }
}
