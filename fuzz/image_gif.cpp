// Our GIF reader and LZW decompressor: any bytes decode or give one of the
// GIF reader's own errors, never a crash, a hang or a leak. The first byte
// picks the frame, the rest is the file.

#include "ImageFuzzing.h"
#include "imaging/iBitmapsGIF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TMemoryStream stream(FuzzBytes(data + 1, size - 1));
    TiBitmap bitmap;
    DecodeOrFailWith({"TiGIF", "iGIFDecompress - "}, [&] { LoadGIF(bitmap, stream, data[0]); });
    TouchPixels(bitmap);
    return 0;
}
