// The family table: the element families and model modules that are built, one line each.
//
// This is the wiring on top of the engine. The contract it fills stands low (engine/model:
// registry.h with the hook groups and every dispatcher order, registry_hooks.h with the slots);
// the two other tables that join families, the main menu's module table (module_table.cpp) and
// the CHECK menu's keyword table (check_table.cpp), name a family by its FamilyId and take its
// menu, its check menu and its check reset from its entry here. A family that is not built is
// simply absent from this table: family() answers nullptr, the dispatchers skip it, and its main
// menu and CHECK keywords answer "+++MODULE ... IS NOT AVAILABLE...+++".
//
// Adding a family
//   1. Its folder engine/elements/<family>/, one file pair per role, named alike in every family:
//        <family>_record     the global record (Qv..) and its limits
//        <family>_influence  the kernels: the effect of a unit strength at a point
//        <family>_equations  the solver's rows, known values, stored strengths and accuracy
//        <family>_boxes      the superblock lists and series
//        <family>_exchange   what the front end reads and writes, layout records, the drawing
//                            and the family's reset (given flow keeps its reset with its
//                            record, in given_record)
//        <family>_menu       the family's menu
//        <family>_check      its check menu, control-point report, summary and check reset
//        <family>_family.h   its FamilyEntry, naming every hook slot (kNoHook where it has nothing
//                            to do), with its `menu` and its check `menu` and `reset`
//      Its tests go to tests/elements/<family>/.
//   2. One line in kBuiltFamilies below. The orders, the module table and the CHECK table already
//      name every family.
//
// Conventions every family keeps
//   - A reset assigns a fresh record with `freshRecord(QvXx)` (engine/base/fresh_record.h; never
//     `QvXx = QvXxRecord{}`, which builds the whole record on the stack) and then puts back only
//     the fields that are specified to survive a reset; it does not repeat the record's defaults
//     field by field, so that a new field cannot be forgotten. A record of hundreds of kilobytes
//     and more is declared `constinit QvXxRecord QvXx;`, with no initialiser of its own (its load
//     image is then `QvXxRecord{}`), is listed in tests/base/family_records_test.cpp, which checks
//     that image, and its reset is `freshRecordFrom(QvXx)`: the pages of the record that the
//     process never wrote still hold the fresh state and are left alone, the others are compared
//     with `QvXxRecord{}` and only the parts that differ written, so that a program does not touch
//     the pages of tables no model used.
//   - An enum of the engine (kinds, codes) is numbered once, in the record's header; other files
//     use it and do not keep a second numbering.
//   - Pen and layout codes are the named constants of engine/draw, never bare numbers.
//   - A family header includes only downward: its own folder, elements/common and the folders
//     below elements/ in the layer table (README.md, "Layers of the engine").
#pragma once

#include <array>

#include "engine/elements/aquitard/aquitard_family.h"
#include "engine/elements/areasink/areasink_family.h"
#include "engine/elements/besselwell/besselwell_family.h"
#include "engine/elements/curvilinear/curvilinear_family.h"
#include "engine/elements/curvilinear/string_family.h"
#include "engine/elements/doubleroot/doubleroot_family.h"
#include "engine/elements/doublet/doublet_family.h"
#include "engine/elements/given/given_family.h"
#include "engine/elements/linesink/linesink_family.h"
#include "engine/elements/varel/varel_family.h"
#include "engine/elements/well/well_family.h"
#include "engine/elements/wellarea/wellarea_family.h"
#include "engine/families/model_families.h"
#include "engine/families/solver_family.h"
#include "engine/model/registry.h"
#include "engine/trace/trace_family.h"

namespace zyfon {

// The built families.
inline constexpr std::array kBuiltFamilies{
    &kAquiferFamily, &kPolygonFamily,    &kReferenceFamily, &kSuperblockFamily,  &kSolverFamily,
    &kGivenFamily,   &kWellFamily,       &kLineSinkFamily,  &kCurvilinearFamily, &kStringFamily,
    &kDoubletFamily, &kAreaSinkFamily,   &kAquitardFamily,  &kWellAreaFamily,    &kDoubleRootFamily,
    &kVarelFamily,   &kBesselWellFamily, &kTraceFamily,     &kDensityFamily,
};

// True when every built family for which `uses` holds is named by a row of the table (a row's
// `family`): a hook that no row enters would never run.
template <class Rows, class Uses>
constexpr bool everyFamilyHasARow(const Rows& rows, Uses uses) {
    for (const FamilyEntry* entry : kBuiltFamilies) {
        if (!uses(*entry)) continue;
        bool found = false;
        for (const auto& row : rows) found = found || row.family == entry->id;
        if (!found) return false;
    }
    return true;
}

// The table of the built families, indexed by familyIndex() (tests copy it and add a family of
// their own in one line).
const FamilyTable& builtFamilyTable();

}  // namespace zyfon
