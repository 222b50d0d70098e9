// Set-up of the well areas: the cut parts of the polygon sides that the circles of influence
// reach, the side functions that carry the jump of the cut-off kernel across them, the fit of
// those functions by line elements, and the side storage the point evaluation reads.
//
// Side function of a cut part (local coordinate Z of the cut part, Zc the well in it):
//   F(Z) = P1(Z) ln((Z - Zc)(Z - conj Zc)) - c (ln(Z - Zc) - ln(Z - conj Zc)) + P2(Z),
// built from the Bessel polynomials in powers of |Z - Zc|^2 (wadistpoly); on the cut part its
// real part is minus the kernel, its imaginary part the stream function, continued from one cut
// side into the next and 0 at the start of the first. Each cut part becomes a side of the side
// lists of the two layers the well acts on (+ in the layer of its boundary, - in the one above),
// with the Chebyshev fit of s F (real and imaginary parts) and point sinks at its cut ends.
#pragma once

#include <span>

#include "engine/base/types.h"
#include "engine/elements/wellarea/wellarea_record.h"

namespace zyfon {

// Builds the side lists and fills the side storage for every well; work is the fit's scratch,
// a square array of side x side values.
void wasetup(std::span<double> work, int side, int& error);
// A side storage of ns sides, order n and nfar far-field terms (negative sizes count as 0), zeroed.
WellAreaSideStore wastorecreate(int ns, int n, int nfar);
// The side storage replaced by one sized by the polygon side lists and the record's settings.
void wastorealloc(int& error);
void wastoreadd(int mode, int h, const double* c, int count, int part, bool sign);
// The series of stored side h as an evaluation reads them: views into the side storage, with
// the numbers of terms it holds up to the record's order and number of far-field terms (the terms
// the storage lacks are zero, so the series end there). Nothing is copied: evaluations on several
// threads at once share nothing but the storage they read.
struct WaSideSeries {
    const Complex* a = nullptr;            // the fitted polynomial P: order + 1 coefficients
    const Complex* b = nullptr;            // its companion Q: order coefficients
    const Complex* far = nullptr;          // the far field: nfar coefficients
    int order = 0;                         // as stored, at most the record's
    int nfar = 0;                          // as stored, at most the record's
    double mstart = 0.0, mend = 0.0;       // the end-point sinks
    Logical start = kFalse, end = kFalse;  // whether they are there
};
WaSideSeries wastoreload(int h);
void wastorefree(int& error);
// The part of a side within the circle of influence: loc is the circle's centre and radius its
// radius, both in the side's local coordinate (the side from -1 to +1); t1 < t2 the ends of the
// part, clipped to the side. False when the circle does not reach the side.
bool wacutpart(Complex loc, double radius, double& t1, double& t2);
void waclipsides(int well);
void wasetelement(int well);
Complex wasidefunction(Complex z, int side, int well);
Complex wasidefunctionlocal(Complex z, int side, int well);
Complex wasidefit(Complex z);

}  // namespace zyfon
