/*
 * Reports one display mode per screen Qt knows, from a process-wide source that
 * SetDisplayModeSource can replace; DisplayModes returns whichever is installed. Without a
 * QGuiApplication instance, Mode reports nothing and RegistryMode gives an all-zero mode.
 */
#include "platform/DisplayModes.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class TDesktopModes : public TDisplayModeSource {
public:
    bool Mode(int index, TDisplayMode& mode) const override
    {
        if (!QGuiApplication::instance())
            return false;
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (index < 0 || index >= screens.size())
            return false;
        mode = ModeOf(screens[index]);
        return true;
    }
    TDisplayMode RegistryMode() const override
    {
        const QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
        return screen ? ModeOf(screen) : TDisplayMode{};
    }
    // Accepts any mode and changes nothing.
    bool Apply(const TDisplayMode&) override { return true; }

private:
    static TDisplayMode ModeOf(const QScreen* screen)
    {
        // The refresh rate rounds to the nearest hertz, so 59.94 gives 60.
        return {screen->geometry().width(), screen->geometry().height(), screen->depth(),
                static_cast<int>(screen->refreshRate() + 0.5)};
    }
};

std::unique_ptr<TDisplayModeSource>& Source()
{
    static std::unique_ptr<TDisplayModeSource> source = std::make_unique<TDesktopModes>();
    return source;
}

} // namespace

TDisplayModeSource& DisplayModes()
{
    return *Source();
}

void SetDisplayModeSource(std::unique_ptr<TDisplayModeSource> source)
{
    // A null source reinstalls the desktop one, so DisplayModes always has a source to return.
    Source() = source ? std::move(source) : std::make_unique<TDesktopModes>();
}
