// The model container's area elements (ARELs): the elements of the resistance, leaky, given and
// multi-resistance lists whose polygon is keyed "AREL". The engine keeps them among its area
// sinks: they are read back after the VARELs, pushed after them (in the error set or not: an
// area sink carries its own values), counted and written in "arel" blocks.
#include <cstdio>
#include <vector>

#include "gui/elements/areasink/areasink_container.h"

#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/external.h"
#include "gui/bridge/model_routines.h"
#include "gui/elements/varel/varel_container.h"
#include "gui/model/family_host.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"

namespace aem {

namespace {

template <typename T>
using ArelKindOf = VarelContainer_c::VarelKind<T>;

template <typename T>
void readArelKind(ArelKindOf<T>& kind, int n, PolygonContainer_c& polygons) {
    for (int i = kind.all.count, k = 1; i < n; ++i, ++k) {
        kind.all[i]->ReadArelFromZYFON(k, polygons);
    }
    kind.all.count = n;
}

// An AREL the engine refused waits for an edit before it is pushed again.
template <typename T>
void pushArelKind(const ErrorSet& errorSet, const ArelKindOf<T>& kind) {
    for (int i = 0; i < kind.all.count; ++i) {
        T* e = kind.all[i];
        if (e->IsAREL() && !errorSet.IsRefusedByEngine(e)) e->PutInZYFON();
    }
}

// One "arel" block: the kind's ARELs of the layer and level (leaky: the bed, level 0), each
// after its keyword line.
template <typename T>
void writeArelKind(FamilyHost& host, std::FILE* file, const ArelKindOf<T>& kind, ReportLine line,
                   int layer, int level, bool selectedOnly) {
    std::vector<T*> listed;
    for (int i = 0; i < kind.all.count; ++i) {
        T* e = kind.all[i];
        if (e->IsAREL() && (!selectedOnly || e->IsSelected() != 0) && e->GetLayer() == layer &&
            e->IsTop() == level && !host.IsRefusedByEngine(e)) {
            listed.push_back(e);
        }
    }
    if (listed.empty()) return;
    std::fprintf(file, "arel\n");
    std::fprintf(file, "  layer %d\n", layer);
    const std::string side = listed.front()->GetSideName(level);
    if (!side.empty()) std::fprintf(file, "  %s\n", side.c_str());
    const char* keyword = listed.front()->GetKeyword();
    for (T* e : listed) {
        if (keyword[0] != '\0') std::fprintf(file, "  %s\n", keyword);
        e->WriteInput(file);
    }
    host.NoteWritten(line, static_cast<int>(listed.size()));
    std::fprintf(file, "  return\n");
}

}  // namespace

AreaSinkContainer_c::AreaSinkContainer_c(FamilyHost& host, PolygonContainer_c& polygons,
                                         VarelContainer_c& varels)
    : m_host(host), m_polygons(polygons), m_varels(varels) {
    m_varels.SetArels(this);
}

AreaSinkContainer_c::~AreaSinkContainer_c() {
    m_varels.SetArels(nullptr);
}

// The report lines of the ARELs of each kind, in the order of the varels' walk.
constexpr ReportLine kArelLines[] = {ReportLine::ResistanceArels, ReportLine::LeakyArels,
                                     ReportLine::GivenArels, ReportLine::MResArels};

int AreaSinkContainer_c::CountArels(ReportLine line, bool selectedOnly) const {
    return VarelContainer_c::EngineKinds::Count(
        Varels(), line, kArelLines,
        [selectedOnly](const auto& kind) { return CountArelsOf(kind, selectedOnly); });
}

int AreaSinkContainer_c::NumResistanceArels(bool selectedOnly) const {
    return CountArels(ReportLine::ResistanceArels, selectedOnly);
}

int AreaSinkContainer_c::NumLeakyArels(bool selectedOnly) const {
    return CountArels(ReportLine::LeakyArels, selectedOnly);
}

int AreaSinkContainer_c::NumGivenArels(bool selectedOnly) const {
    return CountArels(ReportLine::GivenArels, selectedOnly);
}

int AreaSinkContainer_c::NumMResArels(bool selectedOnly) const {
    return CountArels(ReportLine::MResArels, selectedOnly);
}

int AreaSinkContainer_c::NumArels() const {
    int total = 0;
    VarelContainer_c::EngineKinds::ForEach(
        Varels(), [&total](const auto& kind) { total += CountArelsOf(kind, false); });
    return total;
}

void AreaSinkContainer_c::ArelsFromZYFON() {
    // The engine's area sinks of each kind, in the order of the walk over the kinds, come after
    // the kind's VARELs.
    int counts[] = {ENGNarnresistance(), ENGNarnleaky(), ENGNarngiven(), ENGNarnmres()};
    int k = 0;
    VarelContainer_c::EngineKinds::ForEach(
        Varels(), [&counts, &k](const auto& kind) { counts[k++] += kind.all.count; });
    Varels().GrowEngineVarelKinds(counts);
    k = 0;
    VarelContainer_c::EngineKinds::ForEach(
        Varels(), [this, &counts, &k](auto& kind) { readArelKind(kind, counts[k++], m_polygons); });
}

void AreaSinkContainer_c::PutArels() {
    ENGNsoreset();
    ENGNarclear();
    VarelContainer_c::EngineKinds::ForEach(
        Varels(), [this](const auto& kind) { pushArelKind(m_host, kind); });
    if (NumArels() > 0) {
        int first = 1;
        ENGNarsetup(&first);
    }
}

void AreaSinkContainer_c::WriteArels(std::FILE* file, int layer, bool selectedOnly) {
    VarelContainer_c& varels = Varels();
    using enum ReportLine;
    writeArelKind(m_host, file, varels.m_resistanceVAs, ResistanceArels, layer, 1, selectedOnly);
    writeArelKind(m_host, file, varels.m_resistanceVAs, ResistanceArels, layer, 0, selectedOnly);
    writeArelKind(m_host, file, varels.m_leakyVAs, LeakyArels, layer, 0, selectedOnly);
    writeArelKind(m_host, file, varels.m_givenVAs, GivenArels, layer, 1, selectedOnly);
    writeArelKind(m_host, file, varels.m_givenVAs, GivenArels, layer, 0, selectedOnly);
    writeArelKind(m_host, file, varels.m_mResVAs, MResArels, layer, 1, selectedOnly);
    writeArelKind(m_host, file, varels.m_mResVAs, MResArels, layer, 0, selectedOnly);
}

}  // namespace aem
