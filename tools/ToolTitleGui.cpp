/*
 * Keeps one Qt GUI application alive for the build and registers fonts into it. Both RegisterFont
 * and EnsureApplication make the application on first use. The destructor unregisters each font
 * before the owned application is destroyed.
 */
#include "ToolTitleGui.h"

#include "ToolTitleErrors.h"
#include "ToolTitleQtMessages.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdlib>

TTitleGui::TTitleGui() = default;

TTitleGui::~TTitleGui()
{
    for (const int font : fonts_)
        QFontDatabase::removeApplicationFont(font);
}

void TTitleGui::EnsureApplication()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw ETitleError("the title's pictures need a GUI application, but a console one is running");
        return;
    }
    // The last argument 0 keeps a platform the caller already set in the environment; otherwise Qt
    // runs offscreen, with no display needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static because QGuiApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "hearth-tool";
    static char* argv[] = {name, nullptr};
    const TQtMessages startRemarks;
    application_ = std::make_unique<QGuiApplication>(argc, argv);
}

void TTitleGui::RegisterFont(const std::string& bytes, const std::string& where)
{
    EnsureApplication();
    const int font = QFontDatabase::addApplicationFontFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (font < 0)
        throw ETitleError(where + ": Qt cannot use the font");
    fonts_.push_back(font);
    for (const QString& family : QFontDatabase::applicationFontFamilies(font))
        families_.insert(family.toStdString());
}
