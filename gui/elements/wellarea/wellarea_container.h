// The well areas' part of the model container: the sequences of the given wells. They have no
// list of their own; every operation walks the given wells and works on each well's sequence:
// the read-back, the check, the push, deletion and the "warel" blocks of a model script. The
// container holds it (ArrayContainer_c::WellAreas()) and its family table reaches it through
// kWellAreaContainerFamily.
#pragma once

#include <cstdio>

#include "gui/model/family_walks.h"

namespace aem {

class ArrayContainer_c;
class GivenWell_c;
class LeftOutPass;
class Warel_c;
struct ContainerFamily;
enum class ReportLine;
enum class ScriptBlock;

class WellAreaContainer_c {
  public:
    explicit WellAreaContainer_c(ArrayContainer_c& container) : m_container(container) {}
    WellAreaContainer_c(const WellAreaContainer_c&) = delete;
    WellAreaContainer_c& operator=(const WellAreaContainer_c&) = delete;

    // The part of the container.
    static WellAreaContainer_c& Of(ArrayContainer_c& container);

    Warel_c* NewWarel();
    void WarelsFromZYFON();
    void PutWarels();
    // Puts sequences with a gap or without their aquitard data into the error set and the others
    // out of it; with report 1 the counts are shown. Faulty elements plus wells with gaps.
    int CheckWarelSequences(int report);
    // The layer's "warel" block; for the selected objects, the messages about elements left
    // out.
    void WriteWarels(std::FILE* file, int layer, bool selectedOnly = false);
    int HasWarelSequencesOnLayer(int layer, bool selectedOnly = false) const;
    int NumWarels();
    int NumWarelSequences(bool selectedOnly = false) const;
    void DeleteSelectedWarels();

    // The family's hooks.
    void WriteWarelBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountWarels(ReportLine line, bool selectedOnly);
    void LeftOutWarels(LeftOutPass& pass);

  private:
    bool WritesWarelsOf(GivenWell_c* well, int layer, bool selectedOnly) const;

    ArrayContainer_c& m_container;
};

// The well areas' entry in the container's family table.
extern const ContainerFamily kWellAreaContainerFamily;
// The well areas' places in the container's walks.
inline constexpr FamilyWalks kWellAreaWalks{.push = 40, .deleteSelected = 20, .readBack = 20};

}  // namespace aem
