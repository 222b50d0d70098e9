/*
 * Stores, empties, hands back and draws the varels held in the shared record QvQv. A polygon must
 * be stored with qvputpolygon first, because qvput accepts a point or constant element only on a
 * polygon number already counted there. Both run their checks before they write, then append to
 * lists kept per layer and boundary, or per separating boundary for leaky points. The send
 * functions walk the same lists to turn a running number into a place, and the drawing and layout
 * share one walk over them. Slots are numbered from 1, and the counts decide which slots are live,
 * so stale values may remain beyond them.
 */
#include "engine/elements/varel/varel_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/common/label_codes.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polygon_shape.h"

namespace zyfon {

namespace {

// The store's computed heads of every point back to 0 (the store keeps everything else).
void qvZeroComputedHeads() {
    // Runs over the full capacity instead of nel, because qvclear has already set nel to 0 when it
    // calls this. Both rows matter: qvheadpotential writes row 1 or 2 by side for a leaky point,
    // and the head and the potential for a storage point.
    for (std::int32_t i = 1; i <= QvQvRecord::kMaxPoints; ++i) {
        lfqvputcomphead(i, 1, 0.0);
        lfqvputcomphead(i, 2, 0.0);
    }
}

}  // namespace

// Copies the settings that must survive into locals, renews the whole record, then writes them
// back. A new setting that should outlive a reset needs both a copy before freshRecordFrom and a
// line after it; otherwise it takes the fresh record's value.
void qvreset() {
    qvinsideclear();
    const auto drawSwitches = QvQv.drawSwitches;
    const Logical drawStorage = QvQv.drawStorage;
    const double sbFactor = QvQv.qvsbfactor;
    const auto checkSelections = QvQv.checkSelections;
    const std::int32_t rowFirst = QvQv.qvrowfirst;
    const std::int32_t rowSecond = QvQv.qvrowsecond;
    const auto storageState = QvQv.storstate;
    freshRecordFrom(QvQv);
    QvQv.drawSwitches = drawSwitches;
    QvQv.drawStorage = drawStorage;
    QvQv.qvsbfactor = sbFactor;
    QvQv.checkSelections = checkSelections;
    QvQv.qvrowfirst = rowFirst;
    QvQv.qvrowsecond = rowSecond;
    QvQv.storstate = storageState;
    qvZeroComputedHeads();
    mnmodeledited();
}

// Empties field by field, so whatever is not named here stays as it was, unlike qvreset, which
// renews the record and puts back a chosen few.
void qvclear() {
    qvinsideclear();
    QvQvRecord& r = QvQv;
    r.lqvheadflag = kFalse;
    r.nel = 0;
    r.ngiven = 0;
    r.nunknown = 0;
    r.nstor = 0;
    for (auto* counts : {&r.nptrsc, &r.nptrs, &r.nptrr, &r.nptrmr}) {
        for (auto& layer : *counts) layer.fill(0);
    }
    r.storcount.fill(0);
    r.nptrl.fill(0);
    // The links are cleared while ncont still tells how many polygons there were; with ncont set
    // to 0 first, the loop would do nothing and old links would remain. The loop over nconst
    // further down depends on the same order.
    for (std::int32_t k = 1; k <= r.ncont; ++k) r.jqvadconstcont[static_cast<std::size_t>(k)] = 0;
    r.ncont = 0;
    r.label = QvQvRecord::blankLabels<QvQvRecord::kMaxPoints>();
    r.jqvcont = QvQvRecord::ones<QvQvRecord::kMaxPoints>();
    qvZeroComputedHeads();
    for (std::int32_t e = 1; e <= r.nconst; ++e) r.jqvcontc[static_cast<std::size_t>(e)] = 1;
    r.nconst = 0;
    r.qvinputstate = 0;
    r.nctrlpts = 0;
    r.qvpointstate = 0;
    mnmodeledited();
}

Logical qvgetsync() {
    return QvQv.lqvsync;
}

void qvsetsync(Logical flag) {
    QvQv.lqvsync = flag;
}

// Raises ncont before using it, so the first polygon gets number 1. There is no capacity test
// here: the caller must make sure of a free slot, as qvputpolygon does.
std::int32_t qvnewpolygon(std::int32_t layer, std::int32_t key) {
    const std::int32_t k = ++QvQv.ncont;
    lfqvputjqvcontlay(k, layer);
    lfqvputjqvbnptrcont(k, key);
    // The disk terms of the constant strength, |z - c|^2 / 4 and its gradient, are measured from
    // this centre.
    lfqvputcontcentre(k, bnaverage(key));
    lfqvputcontstrength(k, 0.0);
    QvQv.storconst[static_cast<std::size_t>(k)] = 0.0;
    return k;
}

// Clears what an earlier point may have left in the slot. It has to run before the values of the
// new point are stored, since it would wipe them.
void qvnewpoint(std::int32_t i) {
    lfqvputgiven(i, 0.0);
    lfqvputstrength(i, 0.0);
    for (std::int32_t row = 1; row <= 2; ++row) {
        lfqvputres(i, row, 0.0);
        lfqvputhead(i, row, 0.0);
    }
    lfqvputsephead(i, 0.0);
    lfqvputthickness(i, 0.0);
    lfqvputporosity(i, 0.0);
}

namespace {

using R = QvQvRecord;

bool qvInRange(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
    return value >= lowest && value <= highest;
}

// Sides of the keyed polygon of varel polygon k.
std::int32_t qvKeyedSides(std::int32_t k) {
    return bnnsides(qvgetjqvbnptrcont(k));
}

// Sides of all varel polygons together.
std::int32_t qvAllSides() {
    std::int32_t sides = 0;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) sides += qvKeyedSides(k);
    return sides;
}

PackedLabel qvPackCodes(const std::array<std::int32_t, 16>& codes) {
    const LabelText text = labelfromcodes(codes);
    PackedLabel packed{};
    for (std::size_t w = 0; w < packed.size(); ++w) {
        // Word w takes characters 4w to 4w + 3, so word 2 holds characters 8 to 11.
        packed[w] = matchpack4(text.view().substr(4 * w, 4));
    }
    return packed;
}

std::array<std::int32_t, 16> qvLabelCodes(const PackedLabel& packed) {
    LabelText text;
    matchlabeltext(text, packed);
    std::array<std::int32_t, 16> codes{};
    labeltocodes(text, codes);
    return codes;
}

// Appends `value` to the list of (layer, boundary) whose count is `count`, through the list's
// setter.
void qvAppend(R::PerSide<std::int32_t>& count,
              Logical (*put)(std::int32_t, std::int32_t, std::int32_t, std::int32_t),
              std::int32_t layer, std::int32_t boundary, std::int32_t value) {
    std::int32_t& n = count[static_cast<std::size_t>(boundary)][static_cast<std::size_t>(layer)];
    put(++n, layer, boundary, value);
}

// Constant elements have their own numbering and label table and leave nel alone. Nothing is
// checked here; qvput has tested the limits and ranges.
void qvPutConstant(VarelPut& in) {
    const std::int32_t c = ++QvQv.nconst;
    qvAppend(QvQv.nptrsc, lfqvputjqvptrsc, in.layer, in.boundary, c);
    lfqvputconstvalue(c, in.given);
    lfqvputjqvcontc(c, in.polygon);
    lfqvputjqvadconstcont(in.polygon, c);
    // The sides are added again for every element and point on the polygon, so three points on a
    // polygon of 10 sides count 30 control points. qvput compares this running sum with the limit.
    QvQv.nctrlpts += qvKeyedSides(in.polygon);
    lfqvputconstpos(c, in.position);
    QvQv.labelc[static_cast<std::size_t>(c)] = qvPackCodes(in.label);
}

// Stores the parts common to all kinds, then lets the kind choose the list and the values.
// Resistance, multi-resistance and leaky points also raise nunknown, which qvpotential tests
// before it sums anything.
void qvPutPoint(VarelPut& in) {
    const std::int32_t p = ++QvQv.nel;
    lfqvputjqvcont(p, in.polygon);
    QvQv.nctrlpts += qvKeyedSides(in.polygon);
    lfqvputjqvtype(p, in.kind);
    lfqvputptflag(p, in.extra);
    lfqvputpos(p, in.position);
    // Must stay ahead of the switch: it zeroes the strength, resistivity, head, thickness and
    // porosity that the cases then fill in.
    qvnewpoint(p);
    const bool useAquitard = in.useAquitard != 0;
    const ComplexF zs(in.position);
    switch (static_cast<VarelKind>(in.kind)) {
        case VarelKind::kGiven:
            ++QvQv.ngiven;
            qvAppend(QvQv.nptrs, lfqvputjqvptrs, in.layer, in.boundary, p);
            lfqvputgiven(p, in.given);
            break;
        case VarelKind::kResistance: {
            ++QvQv.nunknown;
            qvAppend(QvQv.nptrr, lfqvputjqvptrr, in.layer, in.boundary, p);
            lfqvputuseat(p, toLogical(useAquitard));
            double head = in.head;
            if (useAquitard) {
                // Levels count the tops of layers, so the top of layer 3 is level 3 and its bottom
                // is level 4.
                const std::int32_t level = in.layer + in.boundary - 1;
                // The aquitard's resistivity is written into the caller's record and so goes back
                // to it, whereas the fixed head on the next line stays in a local and leaves
                // in.head unchanged.
                in.resistivity = mnrresistancesp(in.layer, level, zs, 0.0f);
                head = mnfixedheadsp(in.layer, level, zs, 0.0f);
            }
            lfqvputres(p, 1, in.resistivity);
            lfqvputhead(p, 1, head);
            lfqvputthickness(p, in.thickness);
            somodelchanged();
            break;
        }
        case VarelKind::kMultiResistance:
            ++QvQv.nunknown;
            qvAppend(QvQv.nptrmr, lfqvputjqvptrmr, in.layer, in.boundary, p);
            lfqvputthickness(p, in.thickness);
            somodelchanged();
            break;
        // Leaky points are listed by separating boundary s alone, because the same point acts on
        // the layer above it and the layer below it.
        case VarelKind::kLeaky: {
            ++QvQv.nunknown;
            const std::int32_t s = in.separating;
            const std::int32_t n = ++QvQv.nptrl[static_cast<std::size_t>(s)];
            lfqvputjqvptrl(n, s, p);
            lfqvputuseat(p, toLogical(useAquitard));
            // Boundary s lies under layer s, which is level s + 1: for layer 3, s = 2 gives level
            // 3, its top, and s = 3 gives level 4, its bottom.
            if (useAquitard) in.resistivity = mnlresistancesp(in.layer, s + 1, zs, 0.0f);
            lfqvputres(p, 1, in.resistivity);
            // With s equal to the layer, the point sits at the bottom and needs a layer beneath
            // it; with s = layer - 1 the neighbour lies above and this step is not needed.
            if (s == in.layer && aqnlayers() < in.layer + 1) aqchecklayer(in.layer + 1);
            lfqvputporosity(p, in.porosity);
            somodelchanged();
            break;
        }
        case VarelKind::kStorage:
            break;
    }
    QvQv.label[static_cast<std::size_t>(p)] = qvPackCodes(in.label);
}

}  // namespace

