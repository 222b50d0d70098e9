/*
 * Turns the stored curvilinear strings into pen strokes, layout text and tracer arrays, and clears
 * what the solution has computed for them. Strings are numbered from 1, and the elements, nodes
 * and control points of one string lie consecutively from that string's pointers, so the loops
 * here run over such ranges. Screen drawing and layout output take their strings from the same
 * layer filter and their geometry from the same point lists, so both show the same lines. The
 * tracer list instead covers the strings of every layer and is appended to a list that may already
 * hold elements.
 */
#include "engine/elements/curvilinear/curvilinear_draw.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/bridge/curvilinear_stubs.h"
#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

// Tied to the step of 0.01 in elementPoints: the last index, 200, gives t = -1 + 2 = 1, the end of
// the arc. Changing one without the other would cut the arc short or overrun it.
constexpr int kCuArcPoints = 201;
constexpr int kCuMarkerType = 5;

// The tracing kind of a string of the kind: the head, given, left-discharge and resistance sinks,
// and a number of no kind, extract.
int cuTraceKind(std::int32_t kind) {
    switch (cukindof(kind)) {
        case CurvilinearKind::kLeaky:
            return kTracePermeable;
        case CurvilinearKind::kImpermeable:
            return kTraceImpermeable;
        case CurvilinearKind::kCrack:
        case CurvilinearKind::kQuickDrain:
            return kTraceCrack;
        case CurvilinearKind::kDrain:
            return kTraceDrain;
        default:
            return kTraceExtracting;
    }
}

// Radians from -pi to pi, measured from the positive x axis.
float directionOf(Complex d) {
    return static_cast<float>(std::atan2(d.imag(), d.real()));
}

// Start, middle and end values of element e from the control points of string s that lie on
// it: the first, the middle one and the last; 0 when the element has none.
void curveControlValues(std::int32_t s, std::int32_t e, double (*value)(std::int32_t),
                        std::array<float, 4>& out) {
    std::vector<std::int32_t> on;
    const std::int32_t first = custgetstrcpptr(s);
    for (std::int32_t c = first; c < first + custgetstrncp(s); ++c) {
        if (custgetcpel(c) == e) on.push_back(c);
    }
    // Slot 0 stays 0; the values go in slots 1 to 3.
    out = {};
    if (on.empty()) return;
    out[1] = static_cast<float>(value(on.front()));
    // The index rounds down: of four points the second is taken, of five the third. A single point
    // fills all three slots.
    out[2] = static_cast<float>(value(on[(on.size() - 1) / 2]));
    out[3] = static_cast<float>(value(on.back()));
}

// The points an element is drawn with: 201 along an arc, the two nodes of a straight element.
std::vector<Complex> elementPoints(std::int32_t e) {
    if (isTrue(custgetelstraight(e))) return {custgetelz(e), custgetelz(e + 1)};
    std::vector<Complex> points;
    for (int k = 0; k < kCuArcPoints; ++k) {
        Complex t(-1.0 + 0.01 * k, 0.0);
        points.push_back(cupointatparameter(t, e));
    }
    return points;
}

template <class Visit>
void forStringsOfLayer(int layer, Visit visit) {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (custgetstrlayer(s) == layer) visit(s);
    }
}

}  // namespace

void cudraw(int layer) {
    dwmarkertype(kCuMarkerType);
    forStringsOfLayer(layer, [](std::int32_t s) {
        const std::int32_t first = custgetstrelptr(s);
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            // Each element starts with a pen move, so no line joins it to whatever was drawn
            // before.
            bool move = true;
            for (const Complex z : elementPoints(e)) {
                dwplot(ComplexF(z), move ? kPenMove : kPenLine);
                move = false;
            }
        }
        // Leaves only the visit of this string; the next strings of the layer are still drawn.
        if (!isTrue(QvCu.drawNodes)) return;
        for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s); ++c) {
            dwplot(ComplexF(custgetcpz(c)), kPenMarker);
        }
    });
}

