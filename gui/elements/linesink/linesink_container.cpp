// The model container's line sinks: they live in the engine only. The engine writes their block
// of the model script itself and counts them for the script's report; nothing of theirs is held,
// drawn or selected in the window.
#include <cstdio>

#include "gui/bridge/engine_routines.h"
#include "gui/model/array_container.h"

namespace aem {

void ArrayContainer_c::WriteLineSinks(std::FILE*, ScriptBlock, int, bool) {
    ENGNlsscript();
}

int ArrayContainer_c::CountLineSinks(ReportLine line, bool) {
    return line == ReportLine::LineSinks ? ENGNlscount() : 0;
}

}  // namespace aem