namespace {

// The nodes of keyed polygon `key` and its longest side.
std::vector<Complex> qvKeyedNodes(std::int32_t key) {
    std::vector<Complex> nodes;
    for (std::int32_t j = 1; j <= bnnsides(key); ++j) nodes.push_back(bnnode(j, key));
    return nodes;
}

double qvLongestSide(std::int32_t key) {
    double longest = 0.0;
    for (std::int32_t j = 1; j <= bnnsides(key); ++j) {
        longest = std::max(longest, bnsidelength(j, key));
    }
    return longest;
}

}  // namespace

// Works on the keyed polygon alone, before any varel polygon exists, so a refusal leaves the
// record unchanged.
bool qvpolygonbounds(std::int32_t key) {
    if (polygonshape(qvKeyedNodes(key), QvQv.qvseriestol) == PolygonShape::kSimple) return true;
    int length = 0;
    std::string name;
    bngetkey(80, length, name, key);
    // The name is cut to the length that bngetkey returned.
    luwrite(kErrors, {"+++POLYGON WITH KEY " + name.substr(0, static_cast<std::size_t>(length)) +
                          " CROSSES ITSELF OR ENCLOSES NO AREA;",
                      "   THE ENTRY IS VOID+++"});
    return false;
}

// Scans all points but measures only those of polygon k; constant elements are not compared. With
// a tolerance of 0.001 and a longest side of 200, the distance must exceed 0.2. A distance equal
// to the limit is refused, so coincident points fail even at a tolerance of 0.
bool qvpointapart(std::int32_t k, Complex z) {
    const double near = QvQv.qvseriestol * qvLongestSide(qvgetjqvbnptrcont(k));
    for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
        if (qvgetjqvcont(i) != k || std::abs(qvgetpos(i) - z) > near) continue;
        luwrite(kErrors, {"+++VAREL POINT WITHIN THE NODE TOLERANCE OF ANOTHER POINT OF ITS",
                          "   POLYGON; LAST ENTRY VOID+++"});
        return false;
    }
    return true;
}

