// The model container's family table and the order in which each of its operations walks the
// families. Every family (FamilyId) has one entry, kept with its part of the container: what each
// of the container's operations does for it (kNoHook where it has nothing to do), the engine's
// markers that tell a read-back is due, the families whose change flags its changes raise, its
// blocks of the model script and its lines of the console report; beside it, the family's ranks in
// the container's walks (FamilyWalks), from which each walk's order is derived here, its kind rows,
// from whose ranks the list of every row (kinds::kAll) is derived here, and its tools, their
// buttons, Settings items and parts in the edit tool's press (FamilyTools), from which those orders
// are derived. The family list (familyOf) names each family once; the compiler warns of a family
// left out of it. The container's own sources, the view's change flags, palette and Settings menu
// and the edit tool include this header.
//
// Adding a window family
//   1. Its number in FamilyId (gui/model/family_id.h), before Limit: the change kind its objects
//      report. Blocks of the model script or lines of the console report of its own take their
//      places in ScriptBlock and ReportLine (gui/model/family_entry.h), before their Count.
//   2. Its folder gui/elements/<family>/, named as the engine names the family, one file pair per
//      role:
//        <family>_objects    its classes, their kind rows (KindInfo, and the family's KindRow list
//                            with their ranks) and the LineKind of every line they write
//        <family>_container  its part of the container (a FamilyPart, built with its host and the
//                            lower parts it needs), its entry k<Family>ContainerFamily naming
//                            every slot (kNoHook where it has nothing to do) with its markers,
//                            script and report rows, and its places in the walks, its rechecks
//                            and its snap passes (k<Family>Walks)
//        <family>_tools      its tools and their row (k<Family>Tools), where it has tools
//      Its road to the engine is gui/bridge/<family>_routines, whose header includes the engine's
//      enumeration of the family's kinds: the family hands the engine its kinds, and compares
//      what the engine gives back, by those enumerators (a kind row's zyfonType as well), never
//      by numbers of its own. Its tests go to tests/gui/elements/<family>/. A family beside the
//      elements (as aquifer/ and polygon/ are) takes its row in the window's layer table in
//      README.md first.
//   3. One case in familyOf below, naming its entry, walks, kind rows, tools and line kinds.
//   4. Its part in the model container (gui/families/array_container.h): a member, declared after
//      the parts it is built with, and its row in the table of parts (m_parts).
//   Every walk, the palette, the Settings menu, the edit tool's passes, the lists of every kind
//   row and of every line kind, the script's blocks and the report's lines are derived from
//   these. A slot left out, two families at one rank of a walk or two kind rows at one rank does
//   not compile; a family left out of familyOf draws a warning (-Wswitch).
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "gui/aquifer/aquifer_container.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/aquifer/aquifer_tools.h"
#include "gui/density/density_container.h"
#include "gui/density/density_objects.h"
#include "gui/density/density_tools.h"
#include "gui/elements/aquitard/aquitard_container.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/aquitard/aquitard_tools.h"
#include "gui/elements/curvilinear/curvilinear_container.h"
#include "gui/elements/curvilinear/curvilinear_kinds.h"
#include "gui/elements/curvilinear/curvilinear_tools.h"
#include "gui/elements/doublet/doublet_container.h"
#include "gui/elements/doublet/doublet_objects.h"
#include "gui/elements/doublet/doublet_tools.h"
#include "gui/elements/linesink/linesink_container.h"
#include "gui/elements/varel/varel_container.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/varel/varel_tools.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/well/well_tools.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/elements/wellarea/wellarea_tools.h"
#include "gui/model/element_classes.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/polygon/bounding_polygon.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/polygon/polygon_tools.h"
#include "gui/reference/reference_container.h"
#include "gui/reference/reference_objects.h"
#include "gui/reference/reference_tools.h"
#include "gui/tools/family_tools.h"

