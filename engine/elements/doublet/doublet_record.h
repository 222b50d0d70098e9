// The doublet family's state record QvDb and the storing of a doublet.
//
// A doublet is a straight line element in one layer across which the discharge potential jumps;
// the jump along the element is a Chebyshev series of at most kDoubletMaxOrder terms whose
// coefficients the solver computes. Slots are numbered 1..kMaxSlots in the order of entry (entry 0
// of every per-slot array unused). The record is a plain record: what it holds is written to and
// read from the solution file as it stands, and dbafterread rebuilds what is derived from it.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/base/types.h"
#include "engine/elements/common/slot_arrays.h"
#include "engine/model/limits.h"
#include "engine/model/registry.h"

namespace zyfon {

inline constexpr int kDoubletFarTerms = 200;  // far-field coefficients stored per doublet
inline constexpr int kDoubletMaxSlots = 3000;
inline constexpr int kDoubletMaxAllControlPoints = kDoubletMaxSlots * kDoubletMaxControlPoints;

// What the counting pass of a solution keeps per control point: the target left potential Phi+,
// the left transmissivity T+ and the target jump J.
struct DoubletControlValues {
    double phiLeft;
    double transmissivityLeft;
    double jump;
};

// The record runs to megabytes. It is constant-initialised: the one record, QvDb, starts as the
// fresh image the program file holds, so that no program start writes those megabytes, and a
// clear writes back only the slots used since the last one (`usedSlots`).
struct QvDbRecord : SlotArrays<kDoubletMaxSlots, kMaxLayers> {
    // Slots 1..n with the control-point count a clear leaves (entry 0 unused, zero).
    static constexpr PerSlot<int> clearedControlCounts() {
        PerSlot<int> values;
        values.fill(2);
        values[0] = 0;
        return values;
    }

    int count = 0;  // doublets stored
    // The highest slot stored or read since the last clear. Every slot above it is as a clear
    // leaves it (zero strengths and expansions, two control points), so that a clear writes only
    // the slots in use since the last one and not the megabytes of the whole table.
    int usedSlots = 0;
    PerLayer<int> layerCount{};  // doublets per layer (dbcountlayers)
    // A new session has the values every reset gives (the generation of an aquifer's boundary
    // doublets resets the family, so these are the values its doublets always have).
    static constexpr double kToleranceAtStart = 1e-8;
    static constexpr double kFarDistanceAtStart = 2.0;
    // Local distance that counts as lying at an end point.
    double tolerance = kToleranceAtStart;
    // Local radius beyond which the far-field series is used.
    double farDistance = kFarDistanceAtStart;
    static constexpr int kTermsAtStart = 200;
    static constexpr int kMinTermsAtStart = 5;
    int terms = kTermsAtStart;        // far-field term factor
    int minTerms = kMinTermsAtStart;  // far-field term floor
    Logical sync = kFalse;            // the elements changed since the front end last pulled them
    PerSlot<std::array<Complex, 2>> ends{};  // first and second end point
    PerSlot<double> length{};
    PerSlot<int> order{};              // N, 1..kDoubletMaxOrder
    PerSlot<int> overspecification{};  // M as entered
    PerSlot<int> layer = firstLayer();
    PerSlot<int> controlCount = clearedControlCounts();        // C, 1..kDoubletMaxControlPoints
    PerSlot<std::array<double, kDoubletMaxOrder>> strength{};  // a(1..N)
    PerSlot<std::array<double, kDoubletMaxOrder>> nearPoly{};  // P(1..N)
    PerSlot<std::array<double, kDoubletMaxOrder - 1>> companion{};  // Q(1..N-1)
    PerSlot<std::array<double, kDoubletFarTerms>> far{};            // F(1..200)

    // Side data and control points (dbprepare).
    PerSlot<double> kLeft{}, thicknessLeft{}, baseLeft{};
    PerSlot<double> kRight{}, thicknessRight{}, baseRight{};
    PerSlot<double> leftConstant{};
    PerSlot<double> constantJump{};
    PerSlot<std::array<Complex, kDoubletMaxControlPoints>> controlPoints{};
    double secondTolerance = 1e-5;

    // The last counting pass (dbeqcount): the equation rows of the family and of each doublet,
    // and the values of the control points in count order.
    int familyFirstRow = 0;
    int familyLastRow = 0;
    PerSlot<int> firstRow{}, lastRow{};
    std::array<DoubletControlValues, kDoubletMaxAllControlPoints + 1> controlValues{};
};

extern QvDbRecord QvDb;

// Whether an order and a control-point count fit the record: order 1..6, control points 1..24,
// and at least as many control points as strengths.
bool dbfits(int order, int controlPoints);

// The refusal of an element line whose points are unreadable or coincide.
inline constexpr std::string_view kDbLineMessage = "+++illegal or missing parameters in dbinput+++";

// Appends a doublet as the front end hands it: control points N times M. Refused (false) when the
// table is full, the layer lies outside 1..6 or order and control points do not fit the record;
// when the two ends coincide (with the element line's message, kDbLineMessage), or when an end
// lies outside the coordinate bound (with its message).
bool dbput(int layer, Complex z1, Complex z2, int order, int overspecification);

// Appends a doublet unless one with the same end points (in either order) exists in the same
// layer: a side shared by two zones of a layer gets one doublet, the same side in another layer
// its own. Its strengths are zero. The table full gives its message; order and control points
// that do not fit the record are refused with "+++ILLEGAL OR MISSING PARAMETERS IN DOUBLET+++",
// an end outside the coordinate bound with the bound's message. Returns the new slot, 0 when
// nothing was stored.
int dbstore(Complex z1, Complex z2, int layer, int order, int overspecification, int controlPoints);

// True when a stored doublet of the layer has these two end points, in either order.
Logical lfdbexists(Complex z1, Complex z2, int layer);

// The table holds exactly the doublets that dbstore would make of these on an empty table (one
// per side, however often and in whichever direction it is listed), slot by slot, each with its
// layer, end points, order, overspecification and control-point count.
bool dbholds(std::span<const BoundaryDoublet> doublets);

// Strengths and expansion arrays of element i to zero.
void dbzeroelement(int i);

// The doublet table changed: the side data and control points are to be prepared again, so the
// solver's preliminary solution is due before the next solve, and the solution is no longer
// current (mnmodeledited).
void dbtablechanged();

}  // namespace zyfon
