// The family equation protocol: the control-point table through which every family with unknowns
// describes its equations, the partial rows its row hook fills, and the views of the engine's
// work storage one solution uses.
//
// Numbering. Control points, equations and unknowns are numbered from 1 in the family order of
// the solver (varels, curvilinear elements, reference points, wells, line sinks, area sinks,
// double-root elements, doublets; registry.h). The columns of the table and of the partial rows
// are indexed by those numbers directly (slot 0 is unused). Equation numbers coincide with unknown
// numbers.
//
// Blocks. The control points fall into consecutive blocks: block b covers control points
// iBlkCp[b] .. iBlkCp[b+1]-1 and equations iBlkEq[b] .. iBlkEq[b+1]-1. Entry nBlk is always the
// open, empty block after the last closed one, so the system has iBlkEq[nBlk] - 1 equations. A
// block with as many control points as equations is normal; one with more is overspecified and
// fitted by least squares; one with fewer makes the system underspecified.
//
// Condition codes (iCpKind): the quantity a row evaluates at zCp in layer iCpLayer, for unit
// strengths: 1 the discharge potential, 2 the stream function, 3 Im(W zCp2) and 4 Re(W zCp2) with
// W = Qx - i Qy and zCp2 a direction, 5 and above a condition of the family's own. A negative code
// makes a difference: the same quantity at zCp2 in layer iCpLayer2, times rCpFactor2, is
// subtracted.
//
// The hooks (registry.h): count appends control points with add() and closes its blocks; known
// writes one right-hand side per control point in count order; row walks all of its unknowns in
// store order, each with PartialRows::add(); store takes the new strengths in the same order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/workspace.h"

namespace zyfon {

inline constexpr int kMaxBlockRows = kWorkBlockRows;  // control points of an overspecified block

// Condition codes.
inline constexpr int kCodePotential = 1;
inline constexpr int kCodeStreamFunction = 2;
inline constexpr int kCodeDischargeIm = 3;
inline constexpr int kCodeDischargeRe = 4;
inline constexpr int kCodeOwn = 5;

struct ControlPointTable {
    ControlPointTable();

    int nCp = 0;                     // control points appended so far
    std::vector<Complex> zCp;        // the control point
    std::vector<int> iCpLayer;       // layer in which the condition is evaluated
    std::vector<double> rCpFactor;   // factor of the quantity at zCp
    std::vector<Complex> zCp2;       // second point of a difference, or a direction (codes 3, 4)
    std::vector<int> iCpLayer2;      // layer of the second point
    std::vector<double> rCpFactor2;  // factor of the quantity at the second point
    std::vector<int> iCpKind;        // condition code
    std::vector<double> rCpAux;      // first strength term (varels only)
    std::vector<double> rCpAux2;     // second strength term (varels only)
    std::vector<int> iCpAux;         // curvilinear elements only
    std::vector<Logical> lCpFlag;    // with lUnkFlag of an unknown: coefficient taken unscaled

    int nBlk = 1;             // the open block
    std::vector<int> iBlkCp;  // first control point of each block
    std::vector<int> iBlkEq;  // first equation of each block

    // No control points, one open block starting at control point 1 and equation 1.
    void clear();
    // Appends a control point: nCp + 1, with every column of its slot cleared. The slot to fill
    // is returned; past the capacity it is a scratch slot (nCp keeps counting, so the solver can
    // refuse the count).
    int add();
    // Block-closing rule: when the open block received control points, it is closed with the given
    // number of equations (a normal block: its number of control points) and a new open block
    // follows. An empty open block is left as it is.
    void closeBlock();
    void closeBlock(int equations);
    // The same without the test for an empty open block: a block of no control points and the
    // given number of equations (which the solver then refuses as underspecified).
    void closeBlockAlways(int equations);
    // Equations of the closed blocks.
    int equations() const { return iBlkEq[static_cast<std::size_t>(nBlk)] - 1; }
};

struct PartialRows {
    PartialRows();

    std::vector<double> rRow1;      // coefficients of the unknowns at zCp
    std::vector<double> rRow2;      // coefficients at zCp2 (negative codes)
    std::vector<Logical> lUnkFlag;  // per unknown: see lCpFlag
    double rDiag = 0.0;             // added to the block-diagonal coefficient of the row

    // The next unknown: column + 1, with its entries cleared. Returns the slot to fill (a scratch
    // slot past the capacity; the solver refuses a row of the wrong length).
    int add(int& column);
};

// Views of the engine's work storage for one solution. The work vector is split as the solve
// commands split it: the known vector (one value per control point), then three parts of
// kMaxEquations + 1 values: the row vector, the column map and the reduced row of the elimination.
struct SolverStorage {
    std::span<double> elimination;  // packed reduced matrix of the elimination
    std::span<double> known;        // the known vector: known[i - 1] belongs to control point i
    std::span<double> row;          // row handed to the elimination; the solution after the last
    std::span<int> columnMap;       // elimination work
    std::span<double> reducedRow;   // elimination work
    std::span<int> permutation;     // elimination work
    std::span<double> blockArray;   // rows of an overspecified block, column-major, kMaxBlockRows
    ControlPointTable& table;
    PartialRows& rows;
};

// The solver's control-point table and partial rows, and the storage views on the engine's work
// storage.
ControlPointTable& sotable();
PartialRows& sorows();
SolverStorage sostorage(Workspace& workspace);

// Builds the equation row of control point i (in block b's first control point firstCp and first
// equation firstEq) from the partial rows into row[0 .. nEq]: coefficient j is rRow1[j], times
// rCpFactor[i] unless both lCpFlag[i] and lUnkFlag[j] are set, minus rCpFactor2[i] rRow2[j] for a
// negative code, plus rDiag where i - firstCp = j - firstEq; row[nEq] is the known value.
void sofinishrow(int nEq, int i, int firstCp, int firstEq, std::span<double> row, double known,
                 const ControlPointTable& table, const PartialRows& rows);

// Normal equation of the j-th unknown g = firstEq + j - 1 of an overspecified block from its m
// stored rows B (column-major, leading dimension ld): row[c] = sum over r of B[r, c] B[r, g] for
// the columns c = 1 .. columns (the last gives the right-hand side).
void sonormalrow(int j, int m, int firstEq, int columns, std::span<double> row,
                 std::span<const double> block, int ld);

// The separating boundaries whose leaky elements a count over the layers firstLayer..lastLayer
// takes (of `layers` in use): the boundaries between those layers; for one layer the boundaries
// at its top and bottom, only boundary 1 for the first layer and only the last for the bottom one.
struct BoundaryRange {
    int first;
    int last;
};
BoundaryRange eqboundaryrange(int firstLayer, int lastLayer, int layers);

}  // namespace zyfon
