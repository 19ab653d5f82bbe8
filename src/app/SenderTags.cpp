/*
 * Returns TagString from whichever of the two component kinds fired the handler, or an empty
 * string.
 */
#include "app/SenderTags.h"

#include "pages/iControls.h"
#include "scenes/iItems.h"

std::string TagStringOf(TObject* sender)
{
    if (auto* control = dynamic_cast<TiControl*>(sender))
        return control->TagString;
    if (auto* item = dynamic_cast<TiItem*>(sender))
        return item->TagString();
    return {};
}
