// The area sinks' part of the model container: the ARELs, the elements of the resistance, leaky,
// given and multi-resistance lists of the varels' part whose polygon is keyed "AREL". The engine
// keeps them among its area sinks: they are read back after the VARELs, pushed after them,
// counted and written in "arel" blocks, through the varels' walk over their kinds. They have no
// entry of their own in the container's family table: the varels' entry calls them. The
// container holds this part (ArrayContainer_c::AreaSinks()).
#pragma once

#include <cstdio>

namespace aem {

class ArrayContainer_c;
class VarelContainer_c;
enum class ReportLine;

class AreaSinkContainer_c {
  public:
    explicit AreaSinkContainer_c(ArrayContainer_c& container) : m_container(container) {}
    AreaSinkContainer_c(const AreaSinkContainer_c&) = delete;
    AreaSinkContainer_c& operator=(const AreaSinkContainer_c&) = delete;

    // After the VARELs' push: the engine's area sinks replaced by the ARELs the engine did not
    // refuse.
    void PutArels();
    // After the VARELs' read-back: the engine's area sinks of each kind after the kind's VARELs.
    void ArelsFromZYFON();
    int NumArels() const;
    int NumResistanceArels(bool selectedOnly = false) const;
    int NumLeakyArels(bool selectedOnly = false) const;
    int NumGivenArels(bool selectedOnly = false) const;
    int NumMResArels(bool selectedOnly = false) const;
    void WriteArels(std::FILE* file, int layer, bool selectedOnly);
    // The ARELs a report line counts; 0 for a line of no kind of ARELs.
    int CountArels(ReportLine line, bool selectedOnly) const;

    // The ARELs among the objects of a varels' kind, or among its selected ones.
    template <typename Kind>
    static int CountArelsOf(const Kind& kind, bool selectedOnly) {
        int n = 0;
        for (int i = 0; i < kind.all.count; ++i) {
            const auto* e = kind.all[i];
            if (e->IsAREL() && (!selectedOnly || e->IsSelected() != 0)) ++n;
        }
        return n;
    }

  private:
    // The varels' part, whose lists hold the ARELs.
    VarelContainer_c& Varels() const;

    ArrayContainer_c& m_container;
};

}  // namespace aem
