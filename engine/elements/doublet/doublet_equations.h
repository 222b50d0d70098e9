// The doublets' part of the solution: the preparation of side data and control points, the
// equation hooks and the accuracy report.
//
// The unknowns are the strengths a(1..N) of every doublet. Each doublet forms one block of C rows
// (its control points, the Chebyshev nodes of the element) for its N unknowns. A row asks that
// the heads on the two sides agree, linearised about the current solution: with the
// transmissivities T+ (left) and T- (right) at the current head,
//   T- (PhiL - Phi+) = T+ (PhiR - Phi-),
// so that ITERATE converges the nonlinear condition.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

// Side data, Chebyshev columns and control points of every doublet.
void dbprepare();
// Every doublet holds the side data and control points that dbprepare would give it now: the
// aquifer has not changed under the doublets since they were prepared (or read from a solution
// file).
bool dbprepared();

void dbeqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void dbeqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void dbeqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void dbeqstore(int layers, std::span<const double> solution, int& counter);
// "DOUBLET ITER:MAX ER,AV ER,ACC " with the largest and the mean head difference across the
// doublets and the accuracy; converged when the mean is within the accuracy (never for NaN).
double dbaccuracy(Logical& converged, double accuracy);

// The potentials on the left and right of element i at its point z from the current solution
// (the potential without the element's own part, plus and minus half its jump and the jump of the
// constants), and the heads they give with the side properties.
struct DoubletSides {
    double phiLeft = 0.0;
    double phiRight = 0.0;
    double headLeft = 0.0;
    double headRight = 0.0;
};
DoubletSides dbsides(int layer, int i, Complex z);

// The first doublet with a strength or far-field coefficient that is not a finite number;
// nullopt when there is none.
std::optional<std::string> dbnonfinite();

// The doublets in an enclosure (enclosure_geometry.h): they take out nothing, but their conditions
// tie the potentials on their two sides to the heads there, so they take part in fixing the level
// where they lie.
void dbcontents(const Enclosure& enclosure, EnclosureContents& contents);

}  // namespace zyfon
