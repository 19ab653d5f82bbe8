#pragma once
// Reading one picture file for a control's media. A picture that cannot be
// read is simply absent: these never raise, they answer false.

#include <string>

class TStream;
class TiBitmapAbstract;
class TiLoader;

// Decodes the file through the loader, or from the file itself without one.
// False for an empty name, a file that cannot be opened or decoded, and an
// empty picture.
bool ReadPictureFile(TiBitmapAbstract& picture, TiLoader* loader, const std::string& name);
// Decodes bytes already read (from their start); the name's extension
// chooses the format.
bool ReadPictureStream(TiBitmapAbstract& picture, TStream& stream, const std::string& name);
