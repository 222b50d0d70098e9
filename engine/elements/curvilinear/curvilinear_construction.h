// Building a curvilinear string at the end of the store, on a string geometry: start it, one
// element per segment, optional DOF changes of single elements, the strength flags with the
// element series, the boundary-condition data points in order along the string, and completion
// (control points with boundary values interpolated by arc length, or for a given-strength
// string its node strengths from the given discharges). Only the last string is ever under
// construction; curemovelast takes it away again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/readers.h"

namespace zyfon {

// The eight boundary values of a data point or control point.
struct CuBoundaryValues {
    double resistance1 = 0.0;
    double resistance2 = 0.0;
    double width = 0.0;
    double porosity = 0.0;
    double transmissivity = 0.0;
    double discharge = 0.0;
    double head = 0.0;
    double sepHead = 0.0;
};

inline constexpr int kCuMaxControlPointsPerElement = 100;

// The values a data point of the string kind carries, in the order of the menu's line after X, Y.
using CuValueSlot = double CuBoundaryValues::*;
std::vector<CuValueSlot> cuvalueslots(std::int32_t kind);

// False, with nothing stored, when the total discharge (QDRAIN) lies outside its input bound.
Logical LFCUSETSTR(std::int32_t geometry, std::int32_t kind, std::int32_t layer, double value);
// False (after "MODULUS OF GAMMA TO LARGE" on the error unit) when an arc of the geometry has
// |G| > 1/2: no element of the string is written.
Logical LFCUSETELEMENT(std::int32_t dof, double factor);
Logical lfcusetelementdof(std::int32_t j, std::int32_t dof, double factor);
Logical LFCUSETSTRENGTHFLAGS();
// The first value of a data point of the string kind, in the order of cuvalueslots, that the rows
// and the accuracy report divide by and that is not above 0: the width of resistance and
// multi-resistance strings, the (first) resistance of leaky, resistance and multi-resistance
// strings, the second one of multi-resistance strings and the transmissivity of cracks; nullopt
// when there is none.
// The menu refuses a point with one, and names it.
std::optional<CuValueSlot> cuunusablevalue(std::int32_t kind, const CuBoundaryValues& values);
Logical lfcuusablevalues(std::int32_t kind, const CuBoundaryValues& values);
// Whether the position and the values of the string kind (cuvalueslots) lie within their input
// bounds; the first one outside is reported.
Logical lfcuwithinbounds(std::int32_t kind, Complex position, const CuBoundaryValues& values);
// Appends a data point, with its label (blank for none), to the last string; false, with nothing
// stored, when lfcuwithinbounds refuses it.
Logical lfcusetbc(Complex position, const CuBoundaryValues& values, const LabelText& label = {});
// Replaces the string's control points by new ones.
Logical LFCUGENERATECON();
void lfcusetgivenstrength();
void curemovelast();

// Control points LFCUGENERATECON gives element j of the last string.
std::int32_t cucontrolpointcount(std::int32_t j);
// Projects z onto string n: the point, its element and its arc-length position.
void culocatebc(std::int32_t n, Complex z, Complex& point, std::int32_t& e, double& arc);
double cuarclength(Complex z, std::int32_t e);
void cuinterpolatebc(std::int32_t n, std::int32_t c);

void CUSENDNUMSTR(std::int32_t& count);
void CUSENDSTR(std::int32_t s, std::int32_t& geometry, std::int32_t& kind, std::int32_t& layer,
               double& value, std::int32_t& dataPoints, std::int32_t& controlPoints);
void CUSENDELEMENT(std::int32_t s, std::int32_t j, std::int32_t& dof, double& factor);
void cusendbc(std::int32_t s, std::int32_t d, Complex& position, CuBoundaryValues& values,
              LabelText& label);

}  // namespace zyfon
