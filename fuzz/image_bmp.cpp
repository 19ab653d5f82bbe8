// The scene engine's reader of BMP files: any bytes decode or give a
// "bmp - " error, never a crash, a hang or a leak.

#include "ImageFuzzing.h"
#include "imaging/iBitmapsBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(FuzzBytes(data, size));
    TiBitmap bitmap;
    DecodeOrFailWith({"bmp - "}, [&] { LoadBMP(bitmap, stream); });
    TouchPixels(bitmap);
    return 0;
}
