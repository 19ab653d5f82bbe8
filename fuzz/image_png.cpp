// The scene engine's reader of PNG files: any bytes decode or give a
// "png - " error, never a crash, a hang or a leak.

#include "ImageFuzzing.h"
#include "imaging/iBitmapsPNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(FuzzBytes(data, size));
    TiBitmap bitmap;
    DecodeOrFailWith({"png - "}, [&] { LoadPNG(bitmap, stream); });
    TouchPixels(bitmap);
    return 0;
}
