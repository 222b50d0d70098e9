// The engine's state between tests: it outlives every session and view of a test process, and a
// process runs several tests.
#pragma once

#include "engine/commands/entry.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"

namespace zyfon::test {

// The command language and the main state as at the program's start, and the element families
// empty: what a test needs before the engine's set-up and initialise passes run again, so that an
// earlier test's elements are gone and do not number the next ones.
inline void freshEngine() {
    resetCommandLanguage();
    QvMn = QvMnRecord{};
    QvMnTm = QvMnTmRecord{};
    mnresetfamilies();
}

}  // namespace zyfon::test
