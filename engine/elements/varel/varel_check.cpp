/*
 * Runs the interactive check menu for varels and writes the control report that compares imposed
 * with computed conditions. qvcheck takes the layer from the model and starts the menu, whose
 * commands share the state in qvCheck. RANG chooses a kind and a span of entries; the listing
 * commands look up the list anew for the current layer and side, so a change of either must refit
 * the range. CONT copies the range into QvQv.checkSelections and calls qvcheckcontrol, which with
 * mode 0 reports all points instead. EXAM leaves its choice in QvExam for qvexampotential. List
 * positions, point numbers, varel polygon numbers and stored polygon numbers are different 1-based
 * numberings, and much of the code converts between them.
 */
#include "engine/elements/varel/varel_check.h"
#include "engine/elements/common/element_menu.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/command/workspace.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_influence.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/varel/varel_sides.h"
#include "engine/elements/varel/varel_strip.h"
#include "engine/elements/varel/varel_summary.h"
#include "engine/elements/varel/varel_unknowns.h"
#include "engine/elements/well/well_influence.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_faces.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

// Set by EXAM and qvcheckreset and read by qvexampotential, so a choice made in the menu outlives
// it.
QvExamRecord QvExam;

namespace {

// These numbers follow the order of the keywords in RANG's key string, and less one they index the
// rows of kQvHeadings. All three must be changed together.
constexpr int kQvGiveKind = 1;
constexpr int kQvResiKind = 2;
constexpr int kQvMresKind = 3;
constexpr int kQvLeakKind = 4;
constexpr int kQvConsKind = 5;
constexpr int kQvStorKind = 6;

// The menu's state for the whole run.
struct QvCheckState {
    // Only the layer is taken over from the model on entry to the menu; the range, the running
    // total and the evaluation point survive leaving and re-entering it until qvcheckreset.
    std::int32_t layer = 1;
    CheckRange range{.kind = kQvGiveKind, .first = 1, .last = 1, .set = false, .notice = {}};
    int previousPolygon = 0;  // the last keyed polygon POLY listed
    double cumulative = 0.0;  // PLEA's running total
    Complex evaluation;       // CAPG's point, kept between commands
};
QvCheckState qvCheck;

int qvCheckSide() {
    return isTrue(QvQv.lqvtop) ? 1 : 2;
}

int qvCheckBoundary() {
    const int layer = qvCheck.layer;
    // Boundary s separates layers s and s + 1. Looking up from layer 3 gives boundary 2, looking
    // down gives 3. The outermost layers have no neighbour on one side and fall back to the
    // boundary they do have: layer 1 looking up gives 1, the deepest layer looking down gives its
    // number less 1. With a single layer the result is 0, which qvListOf answers with an empty
    // list.
    if (isTrue(QvQv.lqvleakyup)) return layer > 1 ? layer - 1 : layer;
    return layer < aqmaxlayers() ? layer : layer - 1;
}

// The list of a kind for a layer and side (leaky: separating boundary): its count and entry i.
struct QvCheckList {
    // For leaky lists side holds the boundary number, not 1 or 2. The count is a snapshot taken by
    // qvListOf, and at() does not check i against it, so callers keep to 1 .. count.
    int kind = kQvGiveKind;
    int layer = 1;
    int side = 1;
    int count = 0;

