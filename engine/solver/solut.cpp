#include "engine/solver/solut.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/command/system.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"
#include "engine/model/registry.h"
#include "engine/numerics/linsolve.h"
#include "engine/numerics/thread_pool.h"
#include "engine/solver/coincide.h"
#include "engine/solver/enclosure_check.h"
#include "engine/solver/reference_equations.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

std::size_t solutAt(int i) {
    return static_cast<std::size_t>(i);
}

std::string i6(int value) {
    return format::integer(value, 6);
}

int unknownsOf(FamilyId id) {
    const FamilyEntry* entry = family(id);
    if (entry == nullptr || !entry->equations.unknowns.present()) return 0;
    return entry->equations.unknowns();
}

// The unknowns of every family, three lines on the message unit.
void reportUnknowns() {
    std::array<int, orders::kUnknownReport.size()> n{};
    for (std::size_t k = 0; k < n.size(); ++k) n[k] = unknownsOf(orders::kUnknownReport[k]);
    luwrite(kOutput, {"WELLS,LINE-SINKS,ARELS" + i6(n[0]) + i6(n[1]) + i6(n[2]),
                      "DROOTS,DOUBLETS,CURELS    " + i6(n[3]) + i6(n[4]) + i6(n[5]),
                      "VARELS,REFERENCE          " + i6(n[6]) + i6(n[7])});
}

void equationLimit(int count) {
    luwrite(kErrors, {"+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE MAXIMUM.",
                      "THIS NUMBER OF EQUATIONS IS " + i6(count) + " AND THE MAXIMUM IS " +
                          i6(kMaxEquations) + " +++"});
}

// The solution cannot be obtained: ITERATE stops, the strengths stay.
void failed(std::string_view message) {
    luwrite(kErrors, {message});
    QvSo.lSolutError = kTrue;
}

// Ends the progress display; an abort asked for meanwhile makes this the command's last solution.
void endProgress() {
    Logical abort = kFalse;
    luprogressinit(abort);
    if (isTrue(abort)) QvSo.nSolMax = QvSo.nSolutions - QvSo.nSolStart;
}

// Hands equation k of n to the elimination; a singular or ill-conditioned system ends the
// solution with its message.
bool eliminate(SolverStorage& s, int n, int k) {
    const std::size_t width = solutAt(n + 1);
    const LinsolveStatus status =
        linsolve(s.elimination, n, s.row.first(width), k, s.columnMap.first(width),
                 s.reducedRow.first(width), s.permutation.first(width));
    if (status == LinsolveStatus::kOk) return true;
    Logical abort = kFalse;
    luprogressinit(abort);
    failed(linsolveMessage(status));
    return false;
}

// Hands equations k .. k+count-1 of n, built ahead in `rows`, to the elimination together; a
// singular or ill-conditioned system ends the solution with its message.
bool eliminateTogether(SolverStorage& s, int n, int k, int count, std::span<const double> rows) {
    const std::size_t width = solutAt(n + 1);
    const LinsolveStatus status =
        linsolveRows(s.elimination, n, rows, k, count, s.row.first(width), s.columnMap.first(width),
                     s.reducedRow.first(width), s.permutation.first(width));
    // A dot for each equation eliminated, as if they had been handed in one at a time: all of
    // them, or those before the one that failed (a zero pivot's, recorded in the permutation, or
    // the last equation's when the matrix proved ill-conditioned).
    int eliminated = count;
    if (status == LinsolveStatus::kSingular) {
        eliminated = std::max(0, s.permutation[solutAt(n)] - k);
    }
    if (status == LinsolveStatus::kIllConditioned) eliminated = count - 1;
    for (int r = 0; r < eliminated; ++r) luprogressstep(10);
    if (status == LinsolveStatus::kOk) return true;
    Logical abort = kFalse;
    luprogressinit(abort);
    failed(linsolveMessage(status));
    return false;
}

}  // namespace

