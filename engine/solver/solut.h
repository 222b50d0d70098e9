// One solution of the model, and the preliminary solution of the layer constants.
//
// SOLUT asks every family with unknowns for its control points, checks the counts against the
// limits, checks coinciding control points when the model has changed, gathers the known vector,
// builds one row per control point through the families' row hooks and hands the rows one by one
// to the progressive elimination: a normal block's rows directly, an overspecified block's rows
// replaced by its normal equations (least squares). The solved strengths go back to the families'
// store hooks. No matrix of the system is ever held; only an overspecified block keeps its rows,
// and the rows of the next 64 control points are built ahead, in parallel, before they are
// eliminated in order (all text and the progress stay on the calling thread). The hooks of a row
// built ahead have run even when an earlier row then ends the solution.
//
// Outcomes. A solution that could not be obtained leaves its message on the error unit and sets
// QvSo.lSolutError (a limit, a closed wall around a given discharge that nothing inside balances
// (enclosure_check.h), an underspecified block, a failed elimination, a hook that counted wrong) or
// the error argument (an oversized overspecified block, conflicting coinciding control points);
// ITERATE stops on either. Except for a store hook that counted wrong, the strengths keep their old
// values.
#pragma once

#include <span>
#include <string_view>

#include "engine/base/types.h"
#include "engine/command/workspace.h"
#include "engine/solver/equations.h"

namespace zyfon {

void SOLUT(SolverStorage& storage, Logical& error);

// The passes of SOLUT, for callers that time them apart:
// the counting pass (control points and blocks, the limits, the coincidence check) and the known
// vector, each false after its message when the solution cannot go on;
bool socount(SolverStorage& storage, Logical& error);
bool soknown(SolverStorage& storage);
// and the rows of control points first .. first + count - 1, built in parallel (each row by one
// thread, with partial rows and polygon marks of its own) into consecutive slices of nEq + 1
// values of rows; columns[r] receives the number of columns the hooks gave for row r, which is
// finished only when that is nEq. Nothing is printed.
void sobuildrows(SolverStorage& storage, int nEq, int first, int count, std::span<double> rows,
                 std::span<int> columns);

// The layer constants from the reference equations alone (also with the aquifer's SOLVE switch
// off), the aquifer's potential constants and the doublets' preparation: once after each soreset
// (QvSo.lSoFirst).
void sofirstsolution(SolverStorage& storage);

// Splits the engine's work storage and runs the preliminary solution when it is due.
void soprepare(Workspace& workspace);

// A progress line of the solver ("SOLVING", "ITERATION"): on the output unit unless the message
// unit is the console, and always on the message unit.
void soprogressline(std::string_view text);

}  // namespace zyfon