namespace aem {

// A family as the family list names it: its entry, its places in the container's walks, its kind
// rows and its tools (none for a family without tools).
struct ListedFamily {
    const ContainerFamily* entry = nullptr;
    const FamilyWalks* walks = nullptr;
    // The family's kind rows.
    std::span<const KindRow> kinds = {};
    const FamilyTools* tools = nullptr;
    // The kinds of the lines its objects write into a model script.
    std::span<const LineKind* const> lines = {};
};

// The family list: each family, once. A family without an entry has no case here, of which the
// compiler warns (-Wswitch); the walks below take only the families listed here.
constexpr ListedFamily familyOf(FamilyId id) {
    switch (id) {
        case FamilyId::LineSinks:
            return {&kLineSinkContainerFamily, &kLineSinkWalks};
        case FamilyId::BoundingPolygon:
            // Its nodes and their images are polygons' node lines.
            return {&kBoundingPolygonContainerFamily, &kBoundingPolygonWalks,
                    kBoundingPolygonKinds};
        case FamilyId::Polygons:
            return {&kPolygonContainerFamily, &kPolygonWalks, kPolygonKinds, &kPolygonTools,
                    kPolygonLineKinds};
        case FamilyId::Wells:
            return {&kWellContainerFamily, &kWellWalks, kWellKinds, &kWellTools, kWellLineKinds};
        case FamilyId::Varels:
            return {&kVarelContainerFamily, &kVarelWalks, kVarelKinds, &kVarelTools,
                    kVarelLineKinds};
        case FamilyId::Aquitards:
            return {&kAquitardContainerFamily, &kAquitardWalks, kAquitardKinds, &kAquitardTools,
                    kAquitardLineKinds};
        case FamilyId::Curvilinear:
            return {&kCurvilinearContainerFamily, &kCurvilinearWalks, kCurvilinearKinds,
                    &kCurvilinearTools, kCurvilinearLineKinds};
        case FamilyId::Doublets:
            return {&kDoubletContainerFamily, &kDoubletWalks, kDoubletKinds, &kDoubletTools,
                    kDoubletLineKinds};
        case FamilyId::Aquifers:
            return {&kAquiferContainerFamily, &kAquiferWalks, kAquiferKinds, &kAquiferTools,
                    kAquiferLineKinds};
        case FamilyId::Density:
            return {&kDensityContainerFamily, &kDensityWalks, kDensityKinds, &kDensityTools,
                    kDensityLineKinds};
        case FamilyId::WellAreas:
            return {&kWellAreaContainerFamily, &kWellAreaWalks, kWellAreaKinds, &kWellAreaTools,
                    kWellAreaLineKinds};
        case FamilyId::ReferencePoints:
            return {&kReferenceContainerFamily, &kReferenceWalks, kReferenceKinds, &kReferenceTools,
                    kReferenceLineKinds};
        case FamilyId::Limit:
            break;
    }
    // A number that names no family (a change kind of no group).
    return {};
}

// The family's entry; null for a number that names no family.
constexpr const ContainerFamily* entryOf(FamilyId id) {
    return familyOf(id).entry;
}

struct FamilyTable {
    using F = ContainerFamily;

    // Every family's entry, in the order of the family numbers.
    template <class Visit>
    static void forEach(Visit&& visit) {
        for (int n = 0; n < kFamilyIdLimit; ++n) {
            if (const F* f = entryOf(static_cast<FamilyId>(n))) visit(*f);
        }
    }

    // The families' script rows in the order of their blocks, each with its family.
    template <class Visit>
    static void forEachScriptRow(Visit&& visit) {
        for (int block = 0; block < kNumScriptBlocks; ++block) {
            forEach([&](const F& f) {
                for (const ScriptRow& row : f.script) {
                    if (static_cast<int>(row.block) == block) visit(f.id, row);
                }
            });
        }
    }

    // The families' report rows in the order of their lines, each with its family.
    template <class Visit>
    static void forEachReportRow(Visit&& visit) {
        for (int line = 0; line < kNumReportLines; ++line) {
            forEach([&](const F& f) {
                for (const ReportRow& row : f.report) {
                    if (static_cast<int>(row.line) == line) visit(f.id, row);
                }
            });
        }
    }

    // Calls the slot of the family on its part (the container's PartOf) when it is present; else
    // the result is that of nothing done (0).
    template <class Container, class S, class... Args>
    static auto call(Container& container, FamilyId id, S F::*slot, Args&&... args) {
        const F& f = *entryOf(id);
        FamilyPart& part = container.PartOf(id);
        using R = decltype((f.*slot)(part, std::forward<Args>(args)...));
        if (!(f.*slot).present()) return R();
        return (f.*slot)(part, std::forward<Args>(args)...);
    }

