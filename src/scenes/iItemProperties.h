#pragma once
// The mouse and key settings and events of an item, published by the item
// classes that take input (the base item keeps them unpublished).

#include "components/PropertyInfo.h"

#include <vector>

// own, then the mouse settings and events of fill and picture items:
// MouseEnabled, MouseActive, MouseOpaque, MouseMode, MouseCursor and the
// events from OnMouseHitTest to OnMouseClickDouble.
std::vector<TPropertyInfo> WithItemMouseProperties(std::vector<TPropertyInfo> own);
// own, then those of buttons: the settings without MouseCursor, with
// MouseCapture, the events from OnMouseMove to OnMouseClickDouble, and the
// key setting and events.
std::vector<TPropertyInfo> WithButtonInputProperties(std::vector<TPropertyInfo> own);