// The key is tested before anything looks up its sides. The geometry test comes after the silent
// limits, so its message appears only for a polygon that would otherwise fit. All refusals happen
// before qvnewpolygon raises ncont.
std::int32_t qvputpolygon(std::int32_t layer, std::int32_t key, std::int32_t boundary,
                          std::int32_t kind) {
    if (QvQv.ncont >= R::kMaxPolygons || !qvInRange(key, 1, bnnpolygons()) ||
        !qvInRange(layer, 1, R::kLayers)) {
        return 0;
    }
    const std::int32_t sides = bnnsides(key);
    if (sides > R::kMaxNodes || qvAllSides() + sides > R::kMaxSides) return 0;
    if (!qvpolygonbounds(key)) return 0;
    std::int32_t bound = boundary;
    if (kind == static_cast<std::int32_t>(VarelKind::kLeaky)) {
        // For layer 3, boundary 1 gives separating boundary 2 and boundary 2 gives 3. Layer 1 with
        // boundary 1 gives 0 and layer 6 with boundary 2 gives 6, and both are refused. The
        // influence functions reverse this with bound - layer + 2, so boundary 2 is the top (1) of
        // layer 3 and the bottom (2) of layer 2.
        bound = boundary == 1 ? layer - 1 : layer;
        if (!qvInRange(bound, 1, R::kBoundaries)) return 0;
    }
    const std::int32_t k = qvnewpolygon(layer, key);
    QvQv.jqvconttype[static_cast<std::size_t>(k)] = kind;
    QvQv.jqvcontbnd[static_cast<std::size_t>(k)] = bound;
    mnmodeledited();
    return k;
}

