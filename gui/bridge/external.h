// The program's fatal path, which the model's code takes when it runs out of memory or finds a
// broken invariant. The view, above, hooks its own part in when it installs the window's front
// end (gui/app/gui_front_end.h).
#pragma once

#include <string_view>

namespace aem {

// What the window does before the program ends; none until the view sets it.
using FatalStopHook = void (*)();
void SetFatalStopHook(FatalStopHook hook);

// From the call on, every abort, a failed standard assertion included, ends the program with exit
// code 1, as the fatal path does. The view installs it when it is made.
void ExitOnAbort();

// The text to standard output, the hook (the view: exit code 1, the exit requested, an event
// recording stopped), and the assertion path, which ends the program.
[[noreturn]] void eDumpModelAndStop(std::string_view text);

// Stops an event recording in progress, so that the events that led to a broken invariant are
// kept; nothing until the view sets its hook.
using RecordingStopHook = void (*)();
void SetRecordingStopHook(RecordingStopHook hook);
void StopEventRecording();

}  // namespace aem
