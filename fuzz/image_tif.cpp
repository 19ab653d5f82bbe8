// The scene engine's reader of TIFF files: any bytes decode or give a
// "tif - " error, never a crash, a hang or a leak. The first byte picks the
// page (0 to 3), the rest is the file.

#include "ImageFuzzing.h"
#include "imaging/iBitmapsTIF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TMemoryStream stream(FuzzBytes(data + 1, size - 1));
    TiBitmap bitmap;
    TiTIFOptions options;
    options.Page = data[0] % 4;
    DecodeOrFailWith({"tif - "}, [&] { LoadTIF(bitmap, stream, options); });
    TouchPixels(bitmap);
    return 0;
}
