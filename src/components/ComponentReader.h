#pragma once
// Component streams become live components here. The stream format itself
// (binary and text form) is in src/stream; this side creates every object by
// class name (ClassRegistry.h), assigns the stored properties by their
// declared kind, links references and handlers, and tells every created
// component that loading has finished.
//
// Errors (a wrong signature, an unregistered class, a property the class does
// not publish, a value whose tag does not fit the property) are
// EStreamFormatError naming the stream and the byte or line:
//   "TIFORMA: property Foo does not exist in TiEffectImage at byte 1204"

#include "stream/StreamValues.h"

#include <memory>
#include <string>
#include <vector>

class TComponent;
class TStream;

// Reads a window's stream ("TPF0" and the root record) into root: root takes
// the record's name and properties, every child record becomes a component
// owned by root, then references are resolved and every created component
// (root first) gets Loaded, in creation order. While it lives, root can be
// named by other streams ("iForma.bg_page").
void ReadComponentStream(TComponent& root, TStream& stream, const std::string& streamName);

// The same from an object record already read.
void ReadComponentRecord(TComponent& root, const TStreamObject& record, const std::string& streamName);

// A free-standing component from its text form ("object TiActionAlpha" …
// "end"), with no owner. References inside it name components of a window
// ("ActionFor = iForma.pomoc_rzuty_meble_obrot"); a window that is still being
// read, or a component it has not created yet, is linked when that window's
// stream has been read.
std::unique_ptr<TComponent> ReadComponentText(const std::string& text, const std::string& streamName,
                                              int64_t firstLine = 1);

// A free-standing component from its object record.
std::unique_ptr<TComponent> ReadComponentObject(const TStreamObject& record, const std::string& streamName);
