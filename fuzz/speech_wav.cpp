// Reads arbitrary bytes as the speech synthesiser's WAV output the way the
// title build does, and brings them to the title's rate: either a clear error
// or samples within full scale.

#include "ToolTitleErrors.h"
#include "ToolTitleSpeech.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string wav(reinterpret_cast<const char*>(data), size);
    try {
        int rate = 0;
        const std::vector<float> samples = SynthesizerWavSamples(wav, rate, "fuzz");
        if (rate < 8000 || rate > 192000)
            std::abort();
        for (const float sample : samples) {
            if (!(std::fabs(sample) <= 1.0f))
                std::abort();
        }
        // Resampling a long sound takes long; a short one shows the filter's edges.
        if (samples.size() <= 1024)
            ResampledToTitleRate(samples, rate);
    } catch (const ETitleError&) {
    }
    return 0;
}
