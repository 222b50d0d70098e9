// The model container's area elements (ARELs): the elements of the resistance, leaky, given and
// multi-resistance lists whose polygon is keyed "AREL". The engine keeps them among its area
// sinks: they are read back after the VARELs, pushed after them (in the error set or not: an
// area sink carries its own values), counted and written in "arel" blocks.
#include <cstdio>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/app/zyfon_view.h"
#include "gui/bridge/engine_routines.h"
#include "gui/bridge/external.h"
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

// New objects for the engine's area sinks of the kind, after the kind's VARELs.
template <typename T>
int growArelKind(ArrayContainer_c& container, ArelKindOf<T>& kind, int engineCount,
                 bool (ArrayContainer_c::*allocate)(int, int)) {
    const int n = engineCount + kind.all.count;
    if (n > kind.all.count && !(container.*allocate)(kind.all.count, n - 1)) {
        eDumpModelAndStop("Could not Allocate varel.");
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
            e->IsTop() == level && !g_arrays->IsRefusedByEngine(e)) {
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
    return NumResistanceArels() + NumLeakyArels() + NumGivenArels() + NumMResArels();
}

void ArrayContainer_c::ArelsFromZYFON() {
    const int nRes = growArelKind(*this, m_resistanceVAs, ENGNarnresistance(),
                                  &ArrayContainer_c::AllocateResistanceVAs);
    const int nLeaky =
        growArelKind(*this, m_leakyVAs, ENGNarnleaky(), &ArrayContainer_c::AllocateLeakyVAs);
    const int nGiven =
        growArelKind(*this, m_givenVAs, ENGNarngiven(), &ArrayContainer_c::AllocateGivenVAs);
    const int nMRes =
        growArelKind(*this, m_mResVAs, ENGNarnmres(), &ArrayContainer_c::AllocateMResVAs);
    readArelKind(m_resistanceVAs, nRes);
    readArelKind(m_leakyVAs, nLeaky);
    readArelKind(m_givenVAs, nGiven);
    readArelKind(m_mResVAs, nMRes);
}

void ArrayContainer_c::PutArels() {
    ENGNsoreset();
    ENGNarclear();
    pushArelKind(*this, m_resistanceVAs);
    pushArelKind(*this, m_leakyVAs);
    pushArelKind(*this, m_givenVAs);
    pushArelKind(*this, m_mResVAs);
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
