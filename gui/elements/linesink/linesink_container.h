// The line sinks' part of the model container: they live in the engine only. The engine writes
// their block of the model script itself and counts them for the script's report; nothing of
// theirs is held, drawn or selected in the window. The container holds the part
// (ArrayContainer_c::LineSinks()) and its family table reaches it through
// kLineSinkContainerFamily.
#pragma once

#include <cstdio>

#include "gui/model/family_walks.h"

namespace aem {

class ArrayContainer_c;
struct ContainerFamily;
enum class ReportLine;
enum class ScriptBlock;

class LineSinkContainer_c {
  public:
    LineSinkContainer_c() = default;
    LineSinkContainer_c(const LineSinkContainer_c&) = delete;
    LineSinkContainer_c& operator=(const LineSinkContainer_c&) = delete;

    // The part of the container.
    static LineSinkContainer_c& Of(ArrayContainer_c& container);

    // The family's hooks.
    void WriteLineSinks(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountLineSinks(ReportLine line, bool selectedOnly);
};

// The line sinks' entry in the container's family table.
extern const ContainerFamily kLineSinkContainerFamily;
// The line sinks take part in none of the container's walks.
inline constexpr FamilyWalks kLineSinkWalks{};

}  // namespace aem
