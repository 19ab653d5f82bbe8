#pragma once
// The published properties that the windowless and the windowed engine
// controls share (cursor, state, hint, the standard mouse events, the
// enter and leave events, the group), followed by a class's own.

#include "platform/Idents.h"
#include "components/Properties.h"

#include <iterator>
#include <vector>

template<class C>
std::vector<TPropertyInfo> SharedControlProperties(std::vector<TPropertyInfo> own)
{
    std::vector<TPropertyInfo> all{
        Property("Cursor", &C::Cursor, &C::SetCursor).WithIdents(&CursorIdents()),
        Property("Enabled", &C::Enabled, &C::SetEnabled),
        Property("Hint", &C::Hint, &C::SetHint),
        Property("Visible", &C::Visible, &C::SetVisible),
        Property("OnClick", &C::OnClick),
        Property("OnDblClick", &C::OnDblClick),
        Property("OnMouseDown", &C::OnMouseDown),
        Property("OnMouseUp", &C::OnMouseUp),
        Property("OnMouseMove", &C::OnMouseMove),
        Property("OnMouseEnter", &C::OnMouseEnter),
        Property("OnMouseLeave", &C::OnMouseLeave),
        Property("Group", &C::Group, &C::SetGroup),
    };
    all.insert(all.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return all;
}
