/*
 * Turns a frame's entries into file names, reads those files whole, and decodes a frame's picture
 * and channel map from the kept bytes on demand. FrameFileName and BandFileNames give the names.
 * ReadWholeFile fills a TiChromeFrameFiles from them. DecodeFramePicture and DecodeFrameMap then
 * work only from its streams. Failures come back as null, false or an emptied bitmap.
 */
#include "app/ChromeFrames.h"

#include "core/StringLists.h"
#include "core/iStrings.h"
#include "imaging/iBitmapsOld.h"
#include "pages/PictureFiles.h"
#include "resources/iLoaders.h"

#include <algorithm>
#include <cstring>
#include <exception>

std::string FrameNumberText(int frame, int frameCount)
{
    // The digit count comes from the frame count, taken as at least 1. A count of 36 gives 2
    // digits, so frame 5 becomes "05", while frame 123 stays "123".
    const size_t digits = std::to_string(std::max(frameCount, 1)).size();
    std::string number = std::to_string(frame);
    if (number.size() < digits)
        number.insert(0, digits - number.size(), '0');
    return number;
}

std::string FrameFileName(const std::string& pattern, const TStringList& list, int frame, int frameCount)
{
    if (!pattern.empty())
        return Replace(pattern, "#", FrameNumberText(frame, frameCount));
    // Frames are 1-based: frame 1 is list[0]. Frame 0, or one past the list's end, gives an empty
    // name.
    return frame >= 1 && frame <= list.Count() ? list[frame - 1] : std::string();
}

std::vector<std::string> BandFileNames(const std::string& entry, bool perBand)
{
    if (!perBand)
        return {entry};
    // Every comma splits, and empty names keep their place. "a,,b" gives "a", "", "b"; an empty
    // entry gives one empty name.
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = entry.find(',', start);
        names.push_back(entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

std::unique_ptr<TMemoryStream> ReadWholeFile(TiLoader* loader, const std::string& name)
{
    // An empty name means no file, so null is returned without touching the loader.
    if (name.empty())
        return nullptr;
    auto bytes = std::make_unique<TMemoryStream>();
    // Only errors derived from std::exception are turned into null.
    try {
        if (loader) {
            TiLoaderStream stream = loader->OpenStreamHeld(name);
            if (!stream)
                return nullptr;
            bytes->LoadFromStream(*stream);
        } else {
            bytes->LoadFromFile(name);
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    return bytes;
}

bool DecodeFramePicture(const TiChromeFrameFiles& files, TiBitmap24& picture)
{
    if (files.Picture && ReadPictureStream(picture, *files.Picture, files.PictureName))
        return true;
    // On failure the picture is emptied, so an earlier frame's pixels are not shown by mistake.
    picture.SetSize(0, 0);
    return false;
}

namespace {

// Copies band into slice t of map, cut or padded to the slice.
void CopyBand(const TiBitmap8& band, TiBitmap8& map, int t, int width, int height)
{
    // Copies the overlap of slice and band, one byte per pixel. Rows and columns the band lacks
    // keep the map's 0 fill.
    const int columns = std::min(width, band.Width());
    const int rows = std::min(height, band.Height());
    for (int y = 0; y < rows; ++y)
        std::memcpy(map.ScanLine(t * height + y), band.ScanLine(y), size_t(columns));
}

} // namespace

bool DecodeFrameMap(const TiChromeFrameFiles& files, int width, int height, TiBitmap8& map)
{
    if (!files.PerBand) {
        // A single map file is decoded as stored, and its size is not checked against width and
        // height.
        if (!files.Bands.empty() && files.Bands[0] && ReadPictureStream(map, *files.Bands[0], files.BandNames[0]))
            return true;
        map.SetSize(0, 0);
        return false;
    }
    std::vector<std::unique_ptr<TiBitmap8>> bands;
    for (size_t t = 0; t < files.Bands.size(); ++t) {
        // A band without a stream keeps an empty slot, so later bands keep their slice positions.
        // The empty slot's slice stays 0.
        if (!files.Bands[t]) {
            bands.emplace_back();
            continue;
        }
        auto band = std::make_unique<TiBitmap8>();
        // If any band fails to decode, the whole map is emptied.
        if (!ReadPictureStream(*band, *files.Bands[t], files.BandNames[t])) {
            map.SetSize(0, 0);
            return false;
        }
        // Without a size from the caller, the first band that decodes sets it.
        if (width < 1 || height < 1) {
            width = band->Width();
            height = band->Height();
        }
        bands.push_back(std::move(band));
    }
    const int count = int(bands.size());
    if (width < 1 || height < 1 || count < 1) {
        map.SetSize(0, 0);
        return false;
    }
    // For example, three bands at 100x50 give a 100x150 map, with band 2 copied into rows
    // 100..149. Fill(0) runs first so that padding and missing bands read as 0.
    map.SetSize(width, height * count);
    map.Fill(0);
    for (int t = 0; t < count; ++t) {
        if (bands[size_t(t)])
            CopyBand(*bands[size_t(t)], map, t, width, height);
    }
    return true;
}
