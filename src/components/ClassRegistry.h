#pragma once
// The table from class name to class that component streams create from.
// Every class a stream names must be registered before the stream is read;
// each module offers a function that registers its classes.

#include <string>
#include <vector>

class TClassInfo;

// Registers a class (again registering the same class does nothing).
void RegisterClass(const TClassInfo& info);
template <class... C>
void RegisterClasses()
{
    (RegisterClass(C::StaticClassInfo()), ...);
}
// The registered class of that name (letter case ignored), or null.
const TClassInfo* FindClass(const std::string& name);
std::vector<const TClassInfo*> RegisteredClasses();
