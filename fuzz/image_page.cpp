// The page engine's picture loading: the first byte picks the file name's
// extension among the registered ones, the rest is the file. Any bytes load
// or give the error of the reader the extension chose.

#include "ImageFuzzing.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/iBitmapsOld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterPageImageDecoders(), true);
    if (size == 0 || !registered)
        return 0;
    const auto& extensions = PageImageExtensions();
    const std::string name = "picture." + extensions[data[0] % extensions.size()];
    TMemoryStream stream(FuzzBytes(data + 1, size - 1));
    TiBitmap24 buffer;
    DecodeOrFailWith({"jpg - ", "png - ", "bmp - ", "tif - ", "TiGIF", "iGIFDecompress - "},
                     [&] { buffer.LoadFromStream(stream, name); });
    if (!buffer.IsEmpty())
        TouchBytes(buffer.Bits(), buffer.DataSize());
    return 0;
}
