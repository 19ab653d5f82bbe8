/*
 * Builds the published property lists of input-taking items by appending shared mouse and, for
 * buttons, key entries after a class's own properties.
 */
#include "scenes/iItemProperties.h"

#include "components/Properties.h"
#include "scenes/iItems.h"

namespace {

void AddMouseSettings(std::vector<TPropertyInfo>& list)
{
    list.push_back(Property("MouseEnabled", &TiItem::MouseEnabled, &TiItem::SetMouseEnabled));
    list.push_back(Property("MouseActive", &TiItem::MouseActive, &TiItem::SetMouseActive));
    list.push_back(Property("MouseOpaque", &TiItem::MouseOpaque, &TiItem::SetMouseOpaque));
    list.push_back(Property("MouseMode", &TiItem::MouseMode, &TiItem::SetMouseMode));
}

void AddMouseEvents(std::vector<TPropertyInfo>& list)
{
    list.push_back(Property("OnMouseMove", &TiItem::OnMouseMove));
    list.push_back(Property("OnMouseEnter", &TiItem::OnMouseEnter));
    list.push_back(Property("OnMouseLeave", &TiItem::OnMouseLeave));
    list.push_back(Property("OnMouseDown", &TiItem::OnMouseDown));
    list.push_back(Property("OnMouseUp", &TiItem::OnMouseUp));
    list.push_back(Property("OnMouseClick", &TiItem::OnMouseClick));
    list.push_back(Property("OnMouseClickDouble", &TiItem::OnMouseClickDouble));
}

} // namespace

// The order is: own properties, the four mouse settings, MouseCursor, OnMouseHitTest, then the
// seven mouse events.
std::vector<TPropertyInfo> WithItemMouseProperties(std::vector<TPropertyInfo> own)
{
    AddMouseSettings(own);
    own.push_back(Property("MouseCursor", &TiItem::MouseCursor, &TiItem::SetMouseCursor));
    own.push_back(Property("OnMouseHitTest", &TiItem::OnMouseHitTest));
    AddMouseEvents(own);
    return own;
}

// Unlike WithItemMouseProperties, this adds neither MouseCursor nor OnMouseHitTest. MouseCapture
// goes in after the settings, and the key entries come last.
std::vector<TPropertyInfo> WithButtonInputProperties(std::vector<TPropertyInfo> own)
{
    AddMouseSettings(own);
    // MouseCapture is published but marked not stored, since its value is read from and set on the
    // director.
    own.push_back(Property("MouseCapture", &TiItem::MouseCapture, &TiItem::MouseCaptureSet).NotStored());
    AddMouseEvents(own);
    own.push_back(Property("KeyEnabled", &TiItem::KeyEnabled, &TiItem::SetKeyEnabled));
    own.push_back(Property("OnKeyDown", &TiItem::OnKeyDown));
    own.push_back(Property("OnKeyUp", &TiItem::OnKeyUp));
    own.push_back(Property("OnKeyPress", &TiItem::OnKeyPress));
    return own;
}
