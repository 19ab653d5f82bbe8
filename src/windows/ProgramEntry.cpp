#include "windows/ProgramEntry.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/iFunctions.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"

#include <algorithm>
#include <memory>

const char* const SecondCopyQuestion =
    "Istnieje już uruchomiona inna kopia tego programu. Uruchomienie kolejnej kopii może spowodować "
    "spowolnienie działania komputera. Czy jesteś pewien, że chcesz uruchomić kolejną kopię tego programu?";
const char* const SecondCopyCaption = "Uruchamianie programu";

TProgramState& ProgramState()
{
    static TProgramState state;
    return state;
}

namespace {

// The name copies of the program share: its full path, "\" read as "/".
std::string InstanceName()
{
    std::string name = ProgramFileName();
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

void FreeForm(TComponentRef<TCustomForm>& form)
{
    if (TCustomForm* live = form.Get()) {
        form = nullptr;
        live->Free();
    }
}

} // namespace

int RunProgram(const TProgramEntry& entry)
{
    RegisterTitleCursors();
    TProgramState& state = ProgramState();
    auto guard = std::make_unique<TSingleInstance>(InstanceName(), entry.LockFolder);
    state.FirstInstance = guard->First();
    // Every copy keeps its lock while it runs, so that a copy started after
    // the first has ended still learns that another one runs.
    if (!state.FirstInstance) {
        if (MessageBoxUtf8(SecondCopyQuestion, SecondCopyCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return 0;
    }
    try {
        Application().Initialize();
        state.Starter = entry.CreateStarter();
        Application().SetMainForm(state.Starter);
        SetApplicationWindow(state.Starter->Handle()); // the owner of what OpenURL opens
        Application().Run();
        guard.reset();
        FreeForm(state.MainWindow);
        FreeForm(state.Starter);
    } catch (const std::exception& error) {
        guard.reset();
        Application().ShowException(error);
        return 1;
    } catch (...) {
        guard.reset();
        Application().ShowException(Exception("The program could not start."));
        return 1;
    }
    return 0;
}
