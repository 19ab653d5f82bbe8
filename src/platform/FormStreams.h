#pragma once
// Where a form's component stream comes from and how it becomes the form's
// components.
//
// Each form class has one stream, named after the class in upper case
// ("TISTARTER"). By default it is the file of that name in lower case with
// ".dfm" in the program's folder ("tistarter.dfm"); the program may install
// a source that looks elsewhere first (streams compiled into the program).

#include "core/Streams.h"

#include <functional>
#include <memory>
#include <string>

class TComponent;

// The stream of that name, or null when there is none.
using TFormStreamSource = std::function<std::unique_ptr<TStream>(const std::string& name)>;
// Reads a stream into the root component (its children, properties,
// references and handlers) and tells every created component it is loaded.
// The default is the component reader (ComponentReader.h).
using TFormStreamReader = std::function<void(TStream& stream, TComponent& root, const std::string& name)>;

// An empty function restores the default.
void SetFormStreamSource(TFormStreamSource source);
void SetFormStreamReader(TFormStreamReader reader);

// The default file of a stream: the program's folder, the name in lower case, ".dfm".
std::string FormStreamFile(const std::string& name);

// Reads the stream of that name into root. Raises Exception "Resource NAME
// not found" when there is no such stream, and whatever the reader raises
// for a damaged one.
void ReadFormStream(TComponent& root, const std::string& name);
