// The line sinks' part of the model container: they live in the engine only. The engine writes
// their block of the model script itself and counts them for the script's report; nothing of
// theirs is held, drawn or selected in the window. The container holds the part
// (ArrayContainer_c::LineSinks()) and its family table reaches it through
// kLineSinkContainerFamily.
#pragma once

#include <cstdio>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"

namespace aem {

class FamilyHost;
struct ContainerFamily;

class LineSinkContainer_c : public FamilyPart {
  public:
    explicit LineSinkContainer_c(FamilyHost& host) : m_host(host) {}
    LineSinkContainer_c(const LineSinkContainer_c&) = delete;
    LineSinkContainer_c& operator=(const LineSinkContainer_c&) = delete;

    // The family's hooks.
    void WriteLineSinks(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountLineSinks(ReportLine line, bool selectedOnly);

  private:
    FamilyHost& m_host;
};

// The line sinks' entry in the container's family table.
extern const ContainerFamily kLineSinkContainerFamily;
// The line sinks take part in none of the container's walks.
inline constexpr FamilyWalks kLineSinkWalks{};

}  // namespace aem