bool qvwithinbounds(const VarelPut& in) {
    BoundsCheck check;
    check.point(in.position);
    const bool typed = in.useAquitard == 0;
    // The absolute value lets a caller test a record whose kind is still negative: a constant
    // element, kind -1, is then checked as a given strength.
    switch (static_cast<VarelKind>(std::abs(in.kind))) {
        case VarelKind::kGiven:
            check.value(kStrengthBound, in.given);
            break;
        case VarelKind::kResistance:
            if (typed) {
                check.value(kResistanceBound, in.resistivity).value(kHeadBound, in.head);
            }
            check.value(kThicknessBound, in.thickness);
            break;
        case VarelKind::kMultiResistance:
            check.value(kThicknessBound, in.thickness);
            break;
        case VarelKind::kLeaky:
            if (typed) check.value(kResistanceBound, in.resistivity);
            check.value(kPorosityBound, in.porosity);
            break;
        case VarelKind::kStorage:
            break;
    }
    return check.passed();
}

// The tests run from value bounds to ranges to capacity to distance, and the record is changed
// only after the last one passes. The sign of in.kind is already altered when a later test
// refuses.
bool qvput(VarelPut& in) {
    // Has to be read before the next line makes the kind positive, since a constant element would
    // then look like a given point.
    const bool constant = in.kind == kVarelConstantKind;
    if (in.kind < 0) in.kind = -in.kind;
    if (!qvwithinbounds(in)) return false;
    // The polygon test stands first because the last condition looks up that polygon's sides; the
    // chain stops at the first failure, so no lookup happens for a number out of range.
    if (!qvInRange(in.polygon, 1, QvQv.ncont) || !qvInRange(in.layer, 1, R::kLayers) ||
        !qvInRange(in.boundary, 1, 2) ||
        QvQv.nctrlpts + qvKeyedSides(in.polygon) > R::kMaxControlPoints) {
        return false;
    }
    if (constant) {
        if (QvQv.nconst >= R::kMaxConstants) return false;
        qvPutConstant(in);
        mnmodeledited();
        return true;
    }
    if (QvQv.nel >= R::kMaxPoints) return false;
    if (in.kind == static_cast<std::int32_t>(VarelKind::kLeaky) &&
        !qvInRange(in.separating, 1, R::kBoundaries)) {
        return false;
    }
    // Left until last because it scans the points and writes its own message.
    if (!qvpointapart(in.polygon, in.position)) return false;
    qvPutPoint(in);
    mnmodeledited();
    return true;
}

