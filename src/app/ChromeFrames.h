#pragma once
// The files of a recolourable picture's frames: one picture per frame and
// its channel map, either one file holding every band stacked from the top
// or one file per band. Names come from a pattern ("#" is the frame number,
// written with as many digits as the frame count has) or from a list with
// one entry per frame.
//
// Every frame's files are read once and kept compressed; only the frame on
// show is decoded.

#include "core/Streams.h"

#include <memory>
#include <string>
#include <vector>

class TStringList;
class TiBitmap24;
class TiBitmap8;
class TiLoader;

// The frame number as the file names write it: 36 frames give "01" .. "36".
std::string FrameNumberText(int frame, int frameCount);

// The name for a frame (1-based): the pattern with every "#" replaced, or the
// list's entry for it (empty past the list's end).
std::string FrameFileName(const std::string& pattern, const TStringList& list, int frame, int frameCount);

// The names of an entry naming one file per band ("," between them; an
// empty name is a band left at 0), or the entry itself.
std::vector<std::string> BandFileNames(const std::string& entry, bool perBand);

// One frame's files, as read.
struct TiChromeFrameFiles {
    std::string PictureName;
    std::unique_ptr<TMemoryStream> Picture;
    // One name per band, or one name for the whole map; an empty name has
    // no stream.
    std::vector<std::string> BandNames;
    std::vector<std::unique_ptr<TMemoryStream>> Bands;
    bool PerBand = false;
};

// Reads a file's bytes through the loader, or from the file itself without
// one. Null when it cannot be opened.
std::unique_ptr<TMemoryStream> ReadWholeFile(TiLoader* loader, const std::string& name);

// Decodes the frame's picture; false (and the picture emptied) when it does
// not decode.
bool DecodeFramePicture(const TiChromeFrameFiles& files, TiBitmap24& picture);
// Decodes the frame's channel map; bands read from files of their own are
// stacked into one map width x (bands x height), each band copied into its
// slice and cut or padded with 0 to width x height (the picture's size, or
// the first band's when there is no picture). False (and the map emptied)
// when a band does not decode.
bool DecodeFrameMap(const TiChromeFrameFiles& files, int width, int height, TiBitmap8& map);
