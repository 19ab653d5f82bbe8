// Writes the MP3 files the media tests decode: sine tones encoded with
// libmp3lame, with the encoder's info frame so that decoders can trim the
// encoder delay and padding (gapless). Build and run from this folder:
//
//     g++ -O2 -o /tmp/make-test-mp3 MakeTestMp3.cpp -lmp3lame && /tmp/make-test-mp3
//
// tone_44k_stereo.mp3  1 s, 44100 Hz, left 441 Hz at 16000, right 441 Hz at 8000
// tone_22k_mono.mp3    0.5 s, 22050 Hz mono, 441 Hz at 16000

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

static void Encode(const char* fileName, int rate, int channels, int frames, double leftLevel,
                   double rightLevel, int kbps)
{
    std::vector<short> left(frames), right(frames);
    for (int i = 0; i < frames; ++i) {
        const double phase = 2 * M_PI * 441.0 * i / rate;
        left[i] = static_cast<short>(std::lround(leftLevel * std::sin(phase)));
        right[i] = static_cast<short>(std::lround(rightLevel * std::sin(phase)));
    }
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : STEREO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    lame_init_params(lame);

    std::vector<unsigned char> mp3(frames * 2 + 8192);
    int size = lame_encode_buffer(lame, left.data(), channels == 2 ? right.data() : nullptr, frames,
                                  mp3.data(), static_cast<int>(mp3.size()));
    size += lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    mp3.resize(size);
    // The info frame replaces the empty first frame written at the start.
    unsigned char tag[2048];
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
    std::copy(tag, tag + tagSize, mp3.begin());
    lame_close(lame);

    FILE* file = std::fopen(fileName, "wb");
    std::fwrite(mp3.data(), 1, mp3.size(), file);
    std::fclose(file);
}

int main()
{
    Encode("tone_44k_stereo.mp3", 44100, 2, 44100, 16000, 8000, 128);
    Encode("tone_22k_mono.mp3", 22050, 1, 11025, 16000, 0, 64);
    return 0;
}
