#pragma once
// The handlers the parts of the main window publish: added to the window's
// handler table, and their names kept so that the title's stream can be
// checked against them.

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