bool socount(SolverStorage& s, Logical& error) {
    ControlPointTable& t = s.table;
    for (;;) {
        const int layers = aqnlayers();
        QvSo.lSolutError = kFalse;
        for (int layer = 1; layer <= layers; ++layer) {
            forEachFamily(orders::kEquationPrepass, [&](const FamilyEntry& entry) {
                if (entry.equations.prepass.present()) entry.equations.prepass(layer, s);
            });
        }
        t.clear();
        forEachFamily(orders::kEquations, [&](const FamilyEntry& entry) {
            if (entry.equations.count.present()) entry.equations.count(1, layers, t);
        });
        // A family that cannot form its conditions has said why.
        if (isTrue(QvSo.lSolutError)) return false;
        if (t.nCp > kMaxControlPoints) {
            luwrite(kErrors,
                    {"+++THE NUMBER OF CONTROL POINTS (IN ITERATION) WILL EXCEED THE MAXIMUM.",
                     "THE NUMBER OF CONTROL POINTS IS " + i6(t.nCp) + " AND THE MAXIMUM IS " +
                         i6(kMaxControlPoints) + " +++"});
            QvSo.lSolutError = kTrue;
            return false;
        }
        for (int b = 1; b < t.nBlk; ++b) {
            const int p = t.iBlkCp[solutAt(b + 1)] - t.iBlkCp[solutAt(b)];
            const int q = t.iBlkEq[solutAt(b + 1)] - t.iBlkEq[solutAt(b)];
            if (p < q) {
                failed("+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++");
                return false;
            }
            if (p != q && p > kMaxBlockRows) {
                error = kTrue;
                luwrite(kErrors, {"+++THE NUMBER OF OVERSPECIFIED CONTROL POINTS IS LARGER THAN " +
                                  i6(kMaxBlockRows)});
                return false;
            }
        }
        if (!isTrue(QvMn.modelChanged) && !isTrue(QvSo.lCoinFound)) return true;
        if (!isTrue(lfsocoincident(t))) return true;
        if (isTrue(socheckcoincide(t))) {
            error = kTrue;
            luwrite(kErrors, {"CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; "
                              "SOLUTION INVALID"});
            return false;
        }
    }
}

bool soknown(SolverStorage& s) {
    const ControlPointTable& t = s.table;
    const int layers = aqnlayers();
    int counter = 0;
    forEachFamily(orders::kEquations, [&](const FamilyEntry& entry) {
        if (entry.equations.known.present()) entry.equations.known(layers, t, s.known, counter);
    });
    if (counter == t.nCp) return true;
    failed("+++ SOLUT: ERROR IN KNOWN VECTOR +++");
    return false;
}

namespace {

// Row i (in the block of first control point firstCp and first equation firstEq) from the row
// hooks, through the given partial rows, into row. Returns the number of columns the hooks gave;
// the row is finished only when that is nEq.
int buildRow(SolverStorage& s, PartialRows& rows, int nEq, int i, int firstCp, int firstEq,
             std::span<double> row) {
    ControlPointTable& t = s.table;
    const int layers = aqnlayers();
    rows.rDiag = 0.0;
    int column = 0;
    bnmarkpoint(t.zCp[solutAt(i)]);
    forEachFamily(orders::kEquations, [&](const FamilyEntry& entry) {
        if (entry.equations.row.present()) entry.equations.row(layers, i, column, t, rows);
    });
    bnunmarkall();
    if (column == nEq) sofinishrow(nEq, i, firstCp, firstEq, row, s.known[solutAt(i - 1)], t, rows);
    return column;
}

void rowLengthError() {
    Logical abort = kFalse;
    luprogressinit(abort);
    failed("+++ SOLUT: ROW OF INCORRECT LENGTH +++");
}

// The block of control point i: its first control point and first equation.
std::pair<int, int> blockOf(const ControlPointTable& t, int i) {
    const auto begin = t.iBlkCp.begin() + 1;
    const auto end = t.iBlkCp.begin() + t.nBlk + 1;
    const auto b = static_cast<std::size_t>(std::upper_bound(begin, end, i) - t.iBlkCp.begin() - 1);
    return {t.iBlkCp[b], t.iBlkEq[b]};
}

}  // namespace

void sobuildrows(SolverStorage& s, int nEq, int first, int count, std::span<double> rows,
                 std::span<int> columns) {
    const std::size_t width = solutAt(nEq + 1);
    parallelFor(solutAt(count), 1, [&](std::size_t r) {
        // Each thread fills its own partial rows; the polygon marks are the thread's own too.
        thread_local PartialRows partial;
        const int i = first + static_cast<int>(r);
        const auto [firstCp, firstEq] = blockOf(s.table, i);
        columns[r] = buildRow(s, partial, nEq, i, firstCp, firstEq, rows.subspan(r * width, width));
    });
}

