// The model container's area elements (ARELs): the elements of the resistance, leaky, given and
// multi-resistance lists whose polygon is keyed "AREL". The engine keeps them among its area
// sinks: they are read back after the VARELs, pushed after them (in the error set or not: an
// area sink carries its own values), counted and written in "arel" blocks.
#include <cstdio>
#include <vector>

#include "gui/bridge/engine_routines.h"
#include "gui/bridge/external.h"
#include "gui/bridge/gui.h"
#include "gui/model/array_container.h"
#include "gui/polygon/polygon_objects.h"

namespace aem {

namespace {

template <typename T>
using ArelKindOf = ArrayContainer_c::VarelKind<T>;

template <typename T>
int countArels(const ArelKindOf<T>& kind, bool selectedOnly) {
    int n = 0;
    for (int i = 0; i < kind.all.count; ++i) {
        const T* e = kind.all[i];
        if (e->IsAREL() && (!selectedOnly || e->IsSelected() != 0)) ++n;
    }
    return n;
}

template <typename T>
void readArelKind(ArelKindOf<T>& kind, int n) {
    for (int i = kind.all.count, k = 1; i < n; ++i, ++k) kind.all[i]->ReadArelFromZYFON(k);
    kind.all.count = n;
}

// An AREL the engine refused waits for an edit before it is pushed again.
template <typename T>
void pushArelKind(const ArrayContainer_c& container, const ArelKindOf<T>& kind) {
    for (int i = 0; i < kind.all.count; ++i) {
        T* e = kind.all[i];
        if (e->IsAREL() && !container.IsRefusedByEngine(e)) e->PutInZYFON();
    }
}

// One "arel" block: the kind's ARELs of the layer and level (leaky: the bed, level 0), each
// after its keyword line.
template <typename T>
void writeArelKind(std::FILE* file, const ArelKindOf<T>& kind, int layer, int level,
                   bool selectedOnly) {
    std::vector<T*> listed;
    for (int i = 0; i < kind.all.count; ++i) {
        T* e = kind.all[i];
        if (e->IsAREL() && (!selectedOnly || e->IsSelected() != 0) && e->GetLayer() == layer &&
            e->IsTop() == level && !gui().arrays->IsRefusedByEngine(e)) {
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
    std::fprintf(file, "  return\n");
}

}  // namespace

int ArrayContainer_c::NumResistanceArels(bool selectedOnly) const {
    return countArels(m_resistanceVAs, selectedOnly);
}

int ArrayContainer_c::NumLeakyArels(bool selectedOnly) const {
    return countArels(m_leakyVAs, selectedOnly);
}

int ArrayContainer_c::NumGivenArels(bool selectedOnly) const {
    return countArels(m_givenVAs, selectedOnly);
}

int ArrayContainer_c::NumMResArels(bool selectedOnly) const {
    return countArels(m_mResVAs, selectedOnly);
}

int ArrayContainer_c::NumArels() const {
    int total = 0;
    ForEachEngineVarelKind([&total](const auto& kind) { total += countArels(kind, false); });
    return total;
}

void ArrayContainer_c::ArelsFromZYFON() {
    // The engine's area sinks of each kind, in the order of the walk over the kinds, come after
    // the kind's VARELs.
    int counts[] = {ENGNarnresistance(), ENGNarnleaky(), ENGNarngiven(), ENGNarnmres()};
    int k = 0;
    ForEachEngineVarelKind([&counts, &k](const auto& kind) { counts[k++] += kind.all.count; });
    GrowEngineVarelKinds(counts);
    k = 0;
    ForEachEngineVarelKind([&counts, &k](auto& kind) { readArelKind(kind, counts[k++]); });
}

void ArrayContainer_c::PutArels() {
    ENGNsoreset();
    ENGNarclear();
    ForEachEngineVarelKind([this](const auto& kind) { pushArelKind(*this, kind); });
    if (NumArels() > 0) {
        int first = 1;
        ENGNarsetup(&first);
    }
}

void ArrayContainer_c::WriteArels(std::FILE* file, int layer, bool selectedOnly) {
    writeArelKind(file, m_resistanceVAs, layer, 1, selectedOnly);
    writeArelKind(file, m_resistanceVAs, layer, 0, selectedOnly);
    writeArelKind(file, m_leakyVAs, layer, 0, selectedOnly);
    writeArelKind(file, m_givenVAs, layer, 1, selectedOnly);
    writeArelKind(file, m_givenVAs, layer, 0, selectedOnly);
    writeArelKind(file, m_mResVAs, layer, 1, selectedOnly);
    writeArelKind(file, m_mResVAs, layer, 0, selectedOnly);
}

}  // namespace aem
