#pragma once
// The TagString of the component that fired a handler: a page-engine
// control's or a scene item's (the header's buttons and their scene twins,
// the catalogue's collection buttons and the estate's hotspots share
// handlers).

#include <string>

class TObject;

// "" for a sender that has none.
std::string TagStringOf(TObject* sender);
