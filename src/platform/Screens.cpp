/*
 * Reports the primary display's geometry through Qt and keeps a process-wide list of live forms.
 * Forms are added and removed through RegisterForm and UnregisterForm, in creation order. Forms
 * indexes that list, and ActiveForm scans it.
 */
#include "platform/Screens.h"

#include "core/Exceptions.h"
#include "platform/Forms.h"
#include "platform/QtBridge.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

std::vector<TCustomForm*>& LiveForms()
{
    static std::vector<TCustomForm*> forms;
    return forms;
}

QRect PrimaryGeometry(bool available)
{
    // primaryScreen needs an application object, so without one (or without a screen) a 1024×768
    // desktop is reported.
    const QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

} // namespace

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

int TScreen::Width() const
{
    return PrimaryGeometry(false).width();
}

int TScreen::Height() const
{
    return PrimaryGeometry(false).height();
}

TRect TScreen::DesktopRect() const
{
    return FromQRect(PrimaryGeometry(false));
}

TRect TScreen::WorkAreaRect() const
{
    return FromQRect(PrimaryGeometry(true));
}

int TScreen::FormCount() const
{
    return static_cast<int>(LiveForms().size());
}

TCustomForm* TScreen::Forms(int index) const
{
    if (index < 0 || index >= FormCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return LiveForms()[static_cast<size_t>(index)];
}

TCustomForm* TScreen::ActiveForm() const
{
    for (TCustomForm* form : LiveForms()) {
        // The first registered form that is the active window wins.
        if (form->IsActiveWindow())
            return form;
    }
    return nullptr;
}

void RegisterForm(TCustomForm* form)
{
    LiveForms().push_back(form);
}

void UnregisterForm(TCustomForm* form)
{
    // Every entry for the form is removed, and a form that was never registered is ignored.
    std::erase(LiveForms(), form);
}
