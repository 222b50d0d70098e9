// The engine the model tests drive: one per process (the engine keeps its state for the whole
// process), with the help files of the source tree, whichever test of the program runs first.
#pragma once

#include "batch/session.h"

namespace zyfon::test {

inline batch::HeadlessSession& engineSession() {
    static batch::HeadlessSession engine({.helpDirectory = ZYFON_SOURCE_DIR "/help"});
    return engine;
}

}  // namespace zyfon::test
