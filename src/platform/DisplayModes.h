#pragma once
// Display modes. On this platform the desktop keeps its mode: the stand-in
// reports the modes of the screens the window system knows and "switching"
// only records the mode asked for; windows then size and place themselves
// within the desktop. Tests install a source of their own.

#include <memory>

struct TDisplayMode {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    int Frequency = 0; // refresh rate, Hz
    bool operator==(const TDisplayMode&) const = default;
};

class TDisplayModeSource {
public:
    virtual ~TDisplayModeSource() = default;
    // The mode at index (from 0); false past the last one.
    virtual bool Mode(int index, TDisplayMode& mode) const = 0;
    // The mode the system keeps as the desktop's.
    virtual TDisplayMode RegistryMode() const = 0;
    // Switches the display to mode (for this session only).
    virtual bool Apply(const TDisplayMode& mode) = 0;
};

TDisplayModeSource& DisplayModes();
// Installs a source; null restores the desktop's.
void SetDisplayModeSource(std::unique_ptr<TDisplayModeSource> source);