    // Calls the slot of every family of the order.
    template <class Container, class S, class... Args>
    static void run(Container& container, std::span<const FamilyId> order, S F::*slot,
                    Args&... args) {
        for (FamilyId id : order) call(container, id, slot, args...);
    }
};

namespace orders {

// A family's rank in one walk; 0 where it takes no part.
using RankOf = int (*)(const ListedFamily& family);
template <int FamilyWalks::*Rank>
constexpr int walkRank(const ListedFamily& family) {
    return family.walks->*Rank;
}
template <int FamilyTools::*Rank>
constexpr int toolsRank(const ListedFamily& family) {
    return family.tools != nullptr ? family.tools->*Rank : 0;
}
template <EditPass FamilyTools::*Pass>
constexpr int editRank(const ListedFamily& family) {
    return family.tools != nullptr ? (family.tools->*Pass).rank : 0;
}

// The families of a walk in rising rank.
template <RankOf rankOf>
consteval int walkLength() {
    int n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        const ListedFamily family = familyOf(static_cast<FamilyId>(id));
        if (family.entry != nullptr && rankOf(family) != 0) ++n;
    }
    return n;
}
template <RankOf rankOf>
consteval std::array<FamilyId, walkLength<rankOf>()> walk() {
    std::array<FamilyId, walkLength<rankOf>()> order{};
    std::array<int, walkLength<rankOf>()> ranks{};
    std::size_t n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        const ListedFamily family = familyOf(static_cast<FamilyId>(id));
        if (family.entry == nullptr || rankOf(family) == 0) continue;
        std::size_t at = n++;
        for (; at > 0 && ranks[at - 1] > rankOf(family); --at) {
            order[at] = order[at - 1];
            ranks[at] = ranks[at - 1];
        }
        order[at] = static_cast<FamilyId>(id);
        ranks[at] = rankOf(family);
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (ranks[i - 1] == ranks[i]) throw "two families share a rank of a walk";
    }
    return order;
}

// Push: polygons first, for every family's elements refer to them; reference points last. A
// family's check runs just before its push, so the push leaves out what the check put in error.
inline constexpr auto kPush = walk<walkRank<&FamilyWalks::push>>();
// Pull: the same order; the aquifer family reads the global aquifers, then the inhomogeneities.
inline constexpr auto kPull = kPush;
inline constexpr auto kCollect = walk<walkRank<&FamilyWalks::collect>>();
// Drawing: polygons under everything; the bounding polygon right after them.
inline constexpr auto kDraw = walk<walkRank<&FamilyWalks::draw>>();
// The selection drawn on top: highlighted polygons first.
inline constexpr auto kDrawSelection = walk<walkRank<&FamilyWalks::drawSelection>>();
// Deselecting: the highlight, the wells and their well areas, then the lists and flags.
inline constexpr auto kClearSelection = walk<walkRank<&FamilyWalks::clearSelection>>();
// Deleting the selection: attached elements before the polygons that carry them.
inline constexpr auto kDeleteSelected = walk<walkRank<&FamilyWalks::deleteSelected>>();
inline constexpr auto kSelectContents = walk<walkRank<&FamilyWalks::selectContents>>();
inline constexpr auto kResetDialogs = walk<walkRank<&FamilyWalks::resetDialogs>>();
// The read-back's clearing of the engine's markers: each family's test sees the markers as the
// families before it left them, so a family comes before those whose markers it tests.
inline constexpr auto kReadBack = walk<walkRank<&FamilyWalks::readBack>>();
// The checks run again after another family's edit: the varels' aquitard defaults, the orphaned
// doublets, then the well-area sequences, the order in which an edit shows their messages.
inline constexpr auto kRecheck = walk<walkRank<&FamilyWalks::recheck>>();
// The silent checks before a command typed in the console: the orphaned doublets, then the
// well-area sequences.
inline constexpr auto kCommandCheck = walk<walkRank<&FamilyWalks::commandCheck>>();
// The tests of the polygons' nodes after a node was added: the varels', then the aquitard
// points'.
inline constexpr auto kPolygonNodes = walk<walkRank<&FamilyWalks::polygonNodes>>();

// A family that asks for rechecks has a place in their walk, and the other way round.
consteval bool rechecksPlaced() {
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        const FamilyWalks* walks = familyOf(static_cast<FamilyId>(id)).walks;
        if (walks != nullptr && walks->recheckAfter.empty() != (walks->recheck == 0)) return false;
    }
    return true;
}
static_assert(rechecksPlaced(), "a family's rechecks lack their place in the walk");

