#pragma once
// The page engine's picture decoders, chosen by the file name's extension:
// "JPG" and "JPEG", "PNG", "BMP", "GIF" (its first frame), "TIF" and "TIFF".
// They use the same readers as the scene engine, with the page engine's
// reading of PNG files (samples as stored, any alpha channel dropped) and of
// TIFF files (any compression the library reads, as 24-bit colour). Gray
// pictures come out as 8-bit gray levels, all others as 24-bit colour; the
// buffers convert to their own format.

#include "imaging/iBitmapsOldDecoders.h"

// Registers the decoders above with the page-engine buffers. Called once at
// start-up, before the first picture is loaded.
void RegisterPageImageDecoders();
// The extensions RegisterPageImageDecoders registers.
const std::vector<std::string>& PageImageExtensions();

