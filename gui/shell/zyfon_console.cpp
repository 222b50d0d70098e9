#include "gui/shell/zyfon_console.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "gui/bridge/model_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/families/array_container.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/shell_host.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

void TrimTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

// After every engine command the plot dialog shows the grid the engine holds.
void RefreshPlotDialog() {
    if (gui().shell != nullptr && gui().shell->GetPlotDialog() != nullptr) {
        gui().shell->GetPlotDialog()->UpdateGridInfo();
    }
}

// The input line's text buffer.
constexpr std::size_t kInputBufferSize = 1024;

// Ends an engine run at a read that no line can answer: the engine refused every "ret" of the
// return path. Thrown from the console's answer to the read, through the engine's menus, to the
// console's run bracket, which alone catches it.
struct MenuNotLeft {};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

void AppendUtf8(std::string& text, ImWchar c) {
    const unsigned code = c;
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

ZyfonConsole::ZyfonConsole() {
    ClearOutput();
    setEntry(zyfon::frontend::Entry::User);
    setEntryPath({});
    gui().console = this;
}

ZyfonConsole::~ZyfonConsole() {
    if (gui().console == this) gui().console = nullptr;
    ClearOutput();
}

void ZyfonConsole::RunInsideEngine(const std::function<void()>& run) {
    const InputScope engineRun(false);
    insideEngine = true;
    bool menusLeft = true;
    try {
        run();
    } catch (const MenuNotLeft&) {
        // The engine's menus are unwound at their read; the engine's model stays as the menu it
        // refused to leave holds it (see returnPathExhausted).
        menusLeft = false;
    }
    insideEngine = false;
    if (menusLeft) {
        m_heldMenu.reset();
        for (const auto& [index, line] : m_returnPathLines) AddOutputLine(line);
    }
    m_returnPathLines.clear();
    // The run is over: the window takes what it changed.
    if (gui().shell != nullptr) gui().shell->TakeEngineChanges(false);
}

std::string ZyfonConsole::HeldMenuName() const {
    if (!m_heldMenu) return {};
    if (!m_heldMenu->module.empty()) return m_heldMenu->module;
    std::string name;
    for (char c : m_heldMenu->entryPath) {
        if (c != '#') {
            name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        } else if (!name.empty() && name.back() != ' ') {
            name.push_back(' ');
        }
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? "MAIN" : name;
}

void ZyfonConsole::showOutputLine(std::string_view line) {
    // A menu's header: "\\\  MODULE=AQUIFER; LAYER=...", "\\\  Module=POLYGON   Level=...",
    // "\\\ Main Menu; Layer=...".
    if (line.starts_with("\\\\\\")) {
        std::string upper(line);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        constexpr std::string_view kModule = "MODULE=";
        const std::size_t at = upper.find(kModule);
        m_headerModule.clear();
        if (at != std::string::npos) {
            const std::size_t from = at + kModule.size();
            m_headerModule = upper.substr(from, upper.find_first_of("; ", from) - from);
        }
    }
    AddOutputLine(line);
}

void ZyfonConsole::returnPathExhausted() {
    // The engine answered each "ret" alike; its answer to the last one says why it stays.
    std::vector<std::string> reason;
    for (const auto& [index, line] : m_returnPathLines) {
        if (index == pathIndex()) reason.push_back(line);
    }
    m_returnPathLines.clear();
    uncountReturnPath();
    const bool told =
        m_heldMenu && m_heldMenu->entryPath == entryPath() && m_heldMenu->reason == reason;
    m_heldMenu = HeldMenu{entryPath(), m_headerModule, std::move(reason)};
    if (!told) {
        const std::string menu = HeldMenuName();
        AddOutputLine("The engine cannot leave its " + menu + " menu:");
        for (const std::string& line : m_heldMenu->reason) AddOutputLine(line);
        AddOutputLine(
            "The model stays as the engine holds it. The lines typed here go to that "
            "menu: type the correction, then its RETURN.");
        const bool exiting = gui().shell != nullptr && gui().shell->IsExitRequested();
        if (!exiting) {
            UserMessage("The engine cannot leave its " + menu + " menu:\n\n" +
                            Joined(m_heldMenu->reason) +
                            "\n\nThe model stays as the engine holds it. Type the correction in "
                            "the Command Console: the lines typed there go to that menu, and so "
                            "does its RETURN. Or open another model.",
                        "Error", false, false);
        }
    }
    // The menu's prompt follows, so that the console shows where the typed lines go.
    setPromptNeeded(true);
    throw MenuNotLeft{};
}

bool ZyfonConsole::LeaveHeldMenu() {
    if (!m_heldMenu) return true;
    if (insideEngine) return false;
    // The entry path takes the engine into the menu, and with no command the return path tries
    // its RETURN; nothing of it shows unless the menu is left.
    setEntry(zyfon::frontend::Entry::EntryPath);
    runningCommand = true;
    RunInsideEngine([] { ENGNguisetup(false, false); });
    runningCommand = false;
    AfterEngineRun();
    return !m_heldMenu;
}

bool ZyfonConsole::RefuseWhileHeld(const std::string& what) {
    if (LeaveHeldMenu()) return false;
    UserMessage(what + " while the engine cannot leave its " + HeldMenuName() + " menu:\n\n" +
                    Joined(m_heldMenu->reason) +
                    "\n\nType the correction in the Command Console first (the lines typed there "
                    "go to that menu), or open another model.",
                "Error");
    return true;
}

void ZyfonConsole::showErrorLine(std::string_view line) {
    if (insideEngine && entry() == zyfon::frontend::Entry::ReturnPath) {
        m_returnPathLines.emplace_back(pathIndex(), std::string(line));
        return;
    }
    AddOutputLine(line);
}

void ZyfonConsole::AfterEngineRun() {
    if (promptNeeded()) {
        DisplayCommandPrompt();
        setPromptNeeded(false);
    }
    updateGuiEntry();
    ScrollToBottom();
}

void ZyfonConsole::SetUpEngine() {
    SRE_LOG_ASSERT(!insideEngine);
    setEntry(zyfon::frontend::Entry::User);
    ENGNguisetup(true, false);
    ENGNmngridinitdefault();
    AfterEngineRun();
}

void ZyfonConsole::StartEngine() {
    SRE_LOG_ASSERT(!insideEngine);
    setEntry(zyfon::frontend::Entry::User);
    initializing = true;
    RunInsideEngine([] { ENGNguisetup(false, true); });
    initializing = false;
    // The initialise pass reads no typed line (its reads walk it back out): a line typed while
    // its start-up file ran waits for a run of its own.
    if (std::string typed; takeCommand(typed)) m_readyLines.push_front(std::move(typed));
    AfterEngineRun();
    RequestInputFocus();
}

void ZyfonConsole::Update() {
    if (!insideEngine && m_pendingTraceCommandValid) {
        // A copy: frames drawn during the run may defer another command.
        const std::string command = m_pendingTraceCommand;
        m_pendingTraceCommandValid = false;
        RunTraceCommand(command);
    }
    if (m_readyLines.empty() || insideEngine) return;
    // One line a run: the next, if any, follows the entry path of its own run.
    std::string command = std::move(m_readyLines.front());
    m_readyLines.pop_front();
    // What the map shows reaches the engine before the engine sees the command. A push leaves
    // TRACE input, which a line typed there continues: the engine goes back into it first.
    const bool wasInTrace = InTrace();
    gui().shell->PushModelChanges();
    if (wasInTrace && !InTrace()) EnterTrace();
    // The silent checks of the objects the command may act on.
    if (!gui().viewPort->IsResultsMode()) gui().arrays->CheckBeforeCommand();
    m_typedTraceLine = InTrace() ? command : std::string();
    setCommand(std::move(command));
    RunInsideEngine([this] {
        if (NoContinuationPending()) {
            setEntry(zyfon::frontend::Entry::EntryPath);
            ENGNguisetup(false, false);
        } else {
            // The engine waits inside TRACE, below its main menu: the command continues it
            // there.
            setEntry(zyfon::frontend::Entry::User);
            if (inSectionInput) {
                ENGNmntracesectionwork();
            } else {
                ENGNmntraceresumework();
            }
            if (NoContinuationPending()) setPromptNeeded(true);
        }
        RefreshPlotDialog();
    });
    AfterEngineRun();
}

bool ZyfonConsole::RunCommand(const std::string& command) {
    SRE_LOG_ASSERT(!insideEngine);
    if (InSectionMode()) {
        UserMessage("Cannot run command '" + command + "' while in section mode.", "Error");
        return false;
    }
    if (RefuseWhileHeld("Cannot run command '" + command + "'")) return false;
    const bool leftTrace = ExitTrace();
    setCommand(command);
    setEntry(zyfon::frontend::Entry::User);
    runningCommand = true;
    RunInsideEngine([] { ENGNguisetup(false, false); });
    runningCommand = false;
    AfterEngineRun();
    RefreshPlotDialog();
    if (leftTrace) EnterTrace();
    return true;
}

bool ZyfonConsole::LoadFileIntoZYFON(const std::filesystem::path& path) {
    SRE_LOG_ASSERT(!insideEngine);
    if (RefuseWhileHeld("Cannot open '" + path.string() + "'")) return false;
    const bool leftTrace = ExitTrace();
    beginFileLoad(path);
    if (gui().shell != nullptr) gui().shell->BeginCalculating();
    RunInsideEngine([] { ENGNguisetup(false, false); });
    if (gui().shell != nullptr) gui().shell->EndCalculating();
    const std::string report = fileLoadReport();
    endFileLoad();
    if (!report.empty()) UserMessage(report, "Error");
    AfterEngineRun();
    if (leftTrace) EnterTrace();
    return true;
}

void ZyfonConsole::DisplayCommandPrompt() {
    if (m_waitingForUser || insideEngine) return;
    SRE_LOG_ASSERT(!commandPending());
    // With TRACE input pending the empty command waits for its next read.
    if (!NoContinuationPending()) {
        setCommand({});
        return;
    }
    // The menu or loop the entry path leads to passes the comment over and writes its prompt.
    setCommand(std::string(kPromptLine));
    setEntry(zyfon::frontend::Entry::EntryPath);
    prompting = true;
    RunInsideEngine([] { ENGNguisetup(false, false); });
    prompting = false;
    updateGuiEntry();
}

void ZyfonConsole::EnterTrace() {
    // TRACE works on the model the engine's main menu holds: not while a menu holds the engine.
    if (InTrace() || HoldsMenu()) return;
    SRE_LOG_ASSERT(!insideEngine);
    AddOutputLine("trace");
    setCommand("start");
    setEntry(zyfon::frontend::Entry::User);
    RunInsideEngine([] { ENGNmntracework(); });
    AfterEngineRun();
    // TRACE may refuse to open its cursor menu (its pathline file cannot be opened, the model is
    // too large for its element lists): its messages are in the console and the program goes on
    // outside TRACE.
}

bool ZyfonConsole::ExitTrace() {
    // Within a run the engine cannot be entered again: a caller's command that needs TRACE left
    // (a stored solve or grid) leaves it itself when it runs, after this run.
    if (!InTrace() || insideEngine) return false;
    setCommand("return");
    setEntry(zyfon::frontend::Entry::User);
    // The "return" goes to the input TRACE waits in, as a typed line would: its section input
    // (whose RETURN also ends the section input) or its cursor menu.
    RunInsideEngine([this] {
        if (inSectionInput) {
            ENGNmntracesectionwork();
        } else {
            ENGNmntraceresumework();
        }
    });
    setPromptNeeded(true);
    AfterEngineRun();
    SRE_LOG_ASSERT(!InTrace());
    return true;
}

void ZyfonConsole::RunTraceCommand(const std::string& command) {
    if (insideEngine) {
        // The engine waits for a line (or computes): end the wait and run the command once the
        // run is over.
        EndWait();
        m_pendingTraceCommand = command;
        m_pendingTraceCommandValid = true;
        return;
    }
    if (RefuseWhileHeld("Cannot run the TRACE command '" + command + "'")) return;
    EnterTrace();
    if (!InTrace()) return;
    m_typedTraceLine.clear();
    setCommand(command);
    setEntry(zyfon::frontend::Entry::User);
    RunInsideEngine([] { ENGNmntraceresumework(); });
    AfterEngineRun();
}

void ZyfonConsole::RepeatTraceCommand() {
    if (!m_traceCommandValid) {
        UserMessage(
            "No command in the TRACE module has been stored recently that can be "
            "repeated. Please enter a repeatable command in the TRACE module.",
            "Error");
        return;
    }
    RunTraceCommand(m_traceCommand);
}

void ZyfonConsole::StoreTraceCommand(const std::string& command) {
    if (InTrace()) {
        m_traceCommand = command;
        m_traceCommandValid = true;
    } else {
        ForgetTraceCommand();
    }
}

void ZyfonConsole::ForgetTraceCommand() {
    m_traceCommand.clear();
    m_traceCommandValid = false;
}

void ZyfonConsole::setInSectionInput(bool value) {
    inSectionInput = value;
    ForgetTraceCommand();
}

void ZyfonConsole::EnterLine(std::string line) {
    TrimTrailingBlanks(line);
    StoreTraceCommand(line);
    // Within a run the engine's next read takes the line, unless the user changed the model
    // meanwhile (then the run ends first, and the changes reach the engine before the line does)
    // or lines typed before wait still: the line waits behind them, each for a run of its own.
    const bool changesHeld = gui().shell != nullptr && gui().shell->HoldsModelChanges();
    if (insideEngine && !changesHeld && !commandPending() && m_readyLines.empty()) {
        m_typedTraceLine = InTrace() ? line : std::string();
        setCommand(std::move(line));
        StopWaitingForUser();
        return;
    }
    m_readyLines.push_back(std::move(line));
    StopWaitingForUser();
}

void ZyfonConsole::ToolPointTaken(std::complex<double> point) {
    if (m_typedTraceLine.empty()) return;
    std::istringstream words(m_typedTraceLine);
    std::string keyword;
    double x = 0.0;
    double y = 0.0;
    if (!(words >> keyword >> x >> y)) return;
    std::ostringstream note;
    note << "TRACE took the point of the Results tool, (" << point.real() << ", " << point.imag()
         << "), for \"" << m_typedTraceLine
         << "\": its cursor menu takes points from the tool, not from the coordinates typed.";
    AddOutputLine(note.str());
    m_typedTraceLine.clear();
}

bool ZyfonConsole::EndWaitForPress() {
    if (!m_waitingForUser || m_inputHovered) return false;
    EndWait();
    return true;
}

void ZyfonConsole::ClearOutput() {
    m_outputLines.clear();
    clearErrorLines();
}

void ZyfonConsole::AddOutputLine(std::string_view text) {
    m_outputLines.emplace_back(text);
    m_scrollToBottom = true;
}

void ZyfonConsole::showCharacter(char c) {
    if (m_outputLines.empty()) m_outputLines.emplace_back();
    if (c == '\n') {
        m_outputLines.emplace_back();
    } else {
        m_outputLines.back().push_back(c);
    }
    m_scrollToBottom = true;
}

// When no line comes (a press elsewhere or the closed console ended the wait, a line typed
// meanwhile waits for a run of its own, or the window cannot wait here), the read walks the engine
// back out (ConsoleProtocol::pullAndPrepareCommand).
void ZyfonConsole::waitForUserCommand() {
    // A typed line waits for the end of this run.
    if (!m_readyLines.empty()) return;
    if (g_graphicsWindow != nullptr && g_graphicsWindow->IsInRender()) return;
    if (m_waitingForUser) return;
    if (gui().shell != nullptr &&
        (gui().shell->IsWaitingForMessages() || gui().shell->IsExitRequested()))
        return;
    if (sre::SDLRenderer::instance == nullptr) return;
    // The engine has done the line before and waits between two lines: the window takes what
    // that line changed before the user sees the map again. Outside the main menu the engine's
    // menu may go on changing what it marked.
    if (gui().shell != nullptr) gui().shell->TakeEngineChanges(!entryPath().empty());
    m_waitingForUser = true;
    sre::SDLRenderer::instance->startEventSubLoop();
    m_waitingForUser = false;
}

void ZyfonConsole::StopWaitingForUser() {
    if (!m_waitingForUser) return;
    sre::SDLRenderer::instance->stopEventSubLoop();
    m_waitingForUser = false;
}

void ZyfonConsole::EndWait() {
    StopWaitingForUser();
}

std::vector<std::string> ZyfonConsole::KeepTypedInput() {
    // Keys typed for the console: it has the keyboard focus, or had it when the "Please Wait"
    // popup of a running command took it. A line that was active at the last frame takes them
    // itself.
    const bool forConsole = m_hasFocus || (m_focusBeforeBusy && gui().shell != nullptr &&
                                           gui().shell->IsProcessDialogShown());
    if (m_inputActive || !forConsole) return {};
    // A frame of a busy program may bring the keys of several lines: each Return (a line end
    // among the characters) ends the line typed before it.
    std::vector<std::string> entered;
    ImGuiIO& io = ImGui::GetIO();
    for (const ImWchar c : io.InputQueueCharacters) {
        if (c == '\n') {
            entered.push_back(std::exchange(m_input, {}));
        } else {
            AppendUtf8(m_input, c);
        }
    }
    io.InputQueueCharacters.resize(0);
    return entered;
}

void ZyfonConsole::Draw(const char* title, bool* open) {
    if (!*open) {
        if (insideEngine) {
            EndWait();
        } else {
            m_hasFocus = false;
            ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
        }
        return;
    }
    m_inputHovered = false;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    PlaceAndSizeNextWindow(display, CharsToPixels(ImVec2(83.1f, 25.32f)), &m_placeAgain,
                           ImVec2(1.0f, 1.0f));
    if (!ImGui::Begin(title, open)) {
        ImGui::End();
        return;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const float footer = style.ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("ScrollingRegion", ImVec2(0, -footer), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, CharsToPixels(ImVec2(0.6f, 0.08f)));
    for (const std::string& line : m_outputLines) ImGui::TextUnformatted(line.c_str());
    ImGui::Dummy(ImVec2(0, CharsToPixelsY(0.08f)));
    if (m_scrollToBottom || (m_autoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY())) {
        ImGui::SetScrollHereY(1.0f);
    }
    m_scrollToBottom = false;
    ImGui::PopStyleVar();
    const bool regionFocused = ImGui::IsWindowFocused();
    ImGui::EndChild();

    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - 2 * style.WindowPadding.x);
    const std::vector<std::string> enteredMeanwhile = KeepTypedInput();
    char buffer[kInputBufferSize];
    const std::size_t n = std::min(m_input.size(), sizeof buffer - 1);
    m_input.copy(buffer, n);
    buffer[n] = '\0';
    // An Enter the console took itself is not seen again by a line that takes the focus now.
    const bool focusInput =
        enteredMeanwhile.empty() && ((m_refocusInput && m_hasFocus) ||
                                     (gui().shell != nullptr && gui().shell->IsInitializing()));
    if (focusInput) {
        ImGui::SetKeyboardFocusHere();
        m_refocusInput = false;
        m_inputResumes = true;
    }
    // The line that takes the keyboard again keeps what was typed meanwhile, with the cursor at
    // its end (taking the focus would select it all, and the next character replace it).
    const auto resumeAtEnd = [](ImGuiInputTextCallbackData* data) {
        ZyfonConsole& console = *static_cast<ZyfonConsole*>(data->UserData);
        if (console.m_inputResumes) {
            data->CursorPos = data->BufTextLen;
            data->SelectionStart = data->SelectionEnd = data->CursorPos;
            console.m_inputResumes = false;
        }
        return 0;
    };
    const bool entered =
        ImGui::InputText("##input", buffer, sizeof buffer,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
                         resumeAtEnd, this);
    m_inputHovered = ImGui::IsItemHovered();
    m_inputActive = ImGui::IsItemActive();
    m_input = buffer;
    ImGui::PopItemWidth();
    ImGui::PopStyleVar();
    for (const std::string& line : enteredMeanwhile) EnterLine(line);
    if (entered) EnterLine(std::exchange(m_input, {}));
    if (entered || !enteredMeanwhile.empty()) m_refocusInput = true;

    const bool hadFocus = m_hasFocus;
    m_hasFocus = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) || regionFocused;
    const bool mouseDown = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    if (m_hasFocus && mouseDown && !m_mouseWasDown) m_refocusInput = true;
    m_mouseWasDown = mouseDown;
    if (m_hasFocus && !hadFocus) {
        m_refocusInput = true;
        ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    } else if (!m_hasFocus && hadFocus) {
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    }
    if (gui().shell == nullptr || !gui().shell->IsProcessDialogShown()) {
        m_focusBeforeBusy = m_hasFocus;
    }
    if (!m_hasFocus && insideEngine && m_waitingForUser) EndWait();
    CloseOnEscape(open);
    ImGui::End();
}

}  // namespace aem
