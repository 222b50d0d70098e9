// Curvilinear strings built through the construction calls, on string geometries stored through
// the STRING store, for the tests of the curvilinear family.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_construction.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "frontend/curvilinear_store.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {

struct CurveSegment {
    bool tip = false;
    Complex start{};
    Complex anchor{};  // CU segments only; on the chord for a straight one
    Complex end{};
};

// Element tests that leave the front end's curvilinear store as they found it: empty.
class CurvilinearTest : public ElementTest {
  protected:
    static std::vector<std::string> errors(const batch::RunResult& r) {
        return r.linesOf(batch::Channel::Error);
    }
    void TearDown() override {
        ElementTest::TearDown();
        // The SD/CUREL settings (DOF, OVERSPEC, DRAWNODE) back to their start values.
        QvCu = QvCuRecord{};
        frontend::cuStorage().clear();
    }
};

// Stores a string geometry under the key and returns its number.
inline std::int32_t addGeometry(const std::string& key, bool open,
                                const std::vector<CurveSegment>& segments) {
    stgettol();
    std::vector<std::int32_t> codes(key.begin(), key.end());
    lfstsetstring(codes, static_cast<std::int32_t>(codes.size()), toLogical(open));
    for (CurveSegment s : segments) lfstaddsegment(toLogical(s.tip), s.start, s.end, s.anchor);
    return ststgetnstr();
}

// A curvilinear string of the kind on the geometry, its elements of the DOF, flags and series
// set (no data points).
inline std::int32_t addCurve(std::int32_t geometry, int kind, int dof, int layer = 1) {
    LFCUSETSTR(geometry, kind, layer, 0.0);
    LFCUSETELEMENT(dof, 1.0);
    LFCUSETSTRENGTHFLAGS();
    return custgetnstr();
}

// n arcs on the circle of radius a about the origin, each with the anchor where its end
// tangents meet.
inline std::vector<CurveSegment> circleSegments(int n, double a) {
    std::vector<CurveSegment> segments;
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n; ++k) {
        const Complex z1 = std::polar(a, k * step);
        const Complex z2 = k + 1 == n ? std::polar(a, 0.0) : std::polar(a, (k + 1) * step);
        const Complex anchor = std::polar(a / std::cos(step / 2.0), (k + 0.5) * step);
        segments.push_back({false, z1, anchor, z2});
    }
    return segments;
}

// An open string: a start tip, an arc and an end tip.
inline std::vector<CurveSegment> tippedSegments() {
    return {{true, {0.0, 0.0}, {}, {5.0, 0.0}},
            {false, {5.0, 0.0}, {10.0, 3.0}, {15.0, 0.0}},
            {true, {15.0, 0.0}, {}, {20.0, 1.0}}};
}

// One straight CU segment and one arc.
inline std::vector<CurveSegment> straightAndArc() {
    return {{false, {0.0, 0.0}, {4.0, 2.0}, {8.0, 4.0}},
            {false, {8.0, 4.0}, {12.0, 8.0}, {16.0, 4.0}}};
}

}  // namespace zyfon::test