std::vector<std::string> culayoutlines(int layer) {
    std::vector<std::string> lines;
    forStringsOfLayer(layer, [&](std::int32_t s) {
        const std::int32_t first = custgetstrelptr(s);
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            const std::vector<Complex> points = elementPoints(e);
            // The count is taken from the list written below it, so the header and the number of
            // point lines always agree.
            lines.push_back("\"curvilinear element\" \"\"" +
                            format::integer(-static_cast<std::int64_t>(points.size()), 8));
            for (const Complex z : points) lines.push_back(bnlayoutpoint(z));
        }
        if (!isTrue(QvCu.drawNodes)) return;
        lines.push_back("\" curvy control points \"" + format::integer(-custgetstrncp(s), 8));
        for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s); ++c) {
            lines.push_back(bnlayoutpoint(custgetcpz(c)));
        }
    });
    return lines;
}

void culayout(int layer, int unit) {
    for (const std::string& line : culayoutlines(layer)) unitio::writeLine(unit, line);
}

void cuzerostrengths() {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (cukindof(custgetstrkind(s)) == CurvilinearKind::kGiven) continue;
        const std::int32_t first = custgetstrelptr(s);
        // Nodes start at the same index as the elements but have their own count, hence the
        // separate loops.
        for (std::int32_t i = first; i < first + custgetstrnnode(s); ++i) {
            lfcustputnodestrength(1, i, 0.0);
            lfcustputnodestrength(2, i, 0.0);
        }
        // A discharge that is not an unknown is input, and zeroing it would lose it.
        if (isTrue(custgetstrqunknown(s))) lfcustputstrtotaldischarge(s, 0.0);
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            for (int r = 1; r <= custgeteldof(e); ++r) lfcustputelcoef(r, e, 0.0);
        }
        curesetseries(s);
    }
}

// On entry n is the number of elements already listed, which is also the next free index: with n =
// 3 the first element goes to index 3 and n becomes 4.
void cutrsend(int& n, const TraceCurveArrays& c) {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const std::int32_t kind = custgetstrkind(s);
        for (std::int32_t j = 1; j <= custgetstrnel(s); ++j) {
            const auto i = static_cast<std::size_t>(n);
            // Only the size of x1 is tested, so the other arrays must be at least as long. When
            // the list is full, the remaining elements of all strings are left out.
            if (i >= c.x1.size()) return;
            ++n;
            const std::int32_t e = custgetstrelptr(s) + j - 1;
            const Complex za = custgetelz(e);
            const Complex zb = custgetelz(e + 1);
            const bool straight = isTrue(custgetelstraight(e));
            c.x1[i] = static_cast<float>(za.real());
            c.y1[i] = static_cast<float>(za.imag());
            c.x2[i] = static_cast<float>(zb.real());
            c.y2[i] = static_cast<float>(zb.imag());
            c.kind[i] = cuTraceKind(kind);
            c.layer[i] = custgetstrlayer(s);
            c.bigg[i] = ComplexF(custgetelbigg(e));
            c.maxy[i] = static_cast<float>(custgeteldymima(e));
            if (straight) {
                c.endslope[i] = {0.0f, directionOf(zb - za), directionOf(zb - za)};
            } else {
                const Complex anchor = custgetelanchor(e);
                // For an arc from (0,0) to (2,0) with its anchor at (1,1), the slopes are 0.785 at
                // the start and -0.785 at the end.
                c.endslope[i] = {0.0f, directionOf(anchor - za), directionOf(zb - anchor)};
            }
            c.shape[i] = straight ? kTraceCurveStraight : kTraceCurveArc;
            c.length[i] = static_cast<float>(custgetelstraightlength(e));
            c.slope[i] = static_cast<float>(custgetelslope(e));
            curveControlValues(s, e, custgetcpwidth, c.width[i]);
            curveControlValues(s, e, custgetcpporosity, c.porosity[i]);
        }
    }
}

}  // namespace zyfon
