#include "platform/Application.h"

#include "core/ProblemReports.h"
#include "platform/Forms.h"
#include "platform/MessageBoxes.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <algorithm>

TApplication& Application()
{
    static TApplication* application = new TApplication; // lives until the process ends
    return *application;
}

void TApplication::Initialize()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "hearth";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // kept for the life of the process
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    HookIdle();
}

void TApplication::HookIdle()
{
    if (idleHooked_ || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    idleHooked_ = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this, dispatcher] {
        if (!Idle())
            dispatcher->wakeUp(); // someone wants more: do not wait for a message
    });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (active != active_)
            ActivationChanged(active);
    });
}

void TApplication::Run()
{
    Initialize();
    if (!terminated_) {
        if (ShowMainForm && mainForm_)
            mainForm_->Show();
        running_ = true;
        QCoreApplication::exec();
        running_ = false;
    }
    // The loop has ended; a later Run starts afresh.
    terminated_ = false;
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Only a running loop is told: telling the toolkit with no loop running
    // would end every loop started later at once.
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int TApplication::AddIdleHandler(TIdleHandler handler)
{
    HookIdle();
    const int id = nextId_++;
    idleHandlers_.push_back({id, std::move(handler)});
    return id;
}

void TApplication::RemoveIdleHandler(int id)
{
    std::erase_if(idleHandlers_, [id](const Entry& entry) { return entry.id == id; });
}

bool TApplication::Idle()
{
    if (inIdle_)
        return true;
    inIdle_ = true;
    bool allDone = true;
    // Handlers may add or remove handlers: walk a copy, skipping removed ones.
    const std::vector<Entry> snapshot = idleHandlers_;
    for (const Entry& entry : snapshot) {
        const bool present = std::any_of(idleHandlers_.begin(), idleHandlers_.end(),
                                         [&](const Entry& e) { return e.id == entry.id; });
        if (!present)
            continue;
        bool done = true;
        RunHandler([&] { entry.handler(done); });
        allDone = allDone && done;
    }
    inIdle_ = false;
    return allDone;
}

int TApplication::AddActivationHandler(TActivationHandler handler)
{
    const int id = nextId_++;
    activationHandlers_.push_back({id, std::move(handler)});
    return id;
}

void TApplication::RemoveActivationHandler(int id)
{
    std::erase_if(activationHandlers_, [id](const Activation& entry) { return entry.id == id; });
}

void TApplication::ActivationChanged(bool active)
{
    active_ = active;
    const std::vector<Activation> snapshot = activationHandlers_;
    for (const Activation& entry : snapshot) {
        const bool present = std::any_of(activationHandlers_.begin(), activationHandlers_.end(),
                                         [&](const Activation& e) { return e.id == entry.id; });
        if (present)
            RunHandler([&] { entry.handler(active); });
    }
}

void TApplication::HandleException(const std::exception& error)
{
    if (OnException) {
        try {
            OnException(this, error);
        } catch (...) {
        }
        return;
    }
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error)
{
    std::string text = error.what();
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    // The same line goes to standard error, with the file that was being read.
    ReportError(error);
    // Over the starter or the main window, whichever the user sees.
    const TWindowId owner = mainForm_ && mainForm_->Showing() ? mainForm_->Handle() : 0;
    MessageBox(text, Title, MB_OK | MB_ICONERROR, owner);
}