namespace {

// Finds element n of a per-(layer, boundary) list by walking layers 1..6 and boundaries 1, 2;
// out.layer, out.top and out.n become its place. False when n is beyond the lists.
bool qvFind(const R::PerSide<std::int32_t>& count, VarelSent& out, std::int32_t n) {
    if (n < 1) return false;
    for (std::int32_t layer = 1; layer <= R::kLayers; ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) {
            const std::int32_t here =
                count[static_cast<std::size_t>(b)][static_cast<std::size_t>(layer)];
            if (here >= n) {
                out.layer = layer;
                out.top = b == 1 ? 1 : 0;
                out.n = n;
                return true;
            }
            n -= here;
        }
    }
    return false;
}

// Covers the same lists as qvFind, so every n from 1 to this sum is found.
std::int32_t qvSum(const R::PerSide<std::int32_t>& count) {
    std::int32_t total = 0;
    for (std::size_t b = 1; b <= 2; ++b) {
        for (std::size_t layer = 1; layer <= R::kLayers; ++layer) total += count[b][layer];
    }
    return total;
}

// What every send gives of point p.
void qvSendPoint(std::int32_t p, VarelSent& out) {
    out.position = qvgetpos(p);
    out.extra = lfqvptflag(p);
    out.key = qvgetjqvbnptrcont(qvgetjqvcont(p));
    out.label = qvLabelCodes(QvQv.label[static_cast<std::size_t>(p)]);
    out.labelLength = 16;
}

// Needs layer, top and n as qvFind has just set them. A top flag of 1 selects boundary index 1,
// and any other value selects index 2.
std::int32_t qvPointAt(const R::SlotTable<R::kMaxPoints>& list, const VarelSent& out) {
    const std::size_t b = out.top == 1 ? 1 : 2;
    return list[b][static_cast<std::size_t>(out.layer)][static_cast<std::size_t>(out.n)];
}

}  // namespace

std::int32_t qvcountres() {
    return qvSum(QvQv.nptrr);
}
std::int32_t qvcountgiven() {
    return qvSum(QvQv.nptrs);
}
std::int32_t qvcountconst() {
    return qvSum(QvQv.nptrsc);
}
std::int32_t qvcountmres() {
    return qvSum(QvQv.nptrmr);
}
// These counts have a single index, the separating boundary, so qvSum does not apply.
std::int32_t qvcountleaky() {
    std::int32_t total = 0;
    for (std::size_t s = 1; s <= R::kBoundaries; ++s) total += QvQv.nptrl[s];
    return total;
}

// On success out.n changes from the running number to the slot in its list, so a caller looping
// over the points must set n again before each call.
bool qvsendres(VarelSent& out) {
    if (!qvFind(QvQv.nptrr, out, out.n)) return false;
    const std::int32_t p = qvPointAt(QvQv.jqvptrr, out);
    qvSendPoint(p, out);
    out.useAquitard = isTrue(lfqvuseat(p)) ? 1 : 0;
    out.resistivity = qvgetres(p, 1);
    out.head = qvgethead(p, 1);
    out.thickness = qvgetthickness(p);
    return true;
}

