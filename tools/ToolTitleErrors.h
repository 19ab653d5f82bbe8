#pragma once
// The error of the title build. Its text says what is wrong and, wherever
// the fault lies in a source of the title, names that file (and line), so
// an author sees at once what to fix.

#include "core/Exceptions.h"

class ETitleError : public Exception {
public:
    using Exception::Exception;
};
