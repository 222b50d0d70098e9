// The area sinks' part of the model container: the ARELs, the elements of the resistance, leaky,
// given and multi-resistance lists of the varels' part whose polygon is keyed "AREL". The engine
// keeps them among its area sinks: they are read back after the VARELs, pushed after them,
// counted and written in "arel" blocks, through the varels' walk over their kinds. They have no
// entry of their own in the container's family table: the varels' entry calls them, through this
// part, which is built with the varels' part and hands itself to it. The container holds this
// part (ArrayContainer_c::AreaSinks()).
#pragma once

#include <cstdio>

#include "gui/elements/varel/varel_container.h"

namespace aem {

class FamilyHost;
class PolygonContainer_c;

class AreaSinkContainer_c final : public ArelPart {
  public:
    AreaSinkContainer_c(FamilyHost& host, PolygonContainer_c& polygons, VarelContainer_c& varels);
    ~AreaSinkContainer_c();
    AreaSinkContainer_c(const AreaSinkContainer_c&) = delete;
    AreaSinkContainer_c& operator=(const AreaSinkContainer_c&) = delete;

    // After the VARELs' push: the engine's area sinks replaced by the ARELs the engine did not
    // refuse.
    void PutArels() override;
    // After the VARELs' read-back: the engine's area sinks of each kind after the kind's VARELs.
    void ArelsFromZYFON() override;
    int NumArels() const override;
    int NumResistanceArels(bool selectedOnly = false) const;
    int NumLeakyArels(bool selectedOnly = false) const;
    int NumGivenArels(bool selectedOnly = false) const;
    int NumMResArels(bool selectedOnly = false) const;
    void WriteArels(std::FILE* file, int layer, bool selectedOnly) override;
    int CountArels(ReportLine line, bool selectedOnly) const override;

  private:
    // The varels' part, whose lists hold the ARELs.
    VarelContainer_c& Varels() const { return m_varels; }

    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    VarelContainer_c& m_varels;
};

}  // namespace aem