// Only the thickness is added to the common part; the resistivity and head fields keep whatever
// the caller had in them.
bool qvsendmres(VarelSent& out) {
    if (!qvFind(QvQv.nptrmr, out, out.n)) return false;
    const std::int32_t p = qvPointAt(QvQv.jqvptrmr, out);
    qvSendPoint(p, out);
    out.thickness = qvgetthickness(p);
    return true;
}

// The walk of qvFind, done over the separating boundaries with a local copy of n, so out stays
// untouched when the number is too high.
bool qvsendleaky(VarelSent& out) {
    std::int32_t n = out.n;
    if (n < 1) return false;
    for (std::int32_t s = 1; s <= R::kBoundaries; ++s) {
        const std::int32_t here = QvQv.nptrl[static_cast<std::size_t>(s)];
        if (here >= n) {
            out.layer = s;
            out.top = s;
            out.n = n;
            const std::int32_t p = qvgetjqvptrl(n, s);
            qvSendPoint(p, out);
            out.useAquitard = isTrue(lfqvuseat(p)) ? 1 : 0;
            out.resistivity = qvgetres(p, 1);
            out.porosity = qvgetporosity(p);
            return true;
        }
        n -= here;
    }
    return false;
}

// Numbers run on from the points to the constant elements: with 5 given points, n = 7 asks for
// constant element 2. An n below 1 takes the first branch, where qvFind refuses it.
bool qvsendgiven(VarelSent& out) {
    const std::int32_t points = qvcountgiven();
    if (out.n <= points) {
        if (!qvFind(QvQv.nptrs, out, out.n)) return false;
        const std::int32_t p = qvPointAt(QvQv.jqvptrs, out);
        qvSendPoint(p, out);
        out.value = qvgetgiven(p);
        return true;
    }
    if (!qvFind(QvQv.nptrsc, out, out.n - points)) return false;
    const std::size_t b = out.top == 1 ? 1 : 2;
    const std::int32_t c =
        QvQv.jqvptrsc[b][static_cast<std::size_t>(out.layer)][static_cast<std::size_t>(out.n)];
    // A constant element has its own tables for position, value and label, and out.extra is not
    // set for it.
    out.position = qvgetconstpos(c);
    out.value = qvgetconstvalue(c);
    out.key = qvgetjqvbnptrcont(qvgetjqvcontc(c));
    out.label = qvLabelCodes(QvQv.labelc[static_cast<std::size_t>(c)]);
    out.labelLength = 16;
    return true;
}

