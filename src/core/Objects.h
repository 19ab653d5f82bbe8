#pragma once
// The root of the runtime's class hierarchy. Error texts and streams name
// objects by their class name, so every object can tell it.

#include <string>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    // The class name as written in the code ("TiBuffer", "TiEffectImage").
    std::string ClassName() const;
};

// The class name of any object, or of nothing.
std::string ClassNameOf(const TObject* object);
