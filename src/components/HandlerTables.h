#pragma once
// The handlers a window class publishes by name. A component stream names
// them in its event properties ("OnClick = projekt_show_before"); reading the
// stream binds the named handler to the live window.
//
//     table.Add("forma_create", &TiForma::forma_create);  // void (TObject* Sender)

#include "components/Events.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

class TObject;

class THandlerTable {
public:
    // A published handler: a member function of the window class C.
    template <class C, class... Args>
    void Add(const std::string& name, void (C::*method)(Args...))
    {
        entries_.push_back({name, [name, method](TObject* window) {
                                C* self = dynamic_cast<C*>(window);
                                if (!self)
                                    return std::any();
                                return std::any(TEvent<Args...>(
                                    [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); },
                                    name));
                            }});
    }

    // The named handler (letter case ignored) bound to window, as an std::any
    // holding the matching TEvent; empty when the name is not published.
    std::any Bind(const std::string& name, TObject* window) const;
    bool Has(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        std::function<std::any(TObject*)> bind;
    };
    std::vector<Entry> entries_;
};
