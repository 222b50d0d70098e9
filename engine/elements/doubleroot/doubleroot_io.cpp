#include "engine/elements/doubleroot/doubleroot_io.h"

#include <array>
#include <memory>
#include <string>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"

namespace zyfon {

namespace {

// Checks D and E: a variable count above the store's size.
bool variablesRefused(int count, const std::string& what, int& error) {
    if (count <= kDoubleRootStoreSize) return false;
    return iorefuse(
        {"+++NUMBER OF VARIABLES IN " + what + " READ FROM FILE IS " + format::integer(count, 5),
         "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(kDoubleRootStoreSize, 5) +
             "); I/O ABORTED+++"},
        error);
}

// A message line of the element table read: "+++DR ELEMENT  i READ FROM RESTART FILE <what>; I/O
// ABORTED+++", error -2. What it refuses (a length, the order the groups are built from) is what
// the file says against the model: nothing indexes with it.
bool refuseElement(int i, const std::string& what, int& error) {
    return iorefusemodel(
        {"+++DR ELEMENT" + format::integer(i, 3) + " READ FROM RESTART FILE " + what,
         "I/O ABORTED+++"},
        error);
}

// What the block moves before it checks the elements: the group tables and the element table, moved
// through a copy that a read stores only once the checks pass.
struct DrTables {
    QvDrRecord::KindLayer groupCount{};
    QvDrRecord::KindLayer groupFirst{};
    int count = 0;
    QvDrRecord::PerSlot<DoubleRootElement> element{};
    QvDrRecord::PerSlot<int> polynomialStart{};
    QvDrRecord::PerSlot<int> poleStart{};
};

// The values a file gives each element, before anything indexes with them: kind, layer, orders,
// poles and control points that the element could have been stored with, a length, the order by
// layer and kind the groups are built from, and coefficient runs that fit the stores. (The names
// are short so that each message line keeps its number.)
bool elementsRefused(const DrTables& s, int& error) {
    int polynomial = 0;
    int poles = 0;
    for (int i = 1; i <= s.count; ++i) {
        const DoubleRootElement& e = s.element[i];
        const std::string which = " OF DR ELEMENT" + format::integer(i, 3);
        if (ioindexrefused(e.kind, kDrKindCount, "KIND" + which, error) ||
            ioindexrefused(e.layer, kMaxLayers, "LAYER" + which, error) ||
            ioindexrefused(e.polynomialOrder, kDoubleRootMaxPolynomialOrder,
                           "POLYNOMIAL TERMS" + which, error) ||
            ioindexrefused(e.poleOrder, kDoubleRootMaxPoleOrder, "POLE ORDER" + which, error) ||
            ioindexrefused(e.poles, kDoubleRootStoreSize / e.poleOrder, "POLES" + which, error,
                           e.poles == 0 ? 0 : 2)) {
            return true;
        }
        const long long unknowns = e.polynomialOrder + drpoleunknowns(e.poles, e.poleOrder);
        if (ioindexrefused(e.controlPoints, static_cast<int>(unknowns), "CONTROL POINTS" + which,
                           error, static_cast<int>(unknowns))) {
            return true;
        }
        if (e.ends[0] == e.ends[1] && refuseElement(i, "HAS NO LENGTH;", error)) return true;
        if (i > 1) {
            const DoubleRootElement& before = s.element[i - 1];
            if ((e.layer < before.layer || (e.layer == before.layer && e.kind < before.kind)) &&
                refuseElement(i, "IS OUT OF LAYER/KIND ORDER;", error)) {
                return true;
            }
        }
        polynomial += e.polynomialOrder;
        poles += e.poles * e.poleOrder;
    }
    return iocountrefused(poles, kDoubleRootStoreSize, "POLE VARIABLES OF DR ELEMENTS", error) ||
           iocountrefused(polynomial, kDoubleRootStoreSize, "POLYNOMIAL TERMS OF DR ELEMENTS",
                          error);
}

// The group tables of the layers in use: each group within the elements read.
bool groupsRefused(const DrTables& s, int layers, int& error) {
    for (int l = 1; l <= layers; ++l) {
        for (const DoubleRootKind kind : kDrKinds) {
            const int k = drkindnumber(kind);
            const int count = s.groupCount[k][l];
            const std::string which =
                " KIND" + format::integer(k, 2) + " LAYER" + format::integer(l, 2);
            if (iocountrefused(count, IoLimit{s.count, QvDrRecord::kMaxSlots},
                               "DR ELEMENTS" + which, error)) {
                return true;
            }
            if (count > 0 &&
                ioindexrefused(s.groupFirst[k][l],
                               IoLimit{s.count - count + 1, QvDrRecord::kMaxSlots - count + 1},
                               "FIRST DR ELEMENT" + which, error)) {
                return true;
            }
        }
    }
    return false;
}

template <class Field>
void perElement(DrTables& t, int unit, int mode, int& error, Field field) {
    iotransferfield(
        t.count, unit, mode, error, [&](int i) -> auto& { return field(t.element[i]); });
}

// A run of a value of the elements of one kind in layers 1..layers.
template <class Field>
void perGroup(DoubleRootKind kind, int firstLayer, int lastLayer, int unit, int mode, int& error,
              Field field) {
    for (int l = firstLayer; l <= lastLayer; ++l) {
        const int count = drgroupcount(kind, l);
        const int first = drgroupfirst(kind, l);
        if (first <= 0 || count <= 0) continue;
        iotransferfield(count, unit, mode, error,
                        [&](int j) -> float& { return field(QvDr.element[first + j - 1]); });
    }
}

// The values the DOUBLE-ROOT menu takes, within its ranges: every element's ends, and its
// transmissivity, head, resistance, width and porosity (those its kind does not take hold 0 or the
// defaults, which lie within them).
void drboundsread(int& error) {
    ReadBounds bounds(error);
    constexpr std::string_view kWhat = "DR ELEMENT";
    for (int i = 1; i <= QvDr.count && !bounds.refused(); ++i) {
        const DoubleRootElement& e = QvDr.element[i];
        bounds.point(e.ends[0], kWhat, i)
            .point(e.ends[1], kWhat, i)
            .value(kTransmissivityBound, e.transmissivity, kWhat, i)
            .value(kHeadBound, e.head, kWhat, i)
            .value(kResistanceBound, e.resistance, kWhat, i)
            .value(kWidthBound, e.width, kWhat, i)
            .value(kPorosityBound, e.porosity, kWhat, i);
    }
}

}  // namespace

void drio(int mode, int unit, int& error) {
    QvDrRecord& s = QvDr;
    const int layers = aqnlayers();
    // The record is written from the same copy, so that both directions move the same values.
    const auto tables = std::make_unique<DrTables>(
        DrTables{s.groupCount, s.groupFirst, s.count, s.element, s.polynomialStart, s.poleStart});
    DrTables& t = *tables;
    for (QvDrRecord::KindLayer* table : {&t.groupCount, &t.groupFirst}) {
        for (int l = 1; l <= layers; ++l) {
            iotransferfield(kDrKindCount, unit, mode, error,
                            [&](int k) -> int& { return (*table)[k][l]; });
        }
    }
    iotransfer4(&t.count, 1, unit, mode, error);
    if (iocountrefused(t.count, QvDrRecord::kMaxSlots, "DOUBLE-ROOT ELEMENTS", error, 4)) return;
    std::array<int, 2> totals = {s.polynomialTotal, s.poleTotal};
    iotransfer4(&totals[0], 1, unit, mode, error);
    if (variablesRefused(totals[0], "CENTRAL POLYNOMIALS", error)) return;
    iotransfer4(&totals[1], 1, unit, mode, error);
    if (variablesRefused(totals[1], "EXPANSIONS ABOUT POLES", error)) return;
    for (int i = 1; i <= t.count; ++i) iotransferlabel(t.element[i].label, unit, mode, error);
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.ends[0]; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.ends[1]; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.controlPoints; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.polynomialOrder; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.poles; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.poleOrder; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.poleRadius; });
    iotransfer4(&t.polynomialStart[1], t.count, unit, mode, error);
    iotransfer4(&t.poleStart[1], t.count, unit, mode, error);
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.kind; });
    perElement(
        t, unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.layer; });
    if (mode == kIoRead && error == 0) {
        if (elementsRefused(t, error) || groupsRefused(t, layers, error)) return;
        s.groupCount = t.groupCount;
        s.groupFirst = t.groupFirst;
        s.count = t.count;
        s.element = t.element;
        s.polynomialStart = t.polynomialStart;
        s.poleStart = t.poleStart;
        s.polynomialTotal = totals[0];
        s.poleTotal = totals[1];
    }
    if (s.polynomialTotal > 0) iotransfer4(&s.polynomial[1], s.polynomialTotal, unit, mode, error);
    if (s.poleTotal > 0) iotransfer8(&s.pole[1], s.poleTotal, unit, mode, error);
    constexpr DoubleRootKind crack = DoubleRootKind::kCrack;
    perGroup(crack, 1, layers, unit, mode, error,
             [](DoubleRootElement& e) -> float& { return e.transmissivity; });
    perGroup(crack, 1, layers, unit, mode, error,
             [](DoubleRootElement& e) -> float& { return e.width; });
    perGroup(crack, 1, layers, unit, mode, error,
             [](DoubleRootElement& e) -> float& { return e.porosity; });
    constexpr DoubleRootKind canal = DoubleRootKind::kCanal;
    constexpr DoubleRootKind leaky = DoubleRootKind::kLeakyWall;
    for (int l = 1; l <= layers; ++l) {
        perGroup(canal, l, l, unit, mode, error,
                 [](DoubleRootElement& e) -> float& { return e.parameter2; });
        perGroup(canal, l, l, unit, mode, error,
                 [](DoubleRootElement& e) -> float& { return e.head; });
        perGroup(leaky, l, l, unit, mode, error,
                 [](DoubleRootElement& e) -> float& { return e.resistance; });
        perGroup(leaky, l, l, unit, mode, error,
                 [](DoubleRootElement& e) -> float& { return e.width; });
        perGroup(leaky, l, l, unit, mode, error,
                 [](DoubleRootElement& e) -> float& { return e.porosity; });
    }
    if (mode == kIoRead) drboundsread(error);
}

void drlayoutio(int mode, int unit, int& error, int) {
    for (int i = 1; i <= QvDr.count; ++i) {
        auto& ends = QvDr.element[i].ends;
        for (auto [code, end] : {std::pair{kLayoutMove, 0u}, std::pair{kLayoutDraw, 1u}}) {
            iotransfer4(&code, 1, unit, mode, error);
            iotransfer8(&ends[end], 1, unit, mode, error);
        }
    }
}

void drafterread() {
    QvDrRecord& s = QvDr;
    for (auto& kinds : s.groupCount) kinds.fill(0);
    for (int i = 1; i <= s.count; ++i) ++drgroupcount(drelementkind(i), s.element[i].layer);
    drgroups();
}

}  // namespace zyfon
