// What the model, the tools and the dialogs need of the command console: its TRACE and
// cross-section states, the TRACE commands they run, its output lines and its console protocol.
// The shell's console implements it; the view hands it to the model container and the tool
// palettes, so code below the shell never sees the console window itself.
#pragma once

#include <string>
#include <string_view>

#include "frontend/console_protocol.h"

namespace aem {

class ConsolePort {
  public:
    virtual ~ConsolePort() = default;

    // The TRACE module: entered, left (true when the engine was in it), a command run in it and
    // the last command typed in it run again.
    virtual void EnterTrace() = 0;
    virtual bool ExitTrace() = 0;
    virtual void RunTraceCommand(const std::string& command) = 0;
    virtual void RepeatTraceCommand() = 0;

    virtual bool InSectionMode() const = 0;
    virtual bool InTrace() const = 0;
    virtual bool InSectionInput() const = 0;
    // An engine run is in progress and the engine is not merely waiting for a typed line.
    virtual bool IsEngineBusy() const = 0;
    virtual bool HasFocus() const = 0;

    virtual void AddOutputLine(std::string_view text) = 0;
    virtual void ScrollToBottom() = 0;

    // The console's side of the engine's reads and writes, with the error lines it keeps.
    virtual zyfon::frontend::ConsoleProtocol& Protocol() = 0;
};

}  // namespace aem
