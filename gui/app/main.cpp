// zyfon: the window application. Runs in the current directory, which holds "settings.json" and
// the engine's start-up command file "Initaem.dat" when they are used. The command-line
// arguments are accepted and ignored. Exit code 0 after a normal exit, 1 after a fatal error or
// bad settings.
#include "gui/app/zyfon_view.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/gui.h"

int main(int argc, char** argv) {
    aem::gui().view = new aem::ZyfonView();
    if (const std::optional<int> exitCode = aem::gui().view->Init(argc, argv)) return *exitCode;
    aem::gui().view->Run();
    // The window has closed: the files the engine keeps open (TRACE's) are finished while the
    // front end that shows its messages is still there.
    ENGNguiend();
    const int exitCode = aem::gui().view->ExitCode();
    delete aem::gui().view;
    aem::gui().view = nullptr;
    return exitCode == 0 ? 0 : 1;
}
