// Superblocks: faster evaluation at many points.
//
// A box window is divided into nx columns of square boxes of side w (rows are added upward until
// the window is covered). For every box and layer the elements far from the box are replaced by
// one power series about the box centre zc, with Z = (z - zc)/R and R = w/sqrt(2):
//   Omega = a1 + a2 Z + ... + an Z^(n-1),   W = -(1/R)(a2 + 2 a3 Z + ... + (n-1) an Z^(n-2)).
// A pseudo-box (number of boxes + 1) stands for everything outside the window; its series is a
// far-field expansion about the window centre with d = z - zc, Y = R2/d, R2 half the diagonal:
//   Omega = a1 log d + a2 + a3 Y + ... + an Y^(n-2),   W = -dOmega/dz.
// The families keep the near elements of every box in their own lists (registry box hooks) and
// decide near or far with the tests below. Series are evaluated in double from the float centres
// and radii; the single-precision forms narrow the point and the result.
//
// Box k of column i and row j is k = (j - 1) nx + i; columns run from x1 to the right, rows from
// y1 upward.
#pragma once

#include <array>
#include <span>

#include "engine/base/types.h"
#include "engine/model/limits.h"
#include "engine/model/superblock_box.h"

namespace zyfon {

inline constexpr int kMaxBoxColumns = 10;
inline constexpr int kMaxBoxRows = 10;

struct QvSbRecord {
    Logical on = kFalse;         // superblock evaluation switched on
    float x1 = 0.0f, y1 = 0.0f;  // box window, lower left
    float x2 = 0.0f, y2 = 0.0f;  // box window, upper right (layout grows it to whole boxes)
    int boxes = 0;               // nx * ny; the outside pseudo-box is boxes + 1
    float tolerance = -1e-5f;    // margin of the box search; negative: fraction of the plot
                                 // window's diagonal, made a length at layout
    int nx = 10;                 // columns
    int ny = 0;                  // rows
    float w = 1.0f;              // box side
    float h = 0.5f;              // half the box side
    std::array<ComplexF, kMaxBoxSlots + 1> centre{};  // box centres; slot boxes + 1: window centre
    float radius = 0.0f;                              // R = w/sqrt(2)
    float outsideRadius = 0.0f;                       // R2, half the window diagonal
    std::array<float, kMaxBoxColumns + 1> columnCentre{};
    std::array<float, kMaxBoxRows + 1> rowCentre{};
    Logical draw = kFalse;  // draw the boxes with the model
    int terms = 10;         // terms of every series, at most 50
    // Series coefficients a(k) of (box, layer), k = 1..terms at [layer][box][k - 1].
    std::array<std::array<std::array<Complex, kMaxBoxTerms>, kMaxBoxSlots + 1>, kMaxLayers + 1>
        coefficients{};
};

extern QvSbRecord QvSb;

// The SUPERBLOCK menu: box window, columns, series terms, search tolerance, drawing, on and off.
void sbinput();

Logical lfsbactive();
void sboff();
void sbsetactive(Logical value);
int sbnboxes();
int sboutside();
// The box that contains z, else the outside pseudo-box.
int sbfindbox(ComplexF z);
int sbboxindex(int column, int row);
// The box's series stands for its far elements at z: always in a box of the window; in the outside
// pseudo-box only farther from the window centre than every element its series holds (nearer,
// the far-field series diverges and the elements must be summed directly).
Logical lfsbseriesholds(int box, int layer, ComplexF z);
// The last build stopped at an overflowing near list: superblocks stay off until a build
// completes (ON and a layout do not switch them on meanwhile).
Logical lfsbbuildfailed();
// The near lists and series stored belong to another layout or number of terms than the one laid
// out now (the layout changed after the last build or read): neither the sums nor a solution
// file may use them until a build.
Logical lfsbliststale();

Complex sbpotential(int box, int layer, Complex z);
ComplexF sbpotentialsp(int box, int layer, ComplexF z);
Complex sbdischarge(int box, int layer, Complex z);
ComplexF sbdischargesp(int box, int layer, ComplexF z);

// Far tests of the families, with reach a = factor * size.
Logical lfsbfarline(int box, ComplexF z1, ComplexF z2, float factor, float size);
Logical lfsbfarpoint(int box, ComplexF z, float factor, float size);
// How a polygon (n nodes, centre c, radius r) lies to the box, with margin s: true when its
// boundary crosses the box; otherwise `in` tells that the polygon lies in the box and `contains`
// that it contains the box.
Logical sbpolygonbox(int box, int n, std::span<const ComplexF> nodes, ComplexF c, float r, float s,
                     Logical& in, Logical& contains);
// The corners zc -+ h -+ ih counter-clockwise from the lower left, then the first again.
void sbboxcorners(int box, std::array<ComplexF, 5>& corners);
Logical lfsbnodeinbox(int box, ComplexF point);

// Lays out the boxes over the box window, growing it upward to whole boxes (status 0,
// superblocks on unless the last build failed), or refuses with a message (status -1, the switch
// unchanged): no columns, a window without width or height, more than 101 boxes, or more than 10
// columns or rows.
void sblayout(int& status);
// Builds the near lists and the series of every box and layer; stops at the first family whose
// list of a box overflows, and then switches superblocks off with a message.
void sbboxing();
// With the draw switch on: the box window's left and bottom edges, the right edge of every column
// and the top edge of every row, and a marker at every box centre.
void sbdraw();
// After a solution file was read: what the last build left besides the record (the outside
// series' reach, whether the build completed), from the boxes and the elements read.
void sbafterread();
void sbreset();

}  // namespace zyfon
