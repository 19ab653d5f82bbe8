#include "imaging/SceneImageDecoders.h"

#include "imaging/iBitmapsBMP.h"
#include "imaging/iBitmapsGIF.h"
#include "imaging/iBitmapsJPG.h"
#include "imaging/iBitmapsPNG.h"
#include "imaging/iBitmapsPlugins.h"
#include "imaging/iBitmapsQuantize.h"
#include "imaging/iBitmapsTIF.h"

namespace {

// number picks the page of a TIFF file and the frame of a GIF file; the
// other formats hold one picture.

void DecodeBMP(TiBitmap& bitmap, TStream& stream, int32_t) { LoadBMP(bitmap, stream); }
void DecodeJPG(TiBitmap& bitmap, TStream& stream, int32_t) { LoadJPG(bitmap, stream); }
void DecodePNG(TiBitmap& bitmap, TStream& stream, int32_t) { LoadPNG(bitmap, stream); }

void DecodeTIF(TiBitmap& bitmap, TStream& stream, int32_t number)
{
    TiTIFOptions options;
    options.Page = number;
    LoadTIF(bitmap, stream, options);
}

} // namespace

void RegisterSceneImageDecoders()
{
    RegisterBitmapDecoder(bfBMP, DecodeBMP);
    RegisterBitmapDecoder(bfJPEG, DecodeJPG);
    RegisterBitmapDecoder(bfPNG, DecodePNG);
    RegisterBitmapDecoder(bfTIFF, DecodeTIF);
    RegisterBitmapDecoder(bfGIF, LoadGIF);
    SetBitmapQuantizer(Quantize);
}
