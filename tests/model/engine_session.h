// The engine the engine tests' fixtures drive: one per process (the engine keeps its state for the
// whole process), with the help files of the source tree, whichever test of the program runs
// first. Every fixture of a program takes this one: the engine starts once, so a second session
// with other options would find it started and its options (the help prefix) would not apply.
#pragma once

#include "batch/session.h"

namespace zyfon::test {

inline batch::HeadlessSession& engineSession() {
    static batch::HeadlessSession engine({.helpDirectory = ZYFON_SOURCE_DIR "/help"});
    return engine;
}

}  // namespace zyfon::test
