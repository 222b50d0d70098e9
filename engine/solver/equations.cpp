/*
 * Keeps the table of control points and blocks that describes the equations, and turns partial
 * rows into finished rows of the system. For each solve the table is cleared, filled with add()
 * and split by the closeBlock calls; rows are then filled through PartialRows::add and completed
 * by sofinishrow, with sonormalrow forming the normal equations of overspecified blocks. Table and
 * rows are single shared objects, and sostorage bundles them with views of the workspace. Counts
 * may run past the capacity while the slots written stay within the arrays.
 */
#include "engine/solver/equations.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace zyfon {

namespace {

// 1-based slots 1..capacity, and one scratch slot after them.
constexpr int kCpSlots = kMaxControlPoints + 2;
constexpr int kScratchCp = kMaxControlPoints + 1;
// A closed block holds at least one control point, so kMaxControlPoints + 1 block entries cover
// every table the solver accepts; the scratch entry takes the closings of a refused count.
constexpr int kBlockSlots = kMaxControlPoints + 3;
constexpr int kScratchBlock = kMaxControlPoints + 2;
constexpr int kColumnSlots = kMaxEquations + 2;
constexpr int kScratchColumn = kMaxEquations + 1;
constexpr std::size_t kColumns = kMaxEquations + 1;

// Only changes the type; no 1 is subtracted. Zero-based spans such as row therefore need the
// explicit shift where they are indexed.
std::size_t equationAt(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

ControlPointTable::ControlPointTable()
    : zCp(kCpSlots),
      iCpLayer(kCpSlots),
      rCpFactor(kCpSlots),
      zCp2(kCpSlots),
      iCpLayer2(kCpSlots),
      rCpFactor2(kCpSlots),
      iCpKind(kCpSlots),
      rCpAux(kCpSlots),
      rCpAux2(kCpSlots),
      iCpAux(kCpSlots),
      lCpFlag(kCpSlots),
      iBlkCp(kBlockSlots),
      iBlkEq(kBlockSlots) {
    clear();
}

// Only the counters and the first block entry are reset. Old values stay in the columns until
// add() clears the slot it hands out.
void ControlPointTable::clear() {
    nCp = 0;
    nBlk = 1;
    iBlkCp[1] = 1;
    iBlkEq[1] = 1;
}

int ControlPointTable::add() {
    ++nCp;
    // The count goes on but the slot stops at the scratch one, so a family can fill in what it
    // gets without testing the capacity. Callers must use the returned slot and not nCp as the
    // index.
    const std::size_t i = equationAt(std::min(nCp, kScratchCp));
    zCp[i] = Complex();
    iCpLayer[i] = 0;
    rCpFactor[i] = 0.0;
    zCp2[i] = Complex();
    iCpLayer2[i] = 0;
    rCpFactor2[i] = 0.0;
    iCpKind[i] = 0;
    rCpAux[i] = 0.0;
    rCpAux2[i] = 0.0;
    iCpAux[i] = 0;
    lCpFlag[i] = kFalse;
    return static_cast<int>(i);
}

void ControlPointTable::closeBlock() {
    // The points added since the block opened: with the open block starting at 4 and nCp = 6, this
    // gives 3 equations.
    closeBlock(nCp + 1 - iBlkCp[equationAt(nBlk)]);
}

void ControlPointTable::closeBlock(int equations) {
    if (iBlkCp[equationAt(nBlk)] >= nCp + 1) return;
    closeBlockAlways(equations);
}

void ControlPointTable::closeBlockAlways(int equations) {
    // Read before nBlk moves on, as the new entry continues from it. A block opened at equation 4
    // and closed with 2 equations makes the next one start at 6. Once nBlk rests on the scratch
    // entry, that entry is both read and rewritten, so the equation total keeps growing.
    const int previous = iBlkEq[equationAt(nBlk)];
    nBlk = std::min(nBlk + 1, kScratchBlock);
    iBlkCp[equationAt(nBlk)] = nCp + 1;
    iBlkEq[equationAt(nBlk)] = previous + equations;
}

PartialRows::PartialRows() : rRow1(kColumnSlots), rRow2(kColumnSlots), lUnkFlag(kColumnSlots) {}

// rDiag belongs to the whole row and is not reset here.
int PartialRows::add(int& column) {
    ++column;
    const std::size_t j = equationAt(std::min(column, kScratchColumn));
    rRow1[j] = 0.0;
    rRow2[j] = 0.0;
    lUnkFlag[j] = kFalse;
    return static_cast<int>(j);
}

ControlPointTable& sotable() {
    static ControlPointTable table;
    return table;
}

PartialRows& sorows() {
    static PartialRows rows;
    return rows;
}

// The spans refer to the workspace's own storage and copy nothing, so they hold only as long as
// that storage stays in place.
SolverStorage sostorage(Workspace& workspace) {
    std::span<double> work = workspace.work;
    std::span<double> rest = work.subspan(kMaxControlPoints);
    // The three parts follow the known vector without overlap: row, column map, reduced row. The
    // map occupies the middle third, so writing doubles to that stretch through the work vector
    // destroys it.
    const std::size_t part = rest.size() / 3;
    // The column map holds integers in the work vector's storage, which is raw bytes that either
    // view may use (workspace.h).
    auto* mapBytes = reinterpret_cast<std::byte*>(rest.subspan(part, part).data());
    std::span<int> columnMap(std::launder(reinterpret_cast<int*>(mapBytes)), kColumns);
    return SolverStorage{
        .elimination = workspace.elimination,
        .known = work.first(kMaxControlPoints),
        .row = rest.first(part),
        .columnMap = columnMap,
        .reducedRow = rest.subspan(2 * part, part),
        .permutation = workspace.integerBlock7,
        .blockArray = workspace.workBlock,
        .table = sotable(),
        .rows = sorows(),
    };
}

void sofinishrow(int nEq, int i, int firstCp, int firstEq, std::span<double> row, double known,
                 const ControlPointTable& table, const PartialRows& rows) {
    const std::size_t cp = equationAt(i);
    const double factor = table.rCpFactor[cp];
    const double factor2 = table.rCpFactor2[cp];
    const bool exempt = isTrue(table.lCpFlag[cp]);
    const bool difference = table.iCpKind[cp] < 0;
    const int diagonal = i - firstCp + firstEq;
    for (int j = 1; j <= nEq; ++j) {
        const std::size_t c = equationAt(j);
        // The exemption spares only the first term; the second point's term is scaled regardless.
        // With factor 2, rRow1 = 3, factor2 = 0.5 and rRow2 = 4 the coefficient is 6 - 2 = 4, and
        // 3 - 2 = 1 when exempt.
        double value = exempt && isTrue(rows.lUnkFlag[c]) ? rows.rRow1[c] : factor * rows.rRow1[c];
        if (difference) value -= factor2 * rows.rRow2[c];
        if (j == diagonal) value += rows.rDiag;
        row[c - 1] = value;
    }
    // The known value goes right after the nEq coefficients, so row needs room for nEq + 1 values.
    row[equationAt(nEq)] = known;
}

void sonormalrow(int j, int m, int firstEq, int columns, std::span<double> row,
                 std::span<const double> block, int ld) {
    const std::size_t lead = equationAt(ld);
    // Start of the column of unknown firstEq + j - 1, counted from zero: firstEq = 4 and j = 2
    // give unknown 5, at 4 * ld.
    const std::size_t g = equationAt(firstEq + j - 2) * lead;
    for (int c = 1; c <= columns; ++c) {
        const std::size_t column = equationAt(c - 1) * lead;
        double sum = 0.0;
        // Only the first m of the ld places in a column are read. Columns (1, 2) and (3, 4) give 3
        // + 8 = 11.
        for (int r = 0; r < m; ++r) sum += block[column + equationAt(r)] * block[g + equationAt(r)];
        row[equationAt(c - 1)] = sum;
    }
}

BoundaryRange eqboundaryrange(int firstLayer, int lastLayer, int layers) {
    if (firstLayer != lastLayer) return {1, lastLayer - 1};
    if (firstLayer == 1) return {1, 1};
    if (firstLayer == layers) return {layers - 1, layers - 1};
    // An inner layer has a boundary on either side: layer 3 of 5 gives 2 and 3, while bottom layer
    // 5 has been answered above with 4 alone.
    return {firstLayer - 1, firstLayer};
}

}  // namespace zyfon
