// Measured heads: observed heads at points inside a polygon of one layer, and the head
// correction that makes the model reproduce them.
//
// Every MHEAD command of the AQUIFER menu opens a set tied to the current polygon and layer; its
// point lines add points. On every successful AQUIFER RETURN each set is fitted with a surface
//   c(z) = sum_j a_j phi_j(z) + a_0,    phi_j(z) = sqrt(|z - z_j|^2 + delta_j^2),
// through its points (c(z_i) = h_i) with the side condition sum_j a_j = 0. The head evaluation
// adds c(z) of every set whose polygon contains z. delta_j is the AQUIFER menu's DELTA when the
// point was entered (0 by default: the plain distance).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/model/limits.h"

namespace zyfon {

struct MeasuredHead {
    int set = 0;               // set number
    double head = 0.0;         // measured head
    double delta = 0.0;        // shape term of the point's basis function
    Complex location;          // point location
    FixedText<16> label;       // element label (blank when none)
    double coefficient = 0.0;  // solved basis coefficient; 0 when entered
};

struct MeasuredHeadSet {
    int polygon = 0;          // polygon the set's surface applies in
    int layer = 0;            // layer of the set's points
    double constant = 0.0;    // solved constant; 0 when a point is added
    std::vector<int> points;  // the set's points in point order (rebuilt before every solve)
};

struct QvAqMhRecord {
    int count = 0;                                             // points stored
    int setCount = 0;                                          // sets opened
    std::array<std::vector<int>, kMaxLayers + 1> layerList{};  // points of each layer in order
    std::array<MeasuredHead, kMaxMeasuredHeads + 1> points{};
    std::array<MeasuredHeadSet, kMaxMeasuredHeadSets + 1> sets{};
};

extern QvAqMhRecord QvAqMh;

// Appends a point to set s (the current set) of the layer, tied to the polygon; false when the
// store is full, or when the location or the head lies outside its input bound (reported). The
// label is stored when found is true.
bool aqmhadd(int layer, int set, int polygon, Complex location, double head, double delta,
             Logical labelFound, const FixedText<16>& label);

// Fits every set of every layer in use, rebuilding the set lists first. storage is the
// elimination storage, row and reduced at least maxEquations + 1 values each; error is 1 when a
// set could not be solved (its previous coefficients stay).
void aqmhsolve(std::span<double> storage, int maxEquations, std::span<double> row,
               std::span<double> reduced, int& error);
void aqmhsolvelayer(int layer, int maxEquations, std::span<double> storage, std::span<double> row,
                    std::span<double> reduced, int& error);

// Head correction at z in the layer: the surfaces of the sets whose polygon contains z.
double aqmhcorrection(int layer, Complex z);
// Basis function of point j at z.
double aqmhbasis(Complex z, int j);
// The basis of a set's constant.
double aqmhunit(Complex z);

// Empties the store (a new model).
void aqmhreset();

}  // namespace zyfon
