// The command console: the only way input lines reach the engine. It owns the "Command Console"
// window (output region and input line), starts every engine run that is not a single wrapper
// call and answers the engine's reads with the console protocol shared with the headless front
// end (frontend/console_protocol.h). When the engine asks for a line and none is stored, the
// console waits in the window's event sub-loop until one is typed, the console loses the focus or
// is closed, the user presses a mouse button anywhere but on the input line, or the view asks to
// exit. That wait is the program's idle state: the engine sits between two lines, not in a
// command.
#pragma once

#include <complex>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/console_protocol.h"
#include "gui/widgets/console_port.h"

namespace aem {

class ZyfonConsole : public zyfon::frontend::ConsoleProtocol, public ConsolePort {
  public:
    ZyfonConsole();
    ~ZyfonConsole() override;

    // Engine runs. RunCommand and LoadFileIntoZYFON start the engine at its main menu: they run
    // nothing while the engine holds a menu it refused to leave (false, with the reason shown).
    void SetUpEngine();
    void StartEngine();
    void Update();
    bool RunCommand(const std::string& command);
    bool LoadFileIntoZYFON(const std::filesystem::path& path);
    void DisplayCommandPrompt();

    // A menu the engine refused to leave: the run that walked it back out with the return path
    // ended there, the model as the engine holds it. Lines typed in the console go to that menu
    // (its entry path takes them there), so that the user can type the correction and the menu's
    // RETURN; a run that ends with the menu left forgets it. Until then what would start the
    // engine at its main menu (stored dialog commands, TRACE, loading a file) is refused with the
    // engine's reason, unless the menu can now be left.
    bool HoldsMenu() const { return m_heldMenu.has_value(); }
    // The menu's module as its header names it ("AQUIFER"), else its entry path's words.
    std::string HeldMenuName() const;
    // The menu's RETURN tried again by a run of its own: true when no menu holds the engine now.
    bool LeaveHeldMenu();
    // The engine's model was reset: nothing holds the engine in the menu any more.
    void ForgetHeldMenu() { m_heldMenu.reset(); }
    // What cannot be done while the engine holds a menu ("Cannot save 'a.dat'"): true, with the
    // message that says why, when the menu still cannot be left.
    bool RefuseWhileHeld(const std::string& what);

    // The TRACE module: entered with "start" (its cursor menu then waits for typed lines), left
    // with "return" (true when the engine was in it), one command run in it (deferred to the next
    // per-frame step while a run is in progress), and the last command typed in it run again.
    void EnterTrace() override;
    bool ExitTrace() override;
    void RunTraceCommand(const std::string& command) override;
    void RepeatTraceCommand() override;

    // What a user typing Enter in the input line does.
    void EnterLine(std::string line);
    // The engine took the point of the Results tool. TRACE's cursor menu takes its points from
    // the tool: when the line typed for it gave coordinates, the console says that they were not
    // used.
    void ToolPointTaken(std::complex<double> point);
    // A mouse button press that the UI places at the pointer: anywhere but on the input line it
    // ends the console's wait first (true: the press is to be handled once the engine has walked
    // back out of its menus).
    bool EndWaitForPress();

    bool InSectionMode() const override { return inSectionMode; }
    bool InTrace() const override { return inTrace; }
    bool InSectionInput() const override { return inSectionInput; }
    void setInSectionInput(bool value) override;
    bool IsLoadingFile() const { return loadingFile; }
    bool IsInsideEngine() const { return insideEngine; }
    bool IsWaitingForUser() const { return m_waitingForUser; }
    // An engine run is in progress and the engine is not merely waiting for a typed line.
    bool IsEngineBusy() const override { return insideEngine && !m_waitingForUser; }
    bool HasFocus() const override { return m_hasFocus; }
    bool NoContinuationPending() const { return !inTrace && !inSectionInput; }

    void ClearOutput();
    void AddOutputLine(std::string_view text) override;
    const std::vector<std::string>& OutputLines() const { return m_outputLines; }
    void ScrollToBottom() override { m_scrollToBottom = true; }
    void RequestInputFocus() { m_refocusInput = true; }
    void StopWaitingForUser();
    void EndWait();
    void ResetPlacement() { m_placeAgain = true; }

    zyfon::frontend::ConsoleProtocol& Protocol() override { return *this; }

    void Draw(const char* title, bool* open);

  protected:
    void waitForUserCommand() override;
    [[noreturn]] void returnPathExhausted() override;
    void showOutputLine(std::string_view line) override;
    void showErrorLine(std::string_view line) override;
    void showCharacter(char c) override;

  private:
    // The bracket of every engine run the console starts: the console is inside the engine while
    // the run lasts, and what the engine does to model objects meanwhile is not the user's edit.
    // A run that the engine's refused RETURN ends (see returnPathExhausted) ends here too.
    void RunInsideEngine(const std::function<void()>& run);
    void AfterEngineRun();
    // Characters that reach the console while its input line does not take them (it regains
    // the keyboard focus after a line, or a running command's popup has it) go to the line; the
    // lines a Return ended among them, in the order typed.
    std::vector<std::string> KeepTypedInput();
    // A typed line becomes the repeatable TRACE command while the engine waits in TRACE input;
    // any other line forgets it.
    void StoreTraceCommand(const std::string& command);
    void ForgetTraceCommand();

    std::string m_input;
    // Typed lines that wait for the next per-frame steps, oldest first.
    std::deque<std::string> m_readyLines;
    std::vector<std::string> m_outputLines;
    std::string m_traceCommand;
    bool m_traceCommandValid = false;
    // The line typed for TRACE input that the engine runs now; empty for any other line.
    std::string m_typedTraceLine;
    std::string m_pendingTraceCommand;
    bool m_pendingTraceCommandValid = false;
    bool m_autoScroll = true;
    bool m_scrollToBottom = false;
    bool m_hasFocus = false;
    bool m_refocusInput = false;
    bool m_mouseWasDown = false;
    bool m_waitingForUser = false;
    bool m_placeAgain = true;
    // The input line as the last draw left it: hovered by the pointer, taking the typed keys.
    bool m_inputHovered = false;
    bool m_inputActive = false;
    // The input line takes the keyboard again: it keeps its text, with the cursor at its end.
    bool m_inputResumes = false;
    // The console had the keyboard focus before the "Please Wait" popup took it.
    bool m_focusBeforeBusy = false;
    // The engine's error lines while the return path is fed, with the end of the token each
    // answers: shown when the run ends with the engine out of its menus; when it refused every
    // "ret", the answer to the last one is its reason, shown once.
    std::vector<std::pair<std::size_t, std::string>> m_returnPathLines;
    // The module the last menu header shown names ("AQUIFER"; empty for the main menu): the
    // engine writes no header while a path is fed, so a menu that refuses the return path is the
    // one whose header was shown last.
    std::string m_headerModule;
    struct HeldMenu {
        std::string entryPath;
        std::string module;
        std::vector<std::string> reason;
    };
    std::optional<HeldMenu> m_heldMenu;
};

}  // namespace aem