    int at(int i) const {
        switch (kind) {
            case kQvGiveKind:
                return qvgetjqvptrs(i, layer, side);
            case kQvResiKind:
                return qvgetjqvptrr(i, layer, side);
            case kQvMresKind:
                return qvgetjqvptrmr(i, layer, side);
            case kQvLeakKind:
                return qvgetjqvptrl(i, side);
            case kQvConsKind:
                return qvgetjqvptrsc(i, layer, side);
            default:
                return QvQv
                    .storpoints[static_cast<std::size_t>(layer)][static_cast<std::size_t>(i)];
        }
    }
    // The storage entry of entry i of a storage list.
    int entry(int i) const {
        // Meaningful for storage lists only. The result indexes the storage tables such as
        // storyield and storrate, which are not ordered by point number.
        return QvQv.storentries[static_cast<std::size_t>(layer)][static_cast<std::size_t>(i)];
    }
};

QvCheckList qvListOf(int kind, int layer, int side) {
    // An impossible layer or boundary yields a list with count 0. Loops over it then do nothing,
    // and the per-layer tables are never indexed outside their bounds.
    if (layer < 1 || layer > QvQvRecord::kLayers) return {kind, layer, side, 0};
    switch (kind) {
        case kQvGiveKind:
            return {kind, layer, side, qvgetnptrs(layer, side)};
        case kQvResiKind:
            return {kind, layer, side, qvgetnptrr(layer, side)};
        case kQvMresKind:
            return {kind, layer, side, qvgetnptrmr(layer, side)};
        case kQvLeakKind:
            if (side < 1 || side > QvQvRecord::kBoundaries) return {kind, layer, side, 0};
            return {kind, layer, side, qvgetnptrl(side)};
        case kQvConsKind:
            return {kind, layer, side, qvgetnptrsc(layer, side)};
        default:
            // Storage belongs to a whole layer, so the side is fixed at 1 whatever the caller
            // passed.
            return {kind, layer, 1, QvQv.storcount[static_cast<std::size_t>(layer)]};
    }
}

// The list of a kind at the menu's layer and side.
QvCheckList qvMenuList(int kind) {
    // Leaky elements are filed by boundary, the other kinds by layer and side, so LKUP governs the
    // first and TOP or BOTT the rest.
    return qvListOf(kind, qvCheck.layer, kind == kQvLeakKind ? qvCheckBoundary() : qvCheckSide());
}

// Calls entry(i, n) for the entries of the range that the list still holds.
template <class Entry>
void qvForRange(Entry&& entry) {
    // The list is fetched at each call because a layer or side command may have changed it since
    // RANG. The callback gets the list position i, which is shown to the user, and the stored
    // number n. For constant elements n is an element number, for the other kinds a point number.
    const QvCheckList list = qvMenuList(qvCheck.range.kind);
    const int end = qvCheck.range.listEnd(list.count);
    for (int i = qvCheck.range.first; i <= end; ++i) entry(i, list.at(i), list);
}

// A word that names nothing stored: the line counts as one with missing parameters.
MenuStep qvRefuse() {
    Match.LMISSING = kTrue;
    Match.LERROR = kTrue;
    return MenuStep::Stay;
}

std::string qvLabel(int point) {
    PackedLabel packed{};
    for (int w = 1; w <= 4; ++w) packed[static_cast<std::size_t>(w - 1)] = qvgetlabelword(w, point);
    LabelText text;
    matchlabeltext(text, packed);
    return std::string(text.view());
}

std::string qvLabelc(int element) {
    // Constant elements have labels of their own, addressed by element number; a point number
    // would fetch an unrelated label.
    PackedLabel packed{};
    for (int w = 1; w <= 4; ++w) {
        packed[static_cast<std::size_t>(w - 1)] = qvgetlabelcword(w, element);
    }
    LabelText text;
    matchlabeltext(text, packed);
    return std::string(text.view());
}

float qvSingle(double value) {
    // Reports are written in single precision, and the discharge commands also add up in it, so
    // printed totals carry single-precision rounding.
    return static_cast<float>(value);
}

void qvHeading() {
    static constexpr std::array<std::array<std::string_view, 2>, 6> kQvHeadings{{
        {"GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER ",
         "GIVEN VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER "},
        {"RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER ",
         "RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER "},
        {"MULTI-RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF "
         "LAYER ",
         "MULTI-RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF "
         "LAYER "},
        {"LEAKY ELEMENT ON THE UPPER BOUNDARY OF LAYER ",
         "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER "},
        {"CONSTANT GIVEN ELEMENTS ON THE UPPER BOUNDARY OF "
         "LAYER ",
         "CONSTANT GIVEN ELEMENTS ON THE LOWER BOUNDARY OF "
         "LAYER "},
        {"STORAGE ELEMENTS IN LAYER ", "STORAGE ELEMENTS IN LAYER "},
    }};
    const int kind = qvCheck.range.kind;
    // For leaky elements the word upper or lower follows LKUP, since TOP and BOTT do not select
    // their list. Storage has the same text in both columns.
    const bool upper = kind == kQvLeakKind ? isTrue(QvQv.lqvleakyup) : qvCheckSide() == 1;
    luwrite(kOutput, {std::string(kQvHeadings[static_cast<std::size_t>(kind - 1)][upper ? 0 : 1]) +
                      fieldI(qvCheck.layer, 4)});
}

// The discharge of a unit strength over varel polygon p: its area.
double qvContArea(int p) {
    // The sign of the area depends on the direction in which the nodes run; the discharge must
    // not, hence the absolute value.
    return std::abs(bnsignedarea(qvgetjqvbnptrcont(p)));
}

// The discharge of a unit strength of point n: the integral of |z - z_n| / P over its polygon
// (P the perimeter).
double qvPointFactor(int n) {
    // Two steps lead from a point to its geometry: the point's varel polygon, then the stored
    // polygon that holds the nodes. Dividing by the perimeter gives the cone the same scaling as
    // the unit strength.
    const int b = qvgetjqvbnptrcont(qvgetjqvcont(n));
    return qvconeintegral(qvgetpos(n), bnnsides(b), [b](std::int32_t s) { return bnnode(s, b); }) /
           bnperimeter(b);
}

// The discharge of a point: a single point's polygon constant over the polygon, else its
// strength times its discharge factor.
float qvPointDischarge(int n) {
    const int p = qvgetjqvcont(n);
    // A single point has its strength in the polygon's constant, spread evenly over the area:
    // 0.002 over an area of 5000 gives a discharge of 10. Its own point strength is not read.
    if (isTrue(lfqvsingle(n))) return qvSingle(qvgetcontstrength(p) * qvContArea(p));
    return qvSingle(qvgetstrength(n) * qvPointFactor(n));
}

MenuStep qvDischargeCommand() {
    if (!qvCheck.range.listable()) return MenuStep::Stay;
    qvHeading();
    float sum = 0.0f;
    qvForRange([&](int i, int n, const QvCheckList&) {
        // Here n is a constant element, so its polygon comes from qvgetjqvcontc; the point tables
        // would answer for some other point.
        if (qvCheck.range.kind == kQvConsKind) {
            const auto value = qvSingle(qvgetconstvalue(n));
            const float q = qvSingle(value * qvContArea(qvgetjqvcontc(n)));
            sum += q;
            luwrite(kOutput, {"NR,STR,Q,QSUM " + fieldI(i, 4) + " " + fieldE(value) + fieldE(q) +
                              fieldE(sum) + " " + qvLabelc(n)});
            return;
        }
        // For a polygon with several points these figures hold the points' own parts, not the
        // polygon's constant strength. CDIS adds that one to the total of a polygon.
        const float q = qvPointDischarge(n);
        sum += q;
        luwrite(kOutput,
                {"NR,Q,QSUM " + fieldI(i, 4) + " " + fieldE(q) + fieldE(sum) + " " + qvLabel(n)});
    });
    return MenuStep::Stay;
}

MenuStep qvStrengthCommand() {
    // Constant elements have no points to list; the discharge listing already shows their strength
    // beside the discharge.
    if (qvCheck.range.kind == kQvConsKind) return qvDischargeCommand();
    if (!qvCheck.range.listable()) return MenuStep::Stay;
    qvHeading();
    qvForRange([](int i, int n, const QvCheckList&) {
        // As in qvPointDischarge, a single point's strength stands in its polygon's constant.
        const double s =
            isTrue(lfqvsingle(n)) ? qvgetcontstrength(qvgetjqvcont(n)) : qvgetstrength(n);
        luwrite(kOutput, {"PT NR    " + fieldI(i, 4) + " X,Y " + fieldXY(ComplexF(qvgetpos(n))),
                          "STRENGTH " + fieldE(qvSingle(s)) + qvLabel(n)});
    });
    return MenuStep::Stay;
}

MenuStep qvBasisCommand() {
    if (!qvCheck.range.listable()) return MenuStep::Stay;
    // The entries of this kind are element numbers, and using them as point numbers would print
    // positions of unrelated points.
    if (qvCheck.range.kind == kQvConsKind) {
        luwrite(kErrors, {"+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++"});
        return MenuStep::Stay;
    }
    qvHeading();
    qvForRange([](int i, int n, const QvCheckList&) {
        luwrite(kOutput, {"NR " + fieldI(i, 4) + " X,Y " + fieldXY(ComplexF(qvgetpos(n))) + " " +
                          qvLabel(n)});
    });
    return MenuStep::Stay;
}

MenuStep qvBoundaryValuesCommand() {
    if (!qvCheck.range.listable()) return MenuStep::Stay;
    if (qvCheck.range.kind == kQvConsKind) return qvDischargeCommand();
    qvHeading();
    const QvCheckList list = qvMenuList(qvCheck.range.kind);
    const int end = qvCheck.range.listEnd(list.count);
    for (int i = qvCheck.range.first; i <= end; ++i) {
        const int n = list.at(i);
        // In a polygon under parameter estimation the resistance or storage values are what is
        // being sought, so a notice takes the place of stored values.
        const bool estimated = isTrue(lfqvpepoly(qvgetjqvcont(n)));
        switch (qvCheck.range.kind) {
            case kQvGiveKind:
                luwrite(kOutput, {"NR,STRENGTH/UNIT AREA " + fieldI(i, 4) +
                                  fieldE(qvSingle(qvgetgiven(n))) + " " + qvLabel(n)});
                break;
            case kQvResiKind:
                if (estimated) {
                    luwrite(kOutput, {"POINT USED FOR PARAMETER OPTIMIZATION"});
                    break;
                }
                luwrite(
                    kOutput,
                    {"NR,RESIST,HEAD,THICK " + fieldI(i, 4) + fieldE(qvSingle(qvgetres(n, 1))) +
                         fieldE(qvSingle(qvgethead(n, 1))) + fieldE(qvSingle(qvgetthickness(n))),
                     blanks(21) + blanks(4) + qvLabel(n)});
                break;
            case kQvMresKind:
                luwrite(
                    kOutput,
                    {"NR,RESIST1,RESIST2     " + fieldI(i, 4) + fieldE(qvSingle(qvgetres(n, 1))) +
                         fieldE(qvSingle(qvgetres(n, 2))) + " " + qvLabel(n),
                     "   HEAD1  ,HEAD2       " + blanks(4) + fieldE(qvSingle(qvgethead(n, 1))) +
                         fieldE(qvSingle(qvgethead(n, 2))),
                     "   SEP.HEAD,THICKNESS  " + blanks(4) + fieldE(qvSingle(qvgetsephead(n))) +
                         fieldE(qvSingle(qvgetthickness(n)))});
                break;
            case kQvLeakKind:
                if (estimated) {
                    luwrite(kOutput, {"POINT USED FOR PARAMETER OPTIMIZATION"});
                    return MenuStep::Stay;
                }
                luwrite(kOutput, {"NR,RESISTIVITY,POROSITY " + fieldI(i, 4) +
                                  fieldE(qvSingle(qvgetres(n, 1))) +
                                  fieldE(qvSingle(qvgetporosity(n))) + " " + qvLabel(n)});
                break;
            default: {
                if (estimated) {
                    luwrite(kOutput, {"POINT USED FOR PARAMETER OPTIMIZATION"});
                    return MenuStep::Stay;
                }
                // Storage values are found by storage entry and time level. Level is the step plus
                // 1 because the tables count from 1 and step 0 is the initial state: step 4 is
                // read at level 5.
                const int g = list.entry(i);
                const int step = tmgetstep();
                const auto level = static_cast<std::size_t>(step + 1);
                const auto e = static_cast<std::size_t>(g);
                luwrite(kOutput,
                        {"NR,TIMESTEP,SPECIFIC YIELD,GIVEN EXTR. RATE ",
                         fieldI(i, 4) + fieldI(step, 4) + fieldD(QvQv.storyield[e][level]) +
                             fieldD(QvQv.storrate[e][level]) + " " + qvLabel(n)});
                break;
            }
        }
    }
    return MenuStep::Stay;
}

// The varel polygon of entry n of the range: the point's or the constant element's.
int qvPolygonOfEntry(int n) {
    return qvCheck.range.kind == kQvConsKind ? qvgetjqvcontc(n) : qvgetjqvcont(n);
}

void qvOnlyPolygons() {
    luwrite(kErrors,
            {"+++THERE ARE ONLY " + fieldI(qvgetncont(), 4) + " POLYGONS, PLEASE RE-ENTER+++"});
}

MenuStep qvPolygonListCommand() {
    if (!qvCheck.range.listable()) return MenuStep::Stay;
    const QvCheckList list = qvMenuList(qvCheck.range.kind);
    const int end = qvCheck.range.listEnd(list.count);
    for (int i = qvCheck.range.first; i <= end; ++i) {
        const int p = qvPolygonOfEntry(list.at(i));
        // The polygon number is checked before it is used as an index, and the listing ends at the
        // first bad one.
        if (p < 1 || p > qvgetncont()) {
            qvOnlyPolygons();
            return MenuStep::Stay;
        }
        // p is the varel polygon number shown to the user, b the stored polygon that owns nodes
        // and labels. Strength and estimation flag go with p, sides and nodes with b.
        const int b = qvgetjqvbnptrcont(p);
        // Consecutive points of one polygon would otherwise repeat the whole node list; comparing
        // with the last one listed prints it once per run.
        if (b == qvCheck.previousPolygon) continue;
        qvCheck.previousPolygon = b;
        const bool estimated = isTrue(lfqvpepoly(p));
        const int sides = bnnsides(b);
        luwrite(kOutput,
                {(estimated ? "POLYGON NR " : "POLYGON NUMBER ") + fieldI(p, 5) +
                 (estimated ? "; (PAR.EST.) NR SIDES " : "; NUMBER OF SIDES ") + fieldI(sides, 5) +
                 " STRENGTH " + fieldE(qvSingle(qvgetcontstrength(p)))});
        for (int j = 1; j <= sides; ++j) {
            const ComplexF node = bnnodesp(j, b);
            const PolygonLabel label = bnnodelabel(j, b);
            luwrite(kOutput,
                    {"NODE NR " + fieldI(j, 5) + " X " + fieldE(node.real()) + " Y " +
                     fieldE(node.imag()) + "  " + std::string(label.data(), label.size())});
        }
    }
    return MenuStep::Stay;
}

// Calls point(n, p) for the varel point n of each entry of the range and its polygon p while it
// returns true; a polygon beyond the stored ones ends the walk with its message.
template <class Point>
void qvForRangePoints(Point&& point) {
    // Works for kinds whose entries are points. Callers have to turn constant elements away first,
    // because qvgetjqvcont expects a point number.
    const QvCheckList list = qvMenuList(qvCheck.range.kind);
    const int end = qvCheck.range.listEnd(list.count);
    for (int i = qvCheck.range.first; i <= end; ++i) {
        const int n = list.at(i);
        const int p = qvgetjqvcont(n);
        if (p < 1 || p > qvgetncont()) {
            qvOnlyPolygons();
            return;
        }
        // A false result stops the walk silently, which leaves the caller to report the reason, as
        // DENS does through its refused flag.
        if (!point(n, p)) return;
    }
}

// CAPG [X, Y]: the cone particular solution r^3 / (9P) of the range's points at the evaluation
// point (kept between commands). It reads the range as it stands, set or not; constant elements
// have no cone.
MenuStep qvConeCommand() {
    // The point is taken before the kind is tested, so coordinates given with a refused command
    // still serve the next one.
    matchsetdpoint(qvCheck.evaluation, 2);
    if (qvCheck.range.kind == kQvConsKind) {
        luwrite(kErrors, {"+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++"});
        return MenuStep::Stay;
    }
    qvForRangePoints([](int n, int p) {
        // The polygon is passed along because its perimeter P scales the cone.
        const double g = qvconepotential(qvCheck.evaluation, qvgetpos(n), p);
        luwrite(kOutput, {"COLL.PT.NR: " + fieldI(n, 6) + " X,Y: " +
                              fieldD(qvCheck.evaluation.real()) + fieldD(qvCheck.evaluation.imag()),
                          "G: " + fieldE(qvSingle(g))});
        return true;
    });
    return MenuStep::Stay;
}

// Control point (position m, side j) of varel polygon k exists in the tables of the last set-up
// and, in the approximate mode, in its blocks, laid out for the terms per side and far terms set
// now (changed settings without a new set-up would read other control points' slices).
bool qvControlPointStored(int m, int j, int k) {
    // The bounds come first: qvcontindex below is called only for a position, side and polygon
    // that exist.
    if (k < 1 || k > qvgetncont() || m < 1 || m > qvgetnctrl(k) || j < 1 || j > qvgetnsides(k)) {
        return false;
    }
    // The exact mode does not read the blocks, so the bounds are enough there.
    if (!isTrue(QvQv.lqvapprox)) return true;
    const std::int32_t nt = QvQv.qvapterms;
    const std::int32_t nf = QvQv.qvfterms;
    const std::int32_t points = QvQv.iqvpointerendcont[static_cast<std::size_t>(qvgetncont())];
    const std::array<std::int32_t, 3> laidOut{(nt + 1) * points, nt * points, nf * points};
    const auto c = static_cast<std::size_t>(qvcontindex(m, j, k));
    // Equal lengths prove that the blocks were laid out for the present term counts. The sizes are
    // tested as well because the lengths stay recorded when the allocation failed and left the
    // vectors empty. Control point c ends at (nt + 1) * c in the A block: with nt = 10 and c = 3
    // the slice is 23 to 33, so the vector needs at least 34 entries including the unused one.
    return QvQv.qvworklengths == laidOut &&
           static_cast<std::size_t>(nt + 1) * c < qvPointBlocks.a.size() &&
           static_cast<std::size_t>(nt) * c < qvPointBlocks.b.size() &&
           static_cast<std::size_t>(nf) * c < qvPointBlocks.far.size();
}

std::string qvFieldDPair(Complex z) {
    return fieldD(z.real()) + fieldD(z.imag());
}

// DENS [X, Y]: the density of every side term of the range's points at the evaluation point (kept
// between commands), in each side's local coordinate. A point the last set-up did not lay out is
// refused.
MenuStep qvDensityCommand() {
    if (!qvCheck.range.listable()) return MenuStep::Stay;
    if (qvCheck.range.kind == kQvConsKind) return qvDischargeCommand();
    matchsetdpoint(qvCheck.evaluation, 2);
    bool refused = false;
    qvForRangePoints([&refused](int n, int p) {
        const int m = qvgetjqvzmptrptr(n);
        // Side 1 stands for all sides of the polygon, since the position, the polygon and the
        // block layout are the same for each. The first point that fails ends the walk, and its
        // refusal is passed on after it.
        refused = !qvControlPointStored(m, 1, p);
        if (refused) return false;
        const int b = qvgetjqvbnptrcont(p);
        for (int s = 1; s <= qvgetnsides(p); ++s) {
            // Each side has its own local coordinate, so the same evaluation point is converted
            // again for every side. The last side asks for node sides + 1, which bnnode has to
            // accept as the closing node.
            const Complex z = zlocal(qvCheck.evaluation, bnnode(s, b), bnnode(s + 1, b));
            const Complex density = qvsidedensity(z, qvcontindex(m, s, p), s, p);
            luwrite(kOutput, {"COLL.PT.NR: " + fieldI(n, 6) + " POLYGON NR: " + fieldI(p, 4) +
                                  " SIDE NR: " + fieldI(s, 4),
                              "X,Y: " + qvFieldDPair(z), "DENSITY: " + qvFieldDPair(density)});
        }
        return true;
    });
    return refused ? qvRefuse() : MenuStep::Stay;
}

// Coefficient t of a block of a laid-out control point whose block starts at `start`; 0 beyond
// the block's length.
Complex qvBlockTerm(const std::vector<Complex>& block, int start, int length, int t) {
    // FAR prints all blocks over the number of far terms, which may be larger than the A or B
    // length. With 10 terms per side and 20 far terms, A ends at t = 11 and B at t = 10, and the
    // later lines show zero instead of the next control point's values.
    return t <= length ? block[static_cast<std::size_t>(start + t - 1)] : Complex();
}

// FAR [point, side, polygon]: the far-field settings and, for the control point named, its
// position in the side's coordinate and its coefficients: in the approximate mode its far, A and
// B blocks, in the exact mode its three series.
MenuStep qvFarCommand() {
    luwrite(kOutput, {"FAR-FIELD DATA VARELS WITHOUT CONSTANT TERM:",
                      "DIMENSIONLESS DISTANCE: " + fieldE(qvSingle(QvQv.qvfarfactor)),
                      "NR. OF TERMS:           " + fieldI(QvQv.qvfterms, 6),
                      "MAXIMUM NUMBER OF TERMS " + fieldI(QvQvRecord::kMaxFarTerms, 6),
                      "ZMMAX                   " + fieldE(qvSingle(QvQv.qvfarfactor2))});
    // Without further words only the settings are shown. A point needs all three numbers.
    if (!matchhasword(2)) return MenuStep::Stay;
    const std::int32_t i = matchint(2);
    const std::int32_t s = matchint(3);
    const std::int32_t p = matchint(4);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // This test has to precede every table read below, since the numbers come straight from the
    // user.
    if (!qvControlPointStored(i, s, p)) return qvRefuse();
    const int c = qvcontindex(i, s, p);
    luwrite(kOutput, {"POINT " + fieldI(i, 6) + " SIDE " + fieldI(s, 6) + " POLYGN " +
                      fieldI(p, 6) + "CTR PT " + fieldXY(ComplexF(qvgetcpzlocal(c)))});
    const bool approximate = isTrue(QvQv.lqvapprox);
    const int nt = QvQv.qvapterms;
    // The number of far terms sets the number of lines for all three series, so A and B
    // coefficients beyond it are not shown.
    for (int t = 1; t <= QvQv.qvfterms; ++t) {
        const Complex far =
            approximate ? qvBlockTerm(qvPointBlocks.far, qvfarstart(i, s, p), QvQv.qvfterms, t)
                        : qvgetcpseriesa(t, c);
        const Complex a = approximate
                              ? qvBlockTerm(qvPointBlocks.a, qvcoefstart1(i, s, p), nt + 1, t)
                              : qvgetcpseriesb(t, c);
        const Complex b = approximate ? qvBlockTerm(qvPointBlocks.b, qvcoefstart(i, s, p), nt, t)
                                      : qvgetcpseriesc(t, c);
        const std::string term = "TERM " + fieldI(t, 6);
        luwrite(kOutput, {term + " FF COEFFICIENT " + fieldXY(ComplexF(far))});
        luwrite(kOutput, {term + " AN COEFFICIENT " + fieldXY(ComplexF(a))});
        luwrite(kOutput, {term + " BN COEFFICIENT " + fieldXY(ComplexF(b))});
    }
    return MenuStep::Stay;
}

// The side term of the point at position m of varel polygon 1 on side s at a local coordinate.
Complex qvJumpPotential(Complex z, int m, int s) {
    // Position m is turned into a point number through the row index, as qvsidelocalpotential
    // wants the point and not its position.
    return qvsidelocalpotential(z, qvgetjqvaddelcont(qvrowindex(m, 1)), s, 1);
}

// Its jump across the line of the side at z: inside (Im Z > 0) minus outside.
Complex qvJumpAcross(Complex z, int m, int s) {
    // The two evaluations lie 1e-8 to either side of the line. That is small against a side whose
    // local coordinate runs from -1 to 1, yet far above the rounding of doubles, so the difference
    // is the jump and hardly any of the smooth change.
    const Complex delta(0.0, 1e-8);
    return qvJumpPotential(z + delta, m, s) - qvJumpPotential(z - delta, m, s);
}

// JUMP (i, s): the jump conditions of the point at position i of varel polygon 1 on side s, near
// the side's two ends.
MenuStep qvJumpCommand() {
    const std::int32_t i = matchint(2);
    const std::int32_t s = matchint(3);
    // Only polygon 1 is examined by this command, so the user gives no polygon number, and the
    // check fails when there is none.
    if (!qvControlPointStored(i, s, 1)) return qvRefuse();
    const int c = qvcontindex(i, s, 1);
    // The places stay just inside the side's ends at -1 and 1, so that the end points themselves
    // are not evaluated.
    const Complex left(-0.99, 0.0);
    const Complex right(0.99, 0.0);
    const Complex centre = qvgetcpzlocal(c);
    luwrite(kOutput, {"IPOINT,IADZM,ISIDE,ICONT" + fieldI(i, 6) + fieldI(c, 6) + fieldI(s, 6) +
                      fieldI(1, 6)});
    luwrite(kOutput, {"IADZM,PZM" + fieldI(c, 6) + qvFieldDPair(centre)});
    // The jump found from two potentials can be compared with the density evaluated directly at
    // the same place in the lines below, an independent check on the side term.
    luwrite(kOutput, {"PJUMPOMLEFT" + qvFieldDPair(qvJumpAcross(left, i, s))});
    luwrite(kOutput, {"PJUMPOMRIGHT" + qvFieldDPair(qvJumpAcross(right, i, s))});
    luwrite(kOutput, {"PDENSLEFT" + qvFieldDPair(qvsidedensity(left, c, s, 1))});
    luwrite(kOutput, {"PDENSRIGHT" + qvFieldDPair(qvsidedensity(right, c, s, 1)), "", ""});
    luwrite(kOutput, {"PDENSNOMULEFT" + qvFieldDPair(qvconejump(left, c, s, 1))});
    luwrite(kOutput, {"PDENSNOMURIGHT" + qvFieldDPair(qvconejump(right, c, s, 1))});
    luwrite(kOutput, {"PH*L,PHI*R" + fieldD(qvconepotential(left, centre, 1)) +
                          fieldD(qvconepotential(right, centre, 1)),
                      "", ""});
    return MenuStep::Stay;
}

// TEST (i, s, X, Y): the jump of the same side term at the local point (X, Y), the point's root
// values and the root term there.
MenuStep qvTestCommand() {
    const std::int32_t i = matchint(2);
    const std::int32_t s = matchint(3);
    // The coordinates are local to side s, unlike the evaluation point of CAPG and DENS, and are
    // used without conversion.
    const Complex z = matchdpoint(4);
    if (!qvControlPointStored(i, s, 1)) return qvRefuse();
    const int c = qvcontindex(i, s, 1);
    const double start = qvgetcprootstart(c);
    const double end = qvgetcprootend(c);
    const Complex centre = qvgetcpzlocal(c);
    Complex root;
    const Complex zeta = qvrootterm(z, c, root);
    luwrite(kOutput, {"IAD,ISIDE,ICONT" + fieldI(i, 6) + fieldI(s, 6) + fieldI(1, 6)});
    luwrite(kOutput, {"PZ" + fieldD(z.real())});
    luwrite(kOutput, {"PZM" + fieldD(centre.real())});
    luwrite(kOutput, {"DKSI1,DKSI2" + fieldD(start) + fieldD(end)});
    luwrite(kOutput, {"DLOGKSI1,DLOGKSI2" + fieldD(std::log(std::abs(centre.imag()))) +
                      fieldD(std::log(end))});
    luwrite(kOutput, {"PJUMPZETA" + qvFieldDPair(std::log(zeta))});
    // Uses the same difference across the line as JUMP, but at the place the user chose.
    luwrite(kOutput, {"PJUMPOMEGA" + qvFieldDPair(qvJumpAcross(z, i, s))});
    return MenuStep::Stay;
}

// EXAM (slot, side, 1 or other): the examination switch. Turned on, the slot must name an entry
// of the given-strength list of the check layer's top whose point lies on varel polygon 1, and
// the side a side of that polygon; otherwise nothing changes.
MenuStep qvExamCommand() {
    const std::int32_t slot = matchint(2);
    const std::int32_t side = matchint(3);
    const bool on = matchint(4) == 1;
    if (!on) {
        // Turning it off clears the switch alone; slot and side stay as they were.
        QvExam.examine = kFalse;
        return MenuStep::Stay;
    }
    const int layer = qvCheck.layer;
    // The order of the tests matters, since each one makes the next lookup valid: a polygon must
    // exist and the slot must lie in the list before the list is read, and the sides of polygon 1
    // are counted last. The list is always the one of the layer's top, whatever TOP or BOTT says,
    // because qvexampotential reads that one.
    if (qvgetncont() < 1 || slot < 1 || slot > qvgetnptrs(layer, 1) ||
        qvgetjqvcont(qvgetjqvptrs(slot, layer, 1)) != 1 || side < 1 ||
        side > bnnsides(qvgetjqvbnptrcont(1))) {
        return qvRefuse();
    }
    // The record is replaced as a whole and only after all tests, so a refused command leaves the
    // earlier choice in force.
    QvExam = {.examine = kTrue, .slot = slot, .side = side};
    return MenuStep::Stay;
}

MenuStep qvPolygonDischargeCommand() {
    const std::int32_t first = matchint(2);
    // A single number means a single polygon.
    const std::int32_t last = matchhasword(3) ? matchint(3) : first;
    const int m = qvgetncont();
    if (first > m) {
        luwrite(kErrors, {"+++STARTING ADDRESS OUT OF RANGE; THERE ARE ONLY " + fieldI(m, 6) +
                          " POLY"
                          "GONS+++"});
        return MenuStep::Stay;
    }
    if (last > m) {
        luwrite(kErrors,
                {"+++END ADDRESS OUT OF RANGE; THERE ARE ONLY " + fieldI(m, 6) + " POLYGONS+++"});
        return MenuStep::Stay;
    }
    if (last < first) {
        luwrite(kErrors, {"+++END ADDRESS MUST BE LESS THAN STARTING ADDRESS+++"});
        return MenuStep::Stay;
    }
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // Polygon numbers start at 1; a smaller one would index the tables below their first entry.
    if (first < 1) return qvRefuse();
    luwrite(kOutput, {"  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE "});
    float cumulative = 0.0f;
    for (int p = first; p <= last; ++p) {
        const int c = qvgetjqvadconstcont(p);
        float q = 0.0f;
        // A polygon with a constant element gets its discharge from that element's value alone.
        // Any other polygon adds up the cones of its points and then its constant strength: one
        // point of strength 0.5 with factor 40 gives 20, a constant of 0.002 over an area of 5000
        // gives 10, together 30.
        if (c > 0) {
            q = qvSingle(qvgetconstvalue(c) * qvContArea(p));
        } else {
            for (int j = 1; j <= qvgetnctrl(p); ++j) {
                const int n = qvgetjqvaddelcont(qvrowindex(j, p));
                q += qvSingle(qvgetstrength(n) * qvPointFactor(n));
            }
            q += qvSingle(qvgetcontstrength(p) * qvContArea(p));
        }
        cumulative += q;
        luwrite(kOutput, {fieldI(p, 6) + blanks(7) + fieldE(q) + fieldE(cumulative)});
    }
    return MenuStep::Stay;
}

// INPU (n, value): the given strength of varel point n, or with n <= 0 the value of constant
// element 1; then the varel strengths are solved again. A number that names no point or element,
// or a value that is missing or no number, changes nothing.
MenuStep qvInputCommand() {
    const std::int32_t n = matchint(2);
    const double value = matchdouble(3);
    // Number and value are both checked before anything is stored, as a half-accepted line would
    // leave the strengths solved for a wrong value.
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (n > qvgetnel() || (n <= 0 && qvgetnconst() == 0)) return qvRefuse();
    if (n > 0) {
        lfqvputgiven(n, value);
    } else {
        lfqvputconstvalue(1, value);
    }
    Workspace& space = mnworkspace();
    // The stored strengths no longer match the new value until this solve has run. It borrows the
    // elimination and work arrays of the shared workspace, so their contents are overwritten.
    qvsetupwork(space.elimination, kMaxEquations, space.work);
    return MenuStep::Stay;
}

// PLEA (POLYKEY): the leakage of the varels inside the keyed polygon, added up until LZER.
MenuStep qvPolygonLeakageCommand() {
    if (!matchhasword(2)) return qvRefuse();
    int p = 0;
    // The key is turned into a stored polygon number, not a varel polygon number: the polygon only
    // encloses the area over which leakage is taken.
    bnfindkey(2, p);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    const double total = qvpolygonflux(p);
    // The total is kept in double precision and survives leaving the menu; only LZER and
    // qvcheckreset set it back to zero.
    qvCheck.cumulative += total;
    luwrite(kOutput, {"POLY NR,TOT.LEAK,CUM.LEAK" + fieldI(p, 6) + fieldD(total, 20, 12) +
                      fieldD(qvCheck.cumulative, 20, 12)});
    return MenuStep::Stay;
}

// The check-range fields of QvQv the control report reads in mode 2.
enum QvControlField {
    // The order must match the list that qvControlCommand writes to checkSelections, because the
    // names serve as plain indices into it.
    kQvControlLayer,
    kQvControlBoundary,
    kQvControlKind,
    kQvControlFirst,
    kQvControlLast
};

std::int32_t qvControlField(QvControlField field) {
    return QvQv.checkSelections[static_cast<std::size_t>(field)];
}

MenuStep qvControlCommand() {
    if (!qvCheck.range.set) {
        rangeFirstForCommand();
        return MenuStep::Stay;
    }
    if (qvCheck.range.kind == kQvConsKind) {
        luwrite(kErrors, {"+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++"});
        return MenuStep::Stay;
    }
    // qvcheckcontrol receives only a mode, so the selection travels through QvQv. It must be
    // complete before the call. The second field is a boundary number for leaky elements and 1 or
    // 2 for the other kinds.
    QvQv.checkSelections = {qvCheck.layer,
                            qvCheck.range.kind == kQvLeakKind ? qvCheckBoundary() : qvCheckSide(),
                            qvCheck.range.kind, qvCheck.range.first, qvCheck.range.last};
    qvcheckcontrol(2);
    return MenuStep::Stay;
}

// RANG (kind, NR1)[NR2]: entries beyond the kind's count are cut back to it with their messages;
// an empty kind, or a first entry below 1, leaves the range as it was.
MenuStep qvRangeCommand() {
    std::int32_t kind = 0;
    matchkey("GIVE RESI MRES LEAK CONS STOR $", 2, kind);
    // A kind that is missing or not recognised ends the command here, before the number is used to
    // look up a list.
    if (isTrue(Match.LERROR) || isTrue(Match.LMISSING)) return MenuStep::Stay;
    std::int32_t first = matchint(3);
    std::int32_t last = matchhasword(4) ? matchint(4) : first;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (first < 1) return qvRefuse();
    // The count is that of the current layer and side, so both should be set before the range is
    // given.
    const int n = qvMenuList(kind).count;
    // With 12 entries, a request for 5 to 20 becomes 5 to 12, and one for 15 to 20 becomes 12 to
    // 12 with both messages. An empty list has no entry to fall back on, so the command stops.
    if (first > n) {
        luwrite(kErrors,
                {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fieldI(n, 6) + " SUCH VARELS+++"});
        if (n == 0) return MenuStep::Stay;
        first = n;
    }
    if (last > n) {
        luwrite(kErrors,
                {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fieldI(n, 6) + " SUCH VARELS+++"});
        last = n;
    }
    // The range is written only now, after the last possible refusal, so that a failed command
    // cannot leave it half changed.
    CheckRange& r = qvCheck.range;
    r.kind = kind;
    r.first = first;
    r.last = last;
    r.set = true;
    return MenuStep::Stay;
}

void qvFitRange() {
    // Run after each command that changes the layer, the side or the leaky direction, because the
    // same range then refers to another list with its own count.
    qvCheck.range.fit(qvMenuList(qvCheck.range.kind).count);
}

// LAYE (NR): a word that is no number keeps the layer.
MenuStep qvLayerCommand() {
    std::int32_t layer = qvCheck.layer;
    // The word is read into a copy, so a bad number cannot disturb the layer in use; a good one
    // still passes through aqchecklayer before it is taken over.
    matchsetint(layer, 2);
    if (!isTrue(Match.LERROR)) qvCheck.layer = aqchecklayer(layer);
    qvFitRange();
    return MenuStep::Stay;
}

MenuStep qvLeakyUpCommand() {
    elementleakup(QvQv.lqvleakyup, "BOUNDARY FOR LEAKY ELEMENTS SET TO THE");
    // The direction decides which boundary's leaky list the menu shows, so the range may no longer
    // fit.
    qvFitRange();
    return MenuStep::Stay;
}

// The control report's selection: every point (mode 0), or the range CONTROL put into the
// check-range fields.
struct QvControlSelection {
    bool all = true;

