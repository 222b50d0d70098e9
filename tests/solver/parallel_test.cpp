// The parallel paths give the single-thread results bit for bit: the grid, the rows of the
// assembly and the solution of a model with every built family (two layers, reference points,
// uniform flow, rain and ponds, given, head, transient and multi-aquifer wells, given, head,
// resistance and multi-resistance line sinks), computed at 1 and at 4 threads.
#include <cstring>
#include <string>
#include <vector>

#include "engine/command/workspace.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"
#include "engine/numerics/thread_pool.h"
#include "engine/output/gridcompute.h"
#include "engine/solver/solut.h"
#include "solver_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Lattices of head wells and head line sinks large enough that the elimination takes its
// parallel path, around every other kind of element.
std::vector<std::string> everyFamily() {
    std::vector<std::string> lines = twoLayerAquifer(60.0, 58.0);
    lines.insert(lines.end(),
                 {"given", "unif 0.02 30", "rain 0.0005 100 200 800 500 30", "pond",
                  "-800 900 120 0.002", "500 -700 60 -0.001", "return", "linesink", "head"});
    for (int k = 0; k < 220; ++k) {
        const int x = -1400 + 90 * (k % 30);
        const int y = -1300 + 300 * (k / 30);
        lines.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 40) +
                        " " + std::to_string(y + 25) + " 58");
    }
    lines.insert(lines.end(),
                 {"resi", "600 1000 700 2000 57 5 10", "mres", "-1200 -300 -900 -350 59 3 6 58.5 8",
                  "give", "-500 1200 -200 1300 0.05", "return", "well", "layer 1", "head"});
    for (int k = 0; k < 200; ++k) {
        lines.push_back(std::to_string(-1355 + 90 * (k % 30)) + " " +
                        std::to_string(-1150 + 300 * (k / 30)) + " 57.5 0.3");
    }
    lines.insert(lines.end(),
                 {"give", "100 220 300 0.3", "mult 2", "310 -290 800 0.3", "twel", "-300 400 [T1]",
                  "300 0.1 2 0.001", "layer 2", "head", "-210 -95 56 0.25", "return"});
    return lines;
}

struct Solved {
    std::vector<float> wells, lineSinks, constants;
};

Solved strengths() {
    Solved s;
    for (int i = 1; i <= QvWl.nwl; ++i) s.wells.push_back(QvWl.qw[i]);
    for (int i = 1; i <= QvLs.nls; ++i) s.lineSinks.push_back(QvLs.qls[i]);
    for (int l = 1; l <= 2; ++l) s.constants.push_back(QvRf.constant[static_cast<std::size_t>(l)]);
    return s;
}

// Bitwise equality of two arrays of numbers, reported at the first difference.
template <typename T>
::testing::AssertionResult sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
            return ::testing::AssertionFailure()
                   << "entry " << i << ": " << a[i] << " against " << b[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class ParallelTest : public SolverTest {
  protected:
    void TearDown() override {
        setParallelThreads(0);
        SolverTest::TearDown();
    }

    // The model solved at the given number of threads (elimination and assembly included), from a
    // fresh engine state each time.
    Solved solveAt(int threads) {
        SolverTest::TearDown();
        SolverTest::SetUp();
        setParallelThreads(threads);
        const batch::RunResult r = run(everyFamily() + std::vector<std::string>{"solve", "solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL"))) << r.text;
        EXPECT_THAT(r.text, HasSubstr("SOLVING    427 EQUATIONS"));
        return strengths();
    }

    // A grid of the value function over the model at the given number of threads.
    static std::vector<float> gridAt(int threads, GridValueFn f) {
        setParallelThreads(threads);
        grputwindow(-1500.0f, -1400.0f, 1500.0f, 1400.0f);
        std::span<float> values = mnworkspace().grid;
        Grid.NX = 61;
        std::int32_t nxout = 0;
        grsetup(values, nxout, kGridSide);
        grfill(values, nxout, f);
        return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(Grid.NX * Grid.NY)};
    }

    // The known vector of the last rows built.
    static std::vector<double> knownVector() {
        SolverStorage s = sostorage(mnworkspace());
        return {s.known.begin(), s.known.begin() + s.table.nCp};
    }

    // Every row of the model's system at the given number of threads. The rows of resistance line
    // sinks remember the head they were built with, so each build starts from the same record.
    static std::vector<double> rowsAt(int threads, const QvLsRecord& lineSinks) {
        setParallelThreads(threads);
        QvLs = lineSinks;
        SolverStorage s = sostorage(mnworkspace());
        Logical error = kFalse;
        EXPECT_TRUE(socount(s, error));
        EXPECT_TRUE(soknown(s));
        const int nEq = s.table.equations();
        const auto width = static_cast<std::size_t>(nEq + 1);
        std::vector<double> rows(static_cast<std::size_t>(s.table.nCp) * width);
        std::vector<int> columns(static_cast<std::size_t>(s.table.nCp));
        sobuildrows(s, nEq, 1, s.table.nCp, rows, columns);
        for (int c : columns) EXPECT_EQ(c, nEq);
        return rows;
    }
};

