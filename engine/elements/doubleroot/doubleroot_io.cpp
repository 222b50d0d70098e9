#include "engine/elements/doubleroot/doubleroot_io.h"

#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/common/element_io.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"

namespace zyfon {

namespace {

// Checks D and E: a variable count above the store's size.
bool variablesRefused(int count, const std::string& what, int& error) {
    if (count <= kDoubleRootStoreSize) return false;
    luwrite(kErrors, {"+++NUMBER OF VARIABLES IN " + what + " READ FROM FILE IS " +
                          format::integer(count, 5),
                      "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" +
                          format::integer(kDoubleRootStoreSize, 5) + "); I/O ABORTED+++"});
    error = -2;
    return true;
}

// A message line of the element table read: "+++DR ELEMENT  i READ FROM RESTART FILE <what>; I/O
// ABORTED+++", error -2.
bool refuseElement(int i, const std::string& what, int& error) {
    luwrite(kErrors, {"+++DR ELEMENT" + format::integer(i, 3) + " READ FROM RESTART FILE " + what,
                      "I/O ABORTED+++"});
    error = -2;
    return true;
}

// The values a file gives each element, before anything indexes with them: kind, layer, orders,
// poles and control points that the element could have been stored with, a length, the order by
// layer and kind the groups are built from, and coefficient runs that fit the stores. (The names
// are short so that each message line keeps its number.)
bool elementsRefused(int& error) {
    const QvDrRecord& s = QvDr;
    int polynomial = 0;
    int poles = 0;
    for (int i = 1; i <= s.count; ++i) {
        const DoubleRootElement& e = s.element[i];
        const std::string which = " OF DR ELEMENT" + format::integer(i, 3);
        if (ioindexrefused(e.kind, kDoubleRootKinds, "KIND" + which, error) ||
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
        if (e.ends[0] == e.ends[1]) return refuseElement(i, "HAS NO LENGTH;", error);
        if (i > 1) {
            const DoubleRootElement& before = s.element[i - 1];
            if (e.layer < before.layer || (e.layer == before.layer && e.kind < before.kind)) {
                return refuseElement(i, "IS OUT OF LAYER/KIND ORDER;", error);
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
bool groupsRefused(int layers, int& error) {
    const QvDrRecord& s = QvDr;
    for (int l = 1; l <= layers; ++l) {
        for (int k = 1; k <= kDoubleRootKinds; ++k) {
            const int count = s.groupCount[k][l];
            const std::string which =
                " KIND" + format::integer(k, 2) + " LAYER" + format::integer(l, 2);
            if (iocountrefused(count, s.count, "DR ELEMENTS" + which, error)) return true;
            if (count > 0 && ioindexrefused(s.groupFirst[k][l], s.count - count + 1,
                                            "FIRST DR ELEMENT" + which, error)) {
                return true;
            }
        }
    }
    return false;
}

template <class Field>
void perElement(int unit, int mode, int& error, Field field) {
    iotransferfield(
        QvDr.count, unit, mode, error, [&](int i) -> auto& { return field(QvDr.element[i]); });
}

// A run of a value of the elements of one kind in layers 1..layers.
template <class Field>
void perGroup(int kind, int firstLayer, int lastLayer, int unit, int mode, int& error,
              Field field) {
    for (int l = firstLayer; l <= lastLayer; ++l) {
        const int count = QvDr.groupCount[kind][l];
        const int first = QvDr.groupFirst[kind][l];
        if (first <= 0 || count <= 0) continue;
        iotransferfield(count, unit, mode, error,
                        [&](int j) -> float& { return field(QvDr.element[first + j - 1]); });
    }
}

}  // namespace

void drio(int mode, int unit, int& error) {
    QvDrRecord& s = QvDr;
    const int layers = aqnlayers();
    for (QvDrRecord::KindLayer* table : {&s.groupCount, &s.groupFirst}) {
        for (int l = 1; l <= layers; ++l) {
            iotransferfield(kDoubleRootKinds, unit, mode, error,
                            [&](int k) -> int& { return (*table)[k][l]; });
        }
    }
    int count = s.count;
    iotransfer4(&count, 1, unit, mode, error);
    if (iocountrefused(count, QvDrRecord::kMaxSlots, "DOUBLE-ROOT ELEMENTS", error, 4)) return;
    s.count = count;
    iotransfer4(&s.polynomialTotal, 1, unit, mode, error);
    if (variablesRefused(s.polynomialTotal, "CENTRAL POLYNOMIALS", error)) return;
    iotransfer4(&s.poleTotal, 1, unit, mode, error);
    if (variablesRefused(s.poleTotal, "EXPANSIONS ABOUT POLES", error)) return;
    for (int i = 1; i <= s.count; ++i) iotransferlabel(s.element[i].label, unit, mode, error);
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.ends[0]; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.ends[1]; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.controlPoints; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.polynomialOrder; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.poles; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.poleOrder; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.poleRadius; });
    iotransferfield(s.count, unit, mode, error,
                    [](int i) -> int& { return QvDr.polynomialStart[i]; });
    iotransferfield(s.count, unit, mode, error, [](int i) -> int& { return QvDr.poleStart[i]; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.kind; });
    perElement(
        unit, mode, error, [](DoubleRootElement & e) -> auto& { return e.layer; });
    if (mode == kIoRead && error == 0 && (elementsRefused(error) || groupsRefused(layers, error))) {
        return;
    }
    if (s.polynomialTotal > 0) iotransfer4(&s.polynomial[1], s.polynomialTotal, unit, mode, error);
    if (s.poleTotal > 0) iotransfer8(&s.pole[1], s.poleTotal, unit, mode, error);
    const int crack = static_cast<int>(DoubleRootKind::kCrack);
    perGroup(crack, 1, layers, unit, mode, error,
             [](DoubleRootElement& e) -> float& { return e.transmissivity; });
    perGroup(crack, 1, layers, unit, mode, error,
             [](DoubleRootElement& e) -> float& { return e.width; });
    perGroup(crack, 1, layers, unit, mode, error,
             [](DoubleRootElement& e) -> float& { return e.porosity; });
    const int canal = static_cast<int>(DoubleRootKind::kCanal);
    const int leaky = static_cast<int>(DoubleRootKind::kLeakyWall);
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
    for (int i = 1; i <= s.count; ++i) ++s.groupCount[s.element[i].kind][s.element[i].layer];
    drgroups();
}

}  // namespace zyfon
