/*
 * Reads one picture for a control's media, either by name through an optional loader or from bytes
 * already in a stream. Both paths answer false instead of raising, and an empty decoded picture
 * also counts as a failure.
 */
#include "pages/PictureFiles.h"

#include "core/ProblemReports.h"
#include "core/Streams.h"
#include "imaging/iBitmapsOld.h"

#include <exception>

bool ReadPictureFile(TiBitmapAbstract& picture, TiLoader* loader, const std::string& name)
{
    // An empty name fails without touching the picture.
    if (name.empty())
        return false;
    try {
        if (loader)
            picture.LoadFromLoader(*loader, name);
        else
            picture.LoadFromFile(name);
    } catch (const std::exception&) {
        // Errors from the file route are dropped silently; only the stream route reports them.
        return false;
    }
    return !picture.IsEmpty();
}

bool ReadPictureStream(TiBitmapAbstract& picture, TStream& stream, const std::string& name)
{
    try {
        // The stream is rewound first, so earlier reads from it do not matter.
        stream.SetPosition(0);
        picture.LoadFromStream(stream, name);
    } catch (const std::exception& error) {
        // The failure is reported as missing media under the picture's name before answering
        // false.
        ReportMissingMedia("picture", name, ProblemLine(error));
        return false;
    }
    return !picture.IsEmpty();
}