TEST_F(ParallelTest, TheSolutionIsTheSameAtOneAndAtFourThreads) {
    const Solved one = solveAt(1);
    ASSERT_GT(QvWl.nwl, 200);
    ASSERT_EQ(QvWl.ntrans[1], 1);
    ASSERT_GT(QvLs.nls, 220);
    const Solved four = solveAt(4);
    EXPECT_TRUE(sameBits(one.wells, four.wells));
    EXPECT_TRUE(sameBits(one.lineSinks, four.lineSinks));
    EXPECT_TRUE(sameBits(one.constants, four.constants));
}

TEST_F(ParallelTest, GridsAndRowsAreTheSameAtOneAndAtFourThreads) {
    solveAt(4);
    const std::int32_t evaluations = mnevalcount();
    const std::vector<float> head = gridAt(1, mngridhead);
    const std::int32_t perGrid = mnevalcount() - evaluations;
    EXPECT_TRUE(sameBits(head, gridAt(4, mngridhead)));
    // Every node counted once, whichever thread evaluated it.
    EXPECT_EQ(mnevalcount() - evaluations, 2 * perGrid);
    EXPECT_GE(perGrid, Grid.NX * Grid.NY);
    EXPECT_TRUE(sameBits(gridAt(1, mngridpsi), gridAt(4, mngridpsi)));
    EXPECT_TRUE(sameBits(gridAt(1, mngridleakage), gridAt(4, mngridleakage)));
    const QvLsRecord lineSinks = QvLs;
    EXPECT_TRUE(sameBits(rowsAt(1, lineSinks), rowsAt(4, lineSinks)));
}

// A model of every family that a model file holds but the varels (wells of every kind, line
// sinks, area sinks, aquitard points, curvilinear strings of every kind, doublets, variable
// density and a well area in two layers), solved: the known vector and the rows of its next
// solution are the same bit for bit at any number of threads, in repeated builds. The rows of
// resistance line sinks evaluate the whole model at their control points, and the known vector is
// built after rows on several threads have run on its thread.
TEST_F(ParallelTest, EveryFamilyHasTheSameRowsAtAnyThreadCount) {
    session().runFile(std::string(ZYFON_TEST_DATA_DIR) + "/every_family.dat");
    const batch::RunResult r = run({"solve"});
    ASSERT_THAT(r.text, HasSubstr("CU REQUIRED ACCURACY")) << r.text;
    ASSERT_THAT(r.text, HasSubstr("MAQ-WELLS")) << r.text;
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    // The known vector of a resistance string takes the heads the last solution recorded, and
    // records the heads of this one: each build starts from the same.
    std::vector<double> headsUsed;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s); ++c) {
            headsUsed.push_back(custgetcpheadused(c));
        }
    }
    ASSERT_FALSE(headsUsed.empty());
    const QvLsRecord lineSinks = QvLs;
    const auto rowsFrom = [&](int threads) {
        std::size_t k = 0;
        for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
            for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s);
                 ++c) {
                lfcustputcpheadused(c, headsUsed[k++]);
            }
        }
        return rowsAt(threads, lineSinks);
    };
    const std::vector<double> one = rowsFrom(1);
    const std::vector<double> known = knownVector();
    for (int threads : {8, 3, 2}) {
        EXPECT_TRUE(sameBits(rowsFrom(threads), one)) << threads << " threads";
        EXPECT_TRUE(sameBits(knownVector(), known)) << threads << " threads";
    }
}

}  // namespace
}  // namespace zyfon::test
