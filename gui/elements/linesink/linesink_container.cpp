// The model container's line sinks: they live in the engine only. The engine writes their block
// of the model script itself and counts them for the script's report; nothing of theirs is held,
// drawn or selected in the window.
#include <cstdio>

#include "gui/bridge/linesink_routines.h"
#include "gui/elements/linesink/linesink_container.h"

#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"

namespace aem {

// The engine writes every line sink it holds.
void LineSinkContainer_c::WriteLineSinks(std::FILE*, ScriptBlock, int, bool) {
    ENGNlsscript();
    m_host.NoteWritten(ReportLine::LineSinks, ENGNlscount());
}

int LineSinkContainer_c::CountLineSinks(ReportLine line, bool) {
    return line == ReportLine::LineSinks ? ENGNlscount() : 0;
}

constexpr ScriptRow kLineSinkScript[] = {
    // Line sinks live in the engine only: nothing of theirs can be selected.
    {.block = ScriptBlock::LineSinks, .perLayer = false, .inSelected = false},
};

constexpr ReportRow kLineSinkReport[] = {
    {.line = ReportLine::LineSinks,
     .all = "Wrote %d linesinks to the file '%s'",
     .selected = nullptr},
};

constinit const ContainerFamily kLineSinkContainerFamily{
    .id = FamilyId::LineSinks,
    .markers = {},
    .readBackWith = {},
    .alsoMarks = {},
    .script = kLineSinkScript,
    .report = kLineSinkReport,
    .check = kNoHook,
    .put = kNoHook,
    .pull = kNoHook,
    .collect = kNoHook,
    .draw = kNoHook,
    .drawSelected = kNoHook,
    .clearSelection = kNoHook,
    .deleteSelected = kNoHook,
    .holdsSelected = kNoHook,
    .selectContents = kNoHook,
    .deleteElement = kNoHook,
    .selectElement = kNoHook,
    .write = hook<&LineSinkContainer_c::WriteLineSinks>,
    .count = hook<&LineSinkContainer_c::CountLineSinks>,
    .snap = kNoHook,
    .resetDialogs = kNoHook,
    .leftOut = kNoHook,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