    // A block of a kind on a layer's side; a leaky block is its separating boundary's, whichever
    // layer CONTROL was given at.
    bool block(int kind, int layer, int boundary) const {
        // CONTROL at layer 3 with LKUP on stores layer 3 and boundary 2. The leaky block of
        // boundary 2 is asked for as layer 2, so comparing layers would miss it and the boundary
        // alone decides.
        return all || (qvControlField(kQvControlKind) == kind &&
                       (kind == kQvLeakKind || qvControlField(kQvControlLayer) == layer) &&
                       qvControlField(kQvControlBoundary) == boundary);
    }
    bool entry(int i) const {
        // Both ends of the range are included. i is the position in the list, not the point
        // number.
        return all || (i >= qvControlField(kQvControlFirst) && i <= qvControlField(kQvControlLast));
    }
};

std::string_view qvBoundaryName(int side) {
    return side == 1 ? "top   " : "bottom";
}

// The difference in head (fidif) and the product of leakage and resistance stand side by side
// because they should agree where the boundary condition is met; their gap is the error at that
// point.
std::string qvControlLine(Complex z, double fidif, double product, double leak, int point) {
    const ComplexF zs(z);
    return fieldE(zs.real(), 12, 4) + fieldE(zs.imag(), 12, 4) + fieldE(qvSingle(fidif)) +
           fieldE(qvSingle(product)) + fieldE(qvSingle(leak)) + " " + qvLabel(point);
}

// The measured and computed heads of the parameter points of polygon p; the computed head in the
// given layer, or in each point's own layer when layer is 0.
void qvEstimationLines(int p, std::string_view heading, int layer) {
    for (int j = 1; j <= qvgetpaaux(p); ++j) {
        const int q = qvgetjqvpaptr(j, p);
        const Complex z = qvgetpapos(q);
        const int own = qvgetpalayer(q);
        luwrite(kOutput, {std::string(heading) + fieldD(z.real()) + fieldD(z.imag()),
                          "IN LAYER " + fieldI(own, 4),
                          "EXPECTED HEAD= " + fieldD(qvgetpavalue(q)) +
                              " COMPUTED HEAD= " + fieldD(mnhead(layer == 0 ? own : layer, z))});
    }
}

// Calls point(m, z) for the selected entries of a list; with estimation on, the points of a
// parameter-estimation polygon are left out and estimation(p) is called once per run of them.
template <class Estimation, class Point>
void qvForControlEntries(const QvCheckList& list, const QvControlSelection& selected,
                         bool estimationApplies, Estimation&& estimation, Point&& point) {
    // No polygon has number 0, so the first estimation polygon is always reported. For points in
    // estimation polygons 4, 4, 7 the callback runs twice, for 4 and for 7, and none of the three
    // points gets a line of its own.
    int lastPolygon = 0;
    for (int i = 1; i <= list.count; ++i) {
        // Unselected entries are dropped before their polygon is looked at, so an estimation
        // polygon appears only if one of its points was selected.
        if (!selected.entry(i)) continue;
        const int m = list.at(i);
        const int p = qvgetjqvcont(m);
        if (estimationApplies && isTrue(lfqvpepoly(p))) {
            if (p != lastPolygon) estimation(p);
            lastPolygon = p;
            continue;
        }
        point(m, qvgetpos(m));
    }
}

void qvControlGiven(const QvControlSelection& selected, int layers) {
    for (int l = 1; l <= layers; ++l) {
        for (int b = 1; b <= 2; ++b) {
            if (!selected.block(kQvGiveKind, l, b)) continue;
            const QvCheckList list = qvListOf(kQvGiveKind, l, b);
            // A block without entries gets no heading.
            if (list.count == 0) continue;
            luwrite(kOutput, {"GIVEN ELEMENTS  LAYER= " + fieldI(l, 4) +
                                  " BOUNDARY= " + std::string(qvBoundaryName(b)),
                              "   XCONTROL     YCONTROL    GIVEN STR.  COMPUTED STR."});
            for (int i = 1; i <= list.count; ++i) {
                if (!selected.entry(i)) continue;
                const int m = list.at(i);
                const Complex z = qvgetpos(m);
                double spare = 0.0;
                // Faces are numbered through the layers: l + b - 1 is face 3 for the top of layer
                // 3 and face 4 for its bottom. The computed value comes from the leakage at that
                // face and should reproduce the given strength beside it.
                luwrite(kOutput, {fieldXY(ComplexF(z)) + fieldE(qvSingle(qvgetgiven(m))) +
                                  fieldE(qvSingle(qvleakage(l, l + b - 1, z, spare)))});
            }
        }
    }
}

// The column line of a resistance, multi-resistance or leaky block: FIDIF carries the density
// correction where variable density is on.
std::string qvControlColumns(bool density) {
    return std::string(density ? "   XCONTROL     YCONTROL FIDIFDENSCOR "
                               : "   XCONTROL     YCONTROL     FIDIF    ") +
           " LEAK*RESIS   LEAK";
}

void qvControlResistance(const QvControlSelection& selected, int kind, int layers) {
    for (int l = 1; l <= layers; ++l) {
        for (int b = 1; b <= 2; ++b) {
            if (!selected.block(kind, l, b)) continue;
            const QvCheckList list = qvListOf(kind, l, b);
            if (list.count == 0) continue;
            luwrite(kOutput, {(kind == kQvResiKind ? "RESISTIVITY ELEMENTS WITH GIVEN HEAD "
                                                   : "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD ") +
                                  std::string(" LAYER= ") + fieldI(l, 4) +
                                  " BOUNDARY= " + std::string(qvBoundaryName(b)),
                              qvControlColumns(isTrue(lfvqactive(l)))});
            const int face = l + b - 1;
            const bool multi = kind == kQvMresKind;
            // The third argument switches estimation on for resistance elements only;
            // multi-resistance points are always listed one by one.
            qvForControlEntries(
                list, selected, !multi,
                [l](int p) {
                    qvEstimationLines(p, "RESISTIVITY PARAMETER ESTIMATION POINT AT ", l);
                },
                [&](int m, Complex z) {
                    // A multi-resistance element takes its head and resistance from the aquitard
                    // system as it stands at this point, a plain resistance element from the
                    // values stored with the point.
                    const double given = multi ? atmreshead(l, face, z, 0.0f) : qvgethead(m, 1);
                    const double c = multi ? atmresistivity(l, face, z, 0.0f) : qvgetres(m, 1);
                    const double h = vqfacehead(l, z, b);
                    // The difference is always lower head minus upper head, so that its sign
                    // agrees with the leakage. At the top the given head lies above the layer, at
                    // the bottom below it: with h = 10 and a given head of 12 the top gives -2 and
                    // the bottom 2. The density correction is then taken off.
                    const double fidif = (b == 1 ? h - given : given - h) -
                                         vqresistancecorrection(l, z, b, qvgetthickness(m));
                    double spare = 0.0;
                    const double leak = multi ? mnleakage(l, face, z, spare)
                                              : mnleakagesp(l, face, ComplexF(z), 0.0f);
                    luwrite(kOutput, {qvControlLine(z, fidif, leak * c, leak, m)});
                });
        }
    }
}

void qvControlLeaky(const QvControlSelection& selected, int layers) {
    // There is one boundary fewer than there are layers, and boundary s serves as both the layer
    // and the boundary number for the selection.
    for (int s = 1; s <= layers - 1; ++s) {
        if (!selected.block(kQvLeakKind, s, s)) continue;
        const QvCheckList list = qvListOf(kQvLeakKind, s, s);
        if (list.count == 0) continue;
        const bool density = vqseparatingactive(s);
        luwrite(kOutput,
                {std::string(density ? "LEAKY ELEMENTS;  LAYER= " : "LEAKY ELEMENTS:  LAYER= ") +
                     fieldI(s, 4) + " BOUNDARY= " + "bottom",
                 qvControlColumns(density)});
        qvForControlEntries(
            list, selected, true,
            [](int p) { qvEstimationLines(p, "LEAKAGE PARAMETER ESTIMATION POINT AT ", 0); },
            [s, density](int m, Complex z) {
                const ComplexF zs(z);
                // The flow through face s + 1 is computed once from the layer above and once from
                // the layer below, and the mean is reported.
                const float leak =
                    (mnleakagesp(s, s + 1, zs, 0.0f) + mnleakagesp(s + 1, s + 1, zs, 0.0f)) / 2.0f;
                // Again lower minus upper head. With variable density the heads are taken at the
                // two faces, the top of layer s + 1 and the bottom of layer s, and corrected for
                // the density between them; otherwise the heads of the layers are enough.
                const double fidif = density ? vqfacehead(s + 1, z, 1) - vqfacehead(s, z, 2) -
                                                   vqseparatingcorrection(s, z)
                                             : mnheadsp(s + 1, zs) - mnheadsp(s, zs);
                luwrite(kOutput,
                        {qvControlLine(z, fidif, qvSingle(qvgetres(m, 1)) * leak, leak, m)});
            });
    }
}

// The storage lines of one pass; a storage point of a parameter-estimation polygon shows the
// polygon's measured heads once, then its own line with the computed fields left blank.
void qvControlStorage(const QvControlSelection& selected, int layers) {
    const int step = tmgetstep();
    // The first pass compares computed quantities, the second prints the given rates and yields of
    // the same points.
    for (int pass = 1; pass <= 2; ++pass) {
        for (int l = 1; l <= layers; ++l) {
            if (!selected.all && !(qvControlField(kQvControlKind) == kQvStorKind &&
                                   qvControlField(kQvControlLayer) == l &&
                                   qvControlField(kQvControlBoundary) == 1)) {
                continue;
            }
            if (isTrue(lfvqactive(l))) return;
            luwrite(kOutput, {"TRANSIENT ELEMENTS:  LAYER= " + fieldI(l, 4),
                              pass == 1 ? "   XCONTROL     YCONTROL     DFI/DT   "
                                          "EXTRACTION/SPYIELD"
                                        : "   XCONTROL     YCONTROL   G.EXTR.RATE"
                                          " SPECIFIC YIELD"});
            const QvCheckList list = qvListOf(kQvStorKind, l, 1);
            // Reset for each layer and pass, so the measured heads of a polygon appear again under
            // each heading.
            int lastPolygon = 0;
            for (int i = 1; i <= list.count; ++i) {
                if (!selected.entry(i)) continue;
                const int m = list.at(i);
                const int p = qvgetjqvcont(m);
                // The point number m gives position and label, the storage entry g the values in
                // time; they must not be exchanged.
                const auto g = static_cast<std::size_t>(list.entry(i));
                const Complex z = qvgetpos(m);
                const ComplexF zs(z);
                const bool estimated = isTrue(lfqvpepoly(p));
                if (estimated && p != lastPolygon) {
                    qvEstimationLines(p, "RESISTIVITY PARAMETER ESTIMATION POINT AT ", l);
                }
                if (estimated) lastPolygon = p;
                // Level 1 is the initial state, so at step 4 the present values are at level 5 and
                // those at the start of the step at level 4.
                const auto now = static_cast<std::size_t>(step + 1);
                if (pass == 2) {
                    luwrite(kOutput, {fieldXY(zs) + fieldE(qvSingle(QvQv.storrate[g][now])) +
                                      fieldE(qvSingle(QvQv.storyield[g][now])) + " " + qvLabel(m)});
                    continue;
                }
                // At step 0 there is no earlier level and no elapsed time. Going on would read
                // level 0 and divide by a time step that has no meaning yet, so an empty line is
                // written.
                if (step == 0) {
                    luwrite(kOutput, {std::string()});
                    continue;
                }
                if (estimated) {
                    luwrite(kOutput, {fieldXY(zs) + blanks(26) + " " + qvLabel(m)});
                    continue;
                }
                const auto before = static_cast<std::size_t>(step);
                const double dt = tmgetdelta();
                const double dh = mnhead(l, z) - QvQv.storhead[g][before];
                // The well contribution is taken half a step back, in the middle of the interval,
                // to match the averages over the step's two ends used below.
                const double w = wldpotentialdt(l, z, tmgettime() - dt / 2.0);
                // q is twice the mean net rate, since it adds both ends of the step; the well term
                // is doubled to match and the factor is removed on output. Computed values of
                // 0.004 and 0.002 with given rates of 0.001 each and no wells give q = 0.004, a
                // mean of 0.002, and with a yield of 0.2 a value of 0.01, to be compared with dh /
                // dt.
                const double q = QvQv.storcomputed[g][now] + QvQv.storcomputed[g][before] -
                                 QvQv.storrate[g][now] - QvQv.storrate[g][before] + 2.0 * w;
                const double yield = (QvQv.storyield[g][before] + QvQv.storyield[g][now]) / 2.0;
                luwrite(kOutput, {fieldXY(zs) + fieldE(qvSingle(dh / dt)) +
                                  fieldE(qvSingle(q / 2.0 / yield)) + " " + qvLabel(m)});
            }
        }
    }
}

void qvCheckHeader() {
    qvCheck.range.notice.report();
    luwrite(kMessages, {"\\\\\\  MODULE=CHECK; LAYER=" + fieldI(qvCheck.layer, 4) +
                            "   LEVEL=2    ROUTINE=VAREL"
                            " CHECK       ///",
                        "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL>"
                        "<HELP><RETURN>",
                        "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>/<CONSTANT><STORAGE>"
                        ",NR1)[NR2]",
                        "<DISCHARGE><BVAL><POLYGON><CDIS>(POLY 1)[POLY 2]"
                        "<STRENGTHS>",
                        "<BASIS><PLEAK>(POLYKEY)<LZERO>"
                        "<FAR>(POINT NR,SIDE NR,CONT NR)"});
}

const Menu& qvCheckMenu() {
    // Built on the first call and reused afterwards. The commands keep no state in the menu itself
    // but read qvCheck when they run.
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN VAREL-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++"},
        .entryPath = "check#varel#",
        .header = qvCheckHeader,
        .commands = {{"SUMM", stay<qvchecksummary>},
                     {"CONT", qvControlCommand},
                     {"DISC", qvDischargeCommand},
                     {"BASI", qvBasisCommand},
                     {"BVAL", qvBoundaryValuesCommand},
                     {"RANG", qvRangeCommand},
                     {"HELP", [] { return showHelp("QvVaChck.hlp"); }},
                     {"LAYO",
                      [] {
                          return checklayout(FamilyId::kVarel, qvCheck.layer,
                                             qvgetnel() > 0 || qvgetnconst() > 0);
                      }},
                     {"PAGE", checkpage},
                     {"TOP", [] { return chooseSide(QvQv.lqvtop, kTrue, qvFitRange); }},
                     {"BOTT", [] { return chooseSide(QvQv.lqvtop, kFalse, qvFitRange); }},
                     {"LAYE", qvLayerCommand},
                     {"LKUP", qvLeakyUpCommand},
                     {"STRE", qvStrengthCommand},
                     {"INPU", qvInputCommand},
                     {"POLY", qvPolygonListCommand},
                     {"DENS", qvDensityCommand},
                     {"CAPG", qvConeCommand},
                     {"CDIS", qvPolygonDischargeCommand},
                     {"PARA", qvstripparameters},
                     {"APOT", qvstrippotentialcommand},
                     {"ALEA", qvstripleakagecommand},
                     {"ADIS", qvstripdischargecommand},
                     {"AHEA", qvstripheadcommand},
                     {"FAR", qvFarCommand},
                     {"JUMP", qvJumpCommand},
                     {"TEST", qvTestCommand},
                     {"EXAM", qvExamCommand},
                     {"PLEA", qvPolygonLeakageCommand},
                     {"LZER",
                      [] {
                          // Starts a new sum for PLEA; the range and the evaluation point are not
                          // touched.
                          qvCheck.cumulative = 0.0;
                          return MenuStep::Stay;
                      }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void qvcheck() {
    qvCheck.layer = mngetlayer();
    // A notice or an error flag left from earlier input would otherwise be reported against this
    // menu before its first command.
    qvCheck.range.notice.clear();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    qvCheckMenu().run();
}

void qvcheckcontrol(int mode) {
    // Constant elements are not counted here, so a model with nothing but those writes no report,
    // not even the title.
    if (qvgetnel() == 0) return;
    const int layers = aqnlayers();
    // Any mode other than 0 reads checkSelections, so the caller must have filled it first, as
    // CONT does.
    const QvControlSelection selected{.all = mode == 0};
    luwrite(kOutput, {"CONTROL POINTS FOR VAREL ELEMENTS"});
    qvControlGiven(selected, layers);
    qvControlResistance(selected, kQvResiKind, layers);
    qvControlResistance(selected, kQvMresKind, layers);
    qvControlLeaky(selected, layers);
    qvControlStorage(selected, layers);
}

void qvchecksummary() {
    VarelSummaryCounts counts;
    // Points and constant elements are counted together as elements.
    counts.elements = qvgetnel() + qvgetnconst();
    counts.polygons = qvgetncont();
    counts.layers = aqnlayers();
    for (int l = 1; l <= counts.layers; ++l) {
        const auto layer = static_cast<std::size_t>(l);
        for (int b = 1; b <= 2; ++b) {
            // Layers keep their 1-based number as index, sides are shifted to 0 and 1.
            auto& side = counts.perSide[layer][static_cast<std::size_t>(b - 1)];
            side[VarelSummaryCounts::kConstant] = qvgetnptrsc(l, b);
            side[VarelSummaryCounts::kGiven] = qvgetnptrs(l, b);
            side[VarelSummaryCounts::kResistance] = qvgetnptrr(l, b);
            side[VarelSummaryCounts::kMultiResistance] = qvgetnptrmr(l, b);
        }
        counts.storage[layer] = QvQv.storcount[layer];
    }
    // Runs over all boundaries the tables can hold rather than those of the present layers, so
    // every entry from 1 to kBoundaries is set.
    for (int s = 1; s <= QvQvRecord::kBoundaries; ++s) {
        counts.leaky[static_cast<std::size_t>(s)] = qvgetnptrl(s);
    }
    qvwritesummary(counts);
}

Complex qvexampotential(int layer, Complex z) {
    // The layer here may differ from the one EXAM checked, so slot and polygon are tested again,
    // and a mismatch contributes zero. The examine switch is not looked at; that is left to the
    // caller.
    if (QvExam.slot > qvgetnptrs(layer, 1)) return {};
    const int n = qvgetjqvptrs(QvExam.slot, layer, 1);
    if (qvgetjqvcont(n) != 1) return {};
    // The side term is for unit strength, so it is scaled by the point's current strength and
    // follows each new solve.
    return qvgetstrength(n) * qvsidepotential(z, n, QvExam.side, 1);
}

void qvcheckreset() {
    // Restores the defaults of both records, which also drops the running leakage total and the
    // kept evaluation point.
    qvCheck = QvCheckState{};
    QvExam = QvExamRecord{};
}

}  // namespace zyfon
