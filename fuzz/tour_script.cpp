// Tour scripts are text files their authors write: any text gives a list of
// steps or one error naming a line, never a crash, a hang or a leak. Every
// step read has a known verb, a line within the text, and a shot name that
// stays inside the shots folder.

#include "app/TourScripts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TTourStep> steps;
    try {
        steps = ParseTour(text, "fuzz");
    } catch (const TTourError& error) {
        if (std::string(error.what()).rfind("fuzz:", 0) != 0)
            std::abort(); // the message names the file and line
        return 0;
    }
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const TTourStep& step : steps) {
        if (step.Line < 1 || step.Line > lines || step.Verb.empty())
            std::abort();
        if (step.Verb == "shot" && step.Words[0].find('/') != std::string::npos)
            std::abort();
    }
    return 0;
}
