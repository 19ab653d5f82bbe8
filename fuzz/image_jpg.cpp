// The scene engine's reader of JPEG files: any bytes decode or give a
// "jpg - " error, never a crash, a hang or a leak.

#include "ImageFuzzing.h"
#include "imaging/iBitmapsJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(FuzzBytes(data, size));
    TiBitmap bitmap;
    DecodeOrFailWith({"jpg - "}, [&] { LoadJPG(bitmap, stream); });
    TouchPixels(bitmap);
    return 0;
}
