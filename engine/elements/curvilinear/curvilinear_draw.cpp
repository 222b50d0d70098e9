#include "engine/elements/curvilinear/curvilinear_draw.h"

#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

constexpr int kCuArcPoints = 201;
constexpr int kCuMarkerType = 5;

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
            bool move = true;
            for (const Complex z : elementPoints(e)) {
                dwplot(ComplexF(z), move ? kPenMove : kPenLine);
                move = false;
            }
        }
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
        if (custgetstrkind(s) == 7) continue;
        const std::int32_t first = custgetstrelptr(s);
        for (std::int32_t i = first; i < first + custgetstrnnode(s); ++i) {
            lfcustputnodestrength(1, i, 0.0);
            lfcustputnodestrength(2, i, 0.0);
        }
        if (isTrue(custgetstrqunknown(s))) lfcustputstrtotaldischarge(s, 0.0);
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            for (int r = 1; r <= custgeteldof(e); ++r) lfcustputelcoef(r, e, 0.0);
        }
        curesetseries(s);
    }
}

}  // namespace zyfon
