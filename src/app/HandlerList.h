#pragma once
// The handlers the parts of the main window publish: added to the window's
// handler table, and their names kept so that the title's stream can be
// checked against them.

#include "components/ClassInfo.h"
#include "components/Components.h"
#include "components/Events.h"
#include "components/HandlerTables.h"

#include <string>
#include <vector>

class TiHandlerList {
public:
    explicit TiHandlerList(THandlerTable& table) : table_(table) {}

    template<class C, class... Args>
    void Add(const std::string& name, void (C::*method)(Args...))
    {
        table_.Add(name, method);
        names_.push_back(name);
    }

    const std::vector<std::string>& Names() const { return names_; }

private:
    THandlerTable& table_;
    std::vector<std::string> names_;
};

// Runs the handler window's class publishes under name (letter case
// ignored) with sender, as an event of the stream would; false when no part
// of the window publishes it. For the operations that call on whatever parts
// the window has ("close every dialogue window").
inline bool RunPublishedHandler(TPersistent& window, const std::string& name, TObject* sender)
{
    const std::any bound = window.ClassInfo().BindHandler(name, &window);
    const auto* handler = std::any_cast<TEvent<TObject*>>(&bound);
    if (!handler)
        return false;
    (*handler)(sender);
    return true;
}
