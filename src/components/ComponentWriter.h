#pragma once
// Live components back to their stream form: the record of a component with
// every stored property that differs from a new instance of its class, and
// its children. Used where the program stores components as text (an action
// set's script) and by tools.

#include "stream/StreamValues.h"

#include <string>

class TComponent;

// The object record of a component and its children. A reference to a
// component of another window is written "Window.Component".
TStreamObject WriteComponentRecord(const TComponent& component);

// The text form of a component, lines ended by CR LF.
std::string WriteComponentText(const TComponent& component);