namespace {

// Calls polygon(varel polygon) before each run of entries of one varel polygon and point(point,
// kind) for each point, in the order of the drawing.
template <class Polygon, class Point>
void qvForDrawn(std::int32_t layer, Polygon polygon, Point point) {
    const R& r = QvQv;
    if (layer < 1 || layer > R::kLayers) return;
    const auto l = static_cast<std::size_t>(layer);
    auto walk = [&](const auto& list, std::int32_t count, std::int32_t kind, auto polygonOf) {
        std::int32_t previous = 0;
        for (std::int32_t n = 1; n <= count; ++n) {
            const std::int32_t entry = list[static_cast<std::size_t>(n)];
            const std::int32_t k = polygonOf(entry);
            // A polygon is announced when it differs from the one before it, so entries on
            // polygons 4, 4, 7, 4 announce 4, 7 and 4 again.
            if (n == 1 || k != previous) polygon(k);
            previous = k;
            // Kind 0 marks the constant elements, whose entries are element numbers and not point
            // numbers; passing them to point would look up the wrong position.
            if (kind != 0) point(entry, kind);
        }
    };
    const auto pointPolygon = [](std::int32_t i) { return qvgetjqvcont(i); };
    for (std::size_t b = 1; b <= 2; ++b) {
        // Constant elements share switches 0 and 1 with the given points.
        if (isTrue(r.drawSwitches[b - 1])) {
            walk(r.jqvptrsc[b][l], r.nptrsc[b][l], 0,
                 [](std::int32_t c) { return qvgetjqvcontc(c); });
        }
    }
    // Holds references, so the large slot tables are not copied.
    struct Group {
        const R::SlotTable<R::kMaxPoints>& lists;
        const R::PerSide<std::int32_t>& counts;
        VarelKind kind;
    };
    const Group groups[] = {{r.jqvptrs, r.nptrs, VarelKind::kGiven},
                            {r.jqvptrr, r.nptrr, VarelKind::kResistance},
                            {r.jqvptrmr, r.nptrmr, VarelKind::kMultiResistance}};
    for (const Group& g : groups) {
        // Each kind owns two neighbouring switches, top then bottom: resistance, kind 2, starts at
        // 2 and uses 2 and 3.
        const auto first = static_cast<std::size_t>(2 * (static_cast<std::int32_t>(g.kind) - 1));
        for (std::size_t b = 1; b <= 2; ++b) {
            if (!isTrue(r.drawSwitches[first + b - 1])) continue;
            walk(g.lists[b][l], g.counts[b][l], static_cast<std::int32_t>(g.kind), pointPolygon);
        }
    }
    for (std::int32_t b = 1; b <= 2; ++b) {
        // Layer 3 gives boundaries 2 and 3, the one above and the one below. Layer 1 gives 0 for
        // the one above and layer 6 gives 6 for the one below, and both are skipped. Their
        // switches are 6 and 7.
        const std::int32_t s = layer + b - 2;
        if (s < 1 || s > R::kBoundaries ||
            !isTrue(r.drawSwitches[static_cast<std::size_t>(5 + b)])) {
            continue;
        }
        walk(r.jqvptrl[static_cast<std::size_t>(s)], r.nptrl[static_cast<std::size_t>(s)],
             static_cast<std::int32_t>(VarelKind::kLeaky), pointPolygon);
    }
    if (isTrue(r.drawStorage)) {
        walk(r.storpoints[l], r.storcount[l], static_cast<std::int32_t>(VarelKind::kStorage),
             pointPolygon);
    }
}

}  // namespace

// The marker type is set once before the walk, and the point callback ignores the kind, so points
// of all kinds get the same marker.
void qvdraw(std::int32_t layer) {
    dwmarkertype(3);
    qvForDrawn(
        layer, [](std::int32_t k) { bndrawpoly(qvgetjqvbnptrcont(k), dwplot); },
        [](std::int32_t i, std::int32_t) { dwplot(ComplexF(qvgetpos(i)), -1); });
}

std::vector<std::string> qvlayoutlines(std::int32_t layer) {
    static constexpr std::array<std::string_view, 5> kQvKindLines = {
        "\"varel point\" \"given\" 1", "\"varel point\" \"resistance\" 1",
        "\"varel point\" \"multi-resistance\" 1", "\"varel point\" \"leaky\" 1",
        "\"varel point\" \"storage\" 1"};
    std::vector<std::string> lines;
    qvForDrawn(
        layer,
        [&](std::int32_t k) {
            bnlayoutrecord(qvgetjqvbnptrcont(k),
                           [&](std::string_view line) { lines.emplace_back(line); });
        },
        [&](std::int32_t i, std::int32_t kind) {
            // Kinds start at 1 and the table at 0. Kind 0 does not get here, because the walk
            // sends no points for it.
            lines.emplace_back(kQvKindLines[static_cast<std::size_t>(kind - 1)]);
            const Complex z = qvgetpos(i);
            // Both coordinates go on one line, x first, directly after the kind line they belong
            // to.
            lines.push_back(format::exponent(z.real(), 23, 15, {'D', 1}) +
                            format::exponent(z.imag(), 23, 15, {'D', 1}));
        });
    return lines;
}

// Builds the complete list before writing, so the unit receives the same lines that qvlayoutlines
// returns.
void qvlayout(std::int32_t layer, std::int32_t unit) {
    for (const std::string& line : qvlayoutlines(layer)) unitio::writeLine(unit, line);
}

}  // namespace zyfon
