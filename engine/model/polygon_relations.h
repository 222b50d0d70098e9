// Relations between segments and stored polygons: segment crossings, the first crossing of a path
// step with a polygon's boundary, containment of one polygon in another, a segment running along
// a side, and the intersection of two polygons as a list of closed pieces.
//
// All work on the stored (counter-clockwise) polygons with node numbers taken cyclically, with the
// store's general tolerance t (qvbnstate().tolerance, local units) and its node tolerance fraction
// (qvbnstate().nodeTolerance[0]).
#pragma once

#include "engine/base/types.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

// Segment P-Q crosses segment A-B away from the ends of both; X the crossing point (0 when none).
Logical lfbnsegcross(const Complex& P, const Complex& Q, const Complex& A, const Complex& B,
                     Complex& X);
// lfbnsegcross holds for P-Q and some side of polygon k.
Logical lfbnsegcrosspoly(const Complex& P, const Complex& Q, int k);

// Crossing of the path step P->Q (R the path point before P, S the one after Q) with side j of
// polygon k. The first variant counts a step that starts on the side and passes through it; the
// second counts a crossing at a node once, as the start of the node's next side.
Logical lfbnsidecross(const Complex& P, const Complex& Q, const Complex& R, const Complex& S, int j,
                      int k, Complex& X);
Logical lfbnsidecross2(const Complex& P, const Complex& Q, const Complex& R, const Complex& S,
                       int j, int k, Complex& X);
// Nearest crossing (by distance from P; the lowest side wins ties) of the step with any side of
// polygon k, with the first or the second variant: true when one exists, X and side the winner.
Logical bnfirstcross(const Complex& P, const Complex& Q, const Complex& R, const Complex& S,
                     Complex& X, int& side, int k);
Logical bnfirstcross2(const Complex& P, const Complex& Q, const Complex& R, const Complex& S,
                      Complex& X, int& side, int k);

// Polygon p lies inside polygon q (touching q's boundary is allowed); crossing tells whether their
// boundaries cross. False for p = q.
Logical lfbninpoly(int p, int q, Logical& crossing);

// The boundaries of polygons p and q cross: a stretch of p's boundary lies inside q and another
// outside it (stretches along q's boundary count as neither), so that neither polygon lies inside
// the other and they are not apart either. Polygons that share sides or nodes, nested or side by
// side, do not cross. False for p = q.
Logical lfbnboundariescross(int p, int q);

// P-Q runs along a side of polygon k for more than the tolerance: side, the direction against the
// side's (same / opposite), the overlap length in world units and the polygon's signed area.
Logical lfbnsegonside(const Complex& P, const Complex& Q, int& side, int k, Logical& same,
                      Logical& opposite, double& length, double& area);

// The two polygons have the same nodes in the same cyclic order (possibly from another start).
Logical lfbnsamenodes(int p, int q);
// i, i - n or i + n lies in first - 1 .. last + 1.
Logical lfbnsiderange(int i, int n, int first, int last);

// Intersection of polygons p and q, piece by piece: clear the list with bncutclear, then call
// with piece = 1, 2, ... until done; after a call with found the list holds one closed piece.
// Every piece comes once, also where q is not convex and a piece holds no node of p (it is then
// traced from the crossing where a side of p enters q).
// A piece of more than 100 points is reported on the ERROR stream and ends the search.
void bnintersect(int& piece, int p, int q, Logical& found, Logical& done);
void bncutclear();
int bncutcount();
Complex bncutpoint(int j);  // j above the count taken as j - count, j <= 0 as j + count
void bndrawcut(const PlotPen& pen);
void bncutfail();  // "+++intersecting polygon could not be determined+++" on the ERROR stream

}  // namespace zyfon
