/*
 * Keeps two hooks, null until set, and runs them on the fatal path. eDumpModelAndStop prints its
 * text, runs the fatal hook, then takes the assertion path; an abort raised there ends in
 * exitOnAbortSignal once ExitOnAbort has been called.
 */
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "gui/bridge/external.h"
#include "sre/Log.h"

namespace aem {

namespace {

FatalStopHook s_fatalStopHook = nullptr;
RecordingStopHook s_recordingStopHook = nullptr;

void exitOnAbortSignal(int) {
    // _exit may be called from a signal handler, where std::exit may not; it runs no exit handlers
    // and flushes no streams.
    _exit(1);
}

}  // namespace

void ExitOnAbort() {
    std::signal(SIGABRT, exitOnAbortSignal);
}

void SetFatalStopHook(FatalStopHook hook) {
    s_fatalStopHook = hook;
}

void SetRecordingStopHook(RecordingStopHook hook) {
    s_recordingStopHook = hook;
}

void StopEventRecording() {
    if (s_recordingStopHook != nullptr) s_recordingStopHook();
}

void eDumpModelAndStop(std::string_view text) {
    // std::endl flushes, so the text is out before the hook or an abort can end the process.
    std::cout << text << std::endl;
    if (s_fatalStopHook != nullptr) s_fatalStopHook();
    sre::writeFailedAssertion("false && \"Called DumpModelAndStop\"");
    sre::logAssert(__func__, __FILE__, __LINE__);
    // Keeps the [[noreturn]] promise should logAssert come back.
    std::exit(1);
}

}  // namespace aem
