#pragma once
// The title's windows reach the components their streams created by name.
// A component that is missing, or is of another class than the window
// expects, is absent: the window does what it can without it.

#include "components/Components.h"

#include <string>

template<class T>
T* NamedPart(const TComponent& owner, const std::string& name)
{
    return dynamic_cast<T*>(owner.FindComponent(name));
}
