/*
 * Finds published handlers by name, ignoring ASCII case; the first matching entry wins, and Bind
 * returns an empty std::any when none matches.
 */
#include "components/HandlerTables.h"

#include "core/CodePages.h"

std::any THandlerTable::Bind(const std::string& name, TObject* window) const
{
    for (const Entry& entry : entries_) {
        if (SameTextAscii(entry.name, name))
            return entry.bind(window);
    }
    return {};
}

bool THandlerTable::Has(const std::string& name) const
{
    for (const Entry& entry : entries_) {
        if (SameTextAscii(entry.name, name))
            return true;
    }
    return false;
}
