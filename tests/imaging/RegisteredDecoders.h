#pragma once
// The picture decoders of both engines, registered for one test and removed
// again afterwards (other tests count on empty registries).

#include "imaging/PageImageDecoders.h"
#include "imaging/SceneImageDecoders.h"
#include "imaging/iBitmapsPlugins.h"

class TRegisteredDecoders {
public:
    TRegisteredDecoders()
    {
        RegisterSceneImageDecoders();
        RegisterPageImageDecoders();
    }
    ~TRegisteredDecoders()
    {
        for (TiBitmapFormat format : {bfBMP, bfJPEG, bfPNG, bfTIFF, bfGIF})
            RegisterBitmapDecoder(format, nullptr);
        SetBitmapQuantizer(nullptr);
        for (const std::string& extension : PageImageExtensions())
            UnregisterPageDecoder(extension);
    }
    TRegisteredDecoders(const TRegisteredDecoders&) = delete;
    TRegisteredDecoders& operator=(const TRegisteredDecoders&) = delete;
};