// The passes of IsNearGeometry in their order: the family that runs it and whether it runs after
// an earlier catch.
struct Snap {
    SnapPass pass;
    FamilyId family;
    bool always;
};
consteval int snapLength() {
    int n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        if (const FamilyWalks* walks = familyOf(static_cast<FamilyId>(id)).walks) {
            n += static_cast<int>(walks->snap.size());
        }
    }
    return n;
}
consteval std::array<Snap, snapLength()> snapPasses() {
    std::array<Snap, snapLength()> passes{};
    std::size_t n = 0;
    for (int pass = 0; pass < kNumSnapPasses; ++pass) {
        int owners = 0;
        for (int id = 0; id < kFamilyIdLimit; ++id) {
            const FamilyWalks* walks = familyOf(static_cast<FamilyId>(id)).walks;
            if (walks == nullptr) continue;
            for (const SnapRow& row : walks->snap) {
                if (static_cast<int>(row.pass) != pass) continue;
                passes[n++] = {row.pass, static_cast<FamilyId>(id), row.always};
                ++owners;
            }
        }
        if (owners > 1) throw "two families run one snap pass";
    }
    return passes;
}
inline constexpr auto kSnap = snapPasses();

// The families' buttons of the "Input" palette, before the zoom and edit tools.
inline constexpr auto kPalette = walk<toolsRank<&FamilyTools::paletteRank>>();
// The families' items of the Settings menu, between its toggles and "Layers".
inline constexpr auto kSettings = walk<toolsRank<&FamilyTools::settingsRank>>();
// The passes of the edit tool's press: the selected objects, those of the current layer, and a
// press on nothing.
inline constexpr auto kEditSelected = walk<editRank<&FamilyTools::editSelected>>();
inline constexpr auto kEditAt = walk<editRank<&FamilyTools::editAt>>();
inline constexpr auto kEditNothingHit = walk<editRank<&FamilyTools::editNothingHit>>();

// Every item a family's tools row ranks is there to call.
consteval bool toolsRowsComplete() {
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        const FamilyTools* tools = familyOf(static_cast<FamilyId>(id)).tools;
        if (tools == nullptr) continue;
        if (tools->settingsRank != 0 && tools->settings == nullptr) return false;
        for (const EditPass& pass : {tools->editSelected, tools->editAt, tools->editNothingHit}) {
            if (pass.rank != 0 && pass.run == nullptr) return false;
        }
    }
    return true;
}
static_assert(toolsRowsComplete(), "a family's tools row ranks an item it does not give");

// Every family's kind rows in rising rank; a family lists only rows of its own.
consteval int kindCount() {
    int n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        n += static_cast<int>(familyOf(static_cast<FamilyId>(id)).kinds.size());
    }
    return n;
}
consteval std::array<const KindInfo*, kindCount()> kindList() {
    std::array<const KindInfo*, kindCount()> rows{};
    std::array<int, kindCount()> ranks{};
    std::size_t n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        for (const KindRow& row : familyOf(static_cast<FamilyId>(id)).kinds) {
            if (row.info->family != static_cast<FamilyId>(id)) {
                throw "a family lists a kind row of another family";
            }
            std::size_t at = n++;
            for (; at > 0 && ranks[at - 1] > row.rank; --at) {
                rows[at] = rows[at - 1];
                ranks[at] = ranks[at - 1];
            }
            rows[at] = row.info;
            ranks[at] = row.rank;
        }
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (ranks[i - 1] == ranks[i]) throw "two kind rows share a rank";
    }
    return rows;
}

// Every family's line kinds, in the order of the family numbers; a kind is listed once.
consteval int lineCount() {
    int n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        n += static_cast<int>(familyOf(static_cast<FamilyId>(id)).lines.size());
    }
    return n;
}
consteval std::array<const LineKind*, lineCount()> lineList() {
    std::array<const LineKind*, lineCount()> kinds{};
    std::size_t n = 0;
    for (int id = 0; id < kFamilyIdLimit; ++id) {
        for (const LineKind* kind : familyOf(static_cast<FamilyId>(id)).lines) {
            for (std::size_t i = 0; i < n; ++i) {
                if (kinds[i] == kind) throw "a line kind is listed twice";
            }
            kinds[n++] = kind;
        }
    }
    return kinds;
}

}  // namespace orders

namespace lines {

// Every kind of line the window writes into a model script.
inline constexpr auto kAll = orders::lineList();

}  // namespace lines

namespace kinds {

// Every row, for look-ups by display name or kind code.
inline constexpr auto kAll = orders::kindList();

// The row of a display name; null for a name no class has.
constexpr const KindInfo* FindByName(std::string_view name) {
    for (const KindInfo* info : kAll) {
        if (name == info->name) return info;
    }
    return nullptr;
}

}  // namespace kinds

}  // namespace aem