namespace {

// Control points whose rows are built ahead together, in parallel, before they are handed to the
// elimination in order.
constexpr int kRowsAhead = 64;

// Builds and eliminates the rows of all control points. False when the solution was abandoned.
bool assemble(SolverStorage& s, int nEq) {
    const ControlPointTable& t = s.table;
    const std::size_t width = solutAt(nEq + 1);
    std::vector<double> ahead(solutAt(std::min(kRowsAhead, t.nCp)) * width);
    std::vector<int> columns(solutAt(kRowsAhead));
    int k = 0;
    int b = 1;
    for (int start = 1; start <= t.nCp; start += kRowsAhead) {
        const int count = std::min(kRowsAhead, t.nCp - start + 1);
        sobuildrows(s, nEq, start, count, ahead, columns);
        // The rows of control points with one equation each, from `plain` on, go to the
        // elimination together, before anything else is eliminated or reported.
        int plain = start;
        int plainCount = 0;
        const auto handOver = [&] {
            if (plainCount == 0) return true;
            const std::span<const double> rows(ahead.data() + solutAt(plain - start) * width,
                                               solutAt(plainCount) * width);
            const bool ok = eliminateTogether(s, nEq, k + 1, plainCount, rows);
            k += plainCount;
            plainCount = 0;
            return ok;
        };
        for (int i = start; i < start + count; ++i) {
            if (i > t.iBlkCp[solutAt(b + 1)] - 1) ++b;
            const int first = t.iBlkCp[solutAt(b)];
            const int last = t.iBlkCp[solutAt(b + 1)] - 1;
            const int firstEq = t.iBlkEq[solutAt(b)];
            const int lastEq = t.iBlkEq[solutAt(b + 1)] - 1;
            const bool overspecified = last - first != lastEq - firstEq;
            if (columns[solutAt(i - start)] != nEq) {
                if (handOver()) rowLengthError();
                return false;
            }
            const std::span<const double> row(ahead.data() + solutAt(i - start) * width, width);
            if (!overspecified) {
                if (plainCount == 0) plain = i;
                ++plainCount;
                continue;
            }
            if (!handOver()) return false;
            const std::size_t r = solutAt(i - first);
            for (std::size_t c = 0; c < width; ++c) s.blockArray[c * kMaxBlockRows + r] = row[c];
            if (i != last) continue;
            for (int j = 1; j <= lastEq - firstEq + 1; ++j) {
                sonormalrow(j, last - first + 1, firstEq, nEq + 1, s.row, s.blockArray,
                            kMaxBlockRows);
                if (!eliminate(s, nEq, ++k)) return false;
                luprogressstep(10);
            }
        }
        if (!handOver()) return false;
    }
    return true;
}

}  // namespace

void soprogressline(std::string_view text) {
    if (!isTrue(lflumsgconsole())) luwrite(kMessages, {text});
    luwrite(kOutput, {text});
}

void SOLUT(SolverStorage& s, Logical& error) {
    reportUnknowns();
    const int limited = sonunknowns();
    if (limited >= kMaxEquations) {
        equationLimit(limited);
        QvSo.lSolutError = kTrue;
        return;
    }
    if (!socheckenclosures()) {
        QvSo.lSolutError = kTrue;
        return;
    }
    if (!socount(s, error) || !soknown(s)) return;
    const int nEq = s.table.equations();
    const int layers = aqnlayers();

    soprogressline("SOLVING " + i6(nEq) + " EQUATIONS");
    if (nEq > kMaxEquations) {
        equationLimit(nEq);
        QvSo.lSolutError = kTrue;
        return;
    }
    if (!assemble(s, nEq)) return;
    endProgress();

    int counter = 0;
    const std::span<const double> solution = s.row.first(solutAt(nEq));
    forEachFamily(orders::kEquations, [&](const FamilyEntry& entry) {
        if (entry.equations.store.present()) entry.equations.store(layers, solution, counter);
    });
    if (counter != nEq) failed("+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++");
}

void sofirstsolution(SolverStorage& s) {
    if (!isTrue(QvSo.lSoFirst)) return;
    QvSo.lSoFirst = kFalse;
    auto prepare = [] {
        forEachFamily(orders::kPreliminary, [](const FamilyEntry& entry) {
            if (entry.equations.preliminary.present()) entry.equations.preliminary();
        });
    };
    // The reference constants are solved ahead whatever the aquifer's SOLVE switch says: the
    // families prepared below linearise about the heads they give (the switch only keeps the
    // zones' potential constants out of the model).
    ControlPointTable& t = s.table;
    PartialRows& rows = s.rows;
    const int n = aqnlayers();
    t.clear();
    rfeqcount(1, n, t);
    int counter = 0;
    rfeqknown(n, t, s.known, counter);
    soprogressline("SOLVING " + format::integer(n, 4) + " EQUATIONS");
    for (int i = 1; i <= n; ++i) {
        rows.rDiag = 0.0;
        int column = 0;
        rfeqrow(n, i, column, t, rows);
        if (column != n) {
            luwrite(kErrors, {"+++ SOLUT: ROW OF INCORRECT LENGTH +++"});
            return;
        }
        sofinishrow(n, i, 0, 0, s.row, s.known[solutAt(i - 1)], t, rows);
        if (!eliminate(s, n, i)) return;
        luprogressstep(10);
    }
    endProgress();
    counter = 0;
    rfeqstore(n, s.row.first(solutAt(n)), counter);
    if (counter != n) {
        luwrite(kErrors, {"+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++"});
        return;
    }
    prepare();
}

void soprepare(Workspace& workspace) {
    SolverStorage storage = sostorage(workspace);
    sofirstsolution(storage);
}

}  // namespace zyfon
