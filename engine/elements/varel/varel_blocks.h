// The varel coefficient blocks of the approximate mode: per control point (a varel point and one
// side of its polygon) the fitted A block (N_t + 1 coefficients of the jump function in powers of
// Z), B block (N_t coefficients of the regular part of its Cauchy integral) and far block (N_f
// coefficients of the series in 1/Z); and per side of every varel polygon their strength-weighted
// sums over the polygon's points with the polygon's constant component, per polygon the summed
// logarithm coefficient (record QvQv). N_t = qvapterms, N_f = qvfterms.
//
// Also here: the parameter-estimation step that hands the varel points of parameter-estimation
// polygons to the aquitard data, and the front end's phreatic-storage entry.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// The three point blocks, 1-based (entry 0 unused), laid out control point after control point.
struct VarelPointBlocks {
    std::vector<Complex> a;
    std::vector<Complex> b;
    std::vector<Complex> far;
};
extern VarelPointBlocks qvPointBlocks;

// Block starts of control point (position m, side j, polygon k).
std::int32_t qvcoefstart1(std::int32_t m, std::int32_t j, std::int32_t k);
std::int32_t qvcoefstart(std::int32_t m, std::int32_t j, std::int32_t k);
std::int32_t qvfarstart(std::int32_t m, std::int32_t j, std::int32_t k);
// Starts of the summed blocks of side j of polygon k, and a polygon's lengths.
std::int32_t qvsumstart1(std::int32_t j, std::int32_t k);
std::int32_t qvsumstart(std::int32_t j, std::int32_t k);
std::int32_t qvsumfarstart(std::int32_t j, std::int32_t k);
std::int32_t qvsumlen1(std::int32_t k);
std::int32_t qvsumlen(std::int32_t k);
std::int32_t qvsumfarlen(std::int32_t k);

// Allocates the three point blocks (zeroed) for all control points of the last set-up and records
// their lengths in QvQv.qvworklengths; error 0, or nonzero with the two-line message when the
// storage cannot be had.
void qvblockalloc(std::int32_t& error);
// Reallocates the point blocks with the lengths QvQv.qvworklengths holds (after a solution file
// was read); error as qvblockalloc.
void qvblockrealloc(std::int32_t& error);
// Copies count fitted coefficients into block 1 (A), 2 (B) or 3 (far) of control point
// (m, j, k): pass 1 makes each entry (value, 0), pass 0 adds the value as the imaginary part.
void qvblockstore(std::int32_t block, std::int32_t m, std::int32_t j, std::int32_t k,
                  const double* values, std::int32_t count, std::int32_t pass);

// Summed blocks: all cleared (their used lengths recorded), those of the head-dependent polygons
// cleared; rebuilt from the given points, and from the head-dependent and storage points with
// their current strengths (both leave out the EXTRA-marked points of the latter).
void qvsumclear();
void qvsumclearsolved();
void qvsumgiven();
void qvsumsolved();

// The VAREL command PUTA: the varel points of the parameter-estimation polygons as resistance or
// leaky data points of the aquitards, replacing those of the previous call.
void qvpedatapoints();

// The front end's phreatic-storage entry: out[e - 1] = e c (e = 1 .. n), value = 2 Re c.
void qvphreatic(Complex node1, Complex node2, Complex c, double& value, Complex* out,
                std::int32_t n);

}  // namespace zyfon
