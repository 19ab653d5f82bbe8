#pragma once
// The text of the error an action raises, or "(no error)": tests compare
// error texts exactly.

#include "core/Exceptions.h"

#include <functional>
#include <string>

template<class Error = Exception>
std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}
