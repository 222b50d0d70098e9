// The well and line-sink equation hooks called directly: control points, blocks, rows and the
// accuracy reports, against the protocol of the solver and the elements' own unit functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/elements/linesink/linesink_equations.h"
#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_equations.h"
#include "engine/elements/well/well_influence.h"
#include "engine/elements/well/well_record.h"
#include "engine/solver/equations.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

class Equations : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        for (int layer = 1; layer <= 3; ++layer) {
            setLayer(layer, 10.0, 100.0 - 40.0 * layer, 20.0);
            setReference(layer, {-2000.0, 0.0}, 160.0 - 10.0 * layer);
        }
    }

    static int well(WellKind kind, int layer, ComplexF z, float value, int nlayers = 1) {
        WellInput in;
        in.kind = kind;
        in.layer = layer;
        in.nlayers = nlayers;
        in.z = z;
        in.radius = 0.25f;
        in.value = value;
        return wlstore(in).slot;
    }
    static int lineSink(LineSinkKind kind, int layer, ComplexF z1, ComplexF z2) {
        LineSinkInput in;
        in.kind = kind;
        in.layer = layer;
        in.z1 = z1;
        in.z2 = z2;
        in.head = 70.0f;
        in.resistance = 2.0f;
        in.resistance2 = 4.0f;
        in.sepHead = 71.0f;
        in.width = 10.0f;
        return lsstore(in);
    }

    ControlPointTable table;
    PartialRows rows;
};

TEST_F(Equations, MultiAquiferWellOverThreeLayers) {
    well(WellKind::kHead, 2, ComplexF(50.0f, 0.0f), 45.0f);
    const int first = well(WellKind::kMultiAquifer, 1, ComplexF(0.0f, 0.0f), 900.0f, 3);
    wleqcount(1, 3, table);
    ASSERT_EQ(table.nCp, 4);
    EXPECT_EQ(table.nBlk, 2);
    EXPECT_EQ(table.equations(), 4) << "one normal block";
    // Layer 1: the two equal-head points of the multi-aquifer well (against the bottom layer),
    // layer 2: the head well; then the total-discharge point.
    EXPECT_EQ(table.iCpKind[1], -1);
    EXPECT_EQ(table.iCpLayer[1], 1);
    EXPECT_EQ(table.iCpLayer2[1], 3);
    EXPECT_EQ(table.zCp[1], Complex(0.25, 0.0));
    EXPECT_EQ(table.rCpFactor[1], QvWl.tmest[first + 2]);
    EXPECT_EQ(table.rCpFactor2[1], QvWl.tmest[first]);
    EXPECT_EQ(table.iCpLayer[2], 2);
    EXPECT_EQ(table.iCpKind[3], 1);
    EXPECT_EQ(table.zCp[3], Complex(50.25, 0.0));
    EXPECT_EQ(table.iCpKind[4], 5);
    EXPECT_EQ(table.zCp[4], Complex(0.0, 0.0));
    EXPECT_EQ(QvWl.wlcpfirstq, 4);
    EXPECT_EQ(QvWl.wlcplast, 4);
    // Before any solution the estimate is the mean of the reference heads (150 - 140 = 140);
    // the transmissivities at it (all layers full: 10 x 20).
    EXPECT_FLOAT_EQ(QvWl.hmest[first], 140.0f);
    EXPECT_FLOAT_EQ(QvWl.tmest[first], 200.0f);
    EXPECT_FLOAT_EQ(QvWl.tmest[first + 2], 200.0f);

    // Unknowns: layer 1's multi-aquifer parts (columns 1-3), then layer 2's head well (4). The
    // total-discharge row holds 1 for every part, 0 for the head well.
    int column = 0;
    wleqrow(3, 4, column, table, rows);
    EXPECT_EQ(column, 4);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(rows.rRow1[c], 1.0);
    EXPECT_EQ(rows.rRow1[4], 0.0);
    // An equal-head row: the unit potential of the part in its own layer, of the bottom part at
    // the second point.
    column = 0;
    wleqrow(3, 1, column, table, rows);
    EXPECT_EQ(rows.rRow1[1], wlpotentialunit(ComplexF(0.25f, 0.0f), first).real());
    EXPECT_EQ(rows.rRow1[2], 0.0);
    EXPECT_EQ(rows.rRow2[3], wlpotentialunit(ComplexF(0.25f, 0.0f), first + 2).real());
    EXPECT_EQ(rows.rRow2[1], 0.0);

    std::vector<double> known(4);
    int counter = 0;
    wleqknown(3, table, known, counter);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(known[3], 900.0);
    std::vector<double> solution = {1.0, 2.0, 3.0, 4.0};
    counter = 0;
    wleqstore(3, solution, counter);
    EXPECT_EQ(QvWl.qw[first], 1.0f);
    EXPECT_EQ(QvWl.qw[first + 2], 3.0f);
    EXPECT_EQ(QvWl.qw[1], 4.0f);
}

TEST_F(Equations, ControlPointsOfOtherLayersGetNoWellCoefficients) {
    well(WellKind::kHead, 2, ComplexF(0.0f, 0.0f), 45.0f);
    const int cp = table.add();
    table.zCp[cp] = Complex(10.0, 10.0);
    table.iCpLayer[cp] = 1;
    table.iCpKind[cp] = 1;
    int column = 0;
    wleqrow(3, cp, column, table, rows);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(rows.rRow1[1], 0.0);
    column = 0;
    lineSink(LineSinkKind::kHead, 2, ComplexF(0.0f, 0.0f), ComplexF(10.0f, 0.0f));
    lseqrow(3, cp, column, table, rows);
    EXPECT_EQ(rows.rRow1[1], 0.0);
}

TEST_F(Equations, OnlyGivenElementsAddNoEquations) {
    well(WellKind::kGiven, 1, ComplexF(0.0f, 0.0f), 100.0f);
    lineSink(LineSinkKind::kGiven, 1, ComplexF(0.0f, 0.0f), ComplexF(10.0f, 0.0f));
    wleqcount(1, 3, table);
    lseqcount(1, 3, table);
    EXPECT_EQ(table.nCp, 0);
    EXPECT_EQ(table.nBlk, 1);
    Logical converged = kFalse;
    batch::headless().clearTranscript();
    wlaccuracy(converged, 0.01);
    EXPECT_TRUE(isTrue(converged));
    lsaccuracy(converged, 0.01);
    EXPECT_TRUE(isTrue(converged));
    EXPECT_EQ(text(), "") << "nothing to check, nothing reported";
}

TEST_F(Equations, ResistanceLineSinkRowHoldsItsConductanceTerm) {
    const int head = lineSink(LineSinkKind::kHead, 1, ComplexF(0.0f, 0.0f), ComplexF(10.0f, 0.0f));
    const int res =
        lineSink(LineSinkKind::kResistance, 1, ComplexF(0.0f, 5.0f), ComplexF(10.0f, 5.0f));
    table.add();  // a control point of a family counted before
    table.closeBlock();
    lseqcount(1, 3, table);
    ASSERT_EQ(table.nCp, 3);
    int column = 1;  // the unknown of the family before
    wleqrow(3, 3, column, table, rows);
    lseqrow(3, 3, column, table, rows);
    EXPECT_EQ(column, 3);
    // Before any solution the factor is c T(hls): 2 x 10 x (70 - 60) in layer 1 (base 60).
    const float factor = 2.0f * 100.0f;
    EXPECT_FLOAT_EQ(
        static_cast<float>(rows.rRow1[3]),
        lspotentialunit(ComplexF(5.0f, 5.0f), QvLs.zls[res][0], QvLs.zls[res][1]).real() -
            factor / 10.0f);
    EXPECT_EQ(rows.rRow1[2],
              lspotentialunit(ComplexF(5.0f, 5.0f), QvLs.zls[head][0], QvLs.zls[head][1]).real());
    EXPECT_EQ(QvLs.hprev[res], 70.0f);
}

TEST_F(Equations, MultiResistanceLineSinkChoosesItsResistanceByTheHead) {
    const int m =
        lineSink(LineSinkKind::kMultiResistance, 1, ComplexF(0.0f, 0.0f), ComplexF(10.0f, 0.0f));
    // Before a solution the specified head (70) decides: below the separating head 71, RES1;
    // T(70) = 10 x (70 - 60).
    EXPECT_FLOAT_EQ(lsheadfactor(1, m, 4, 1), 2.0f * 100.0f);
    QvLs.hsep[m] = 69.0f;
    EXPECT_FLOAT_EQ(lsheadfactor(1, m, 4, 1), 4.0f * 100.0f);
}

TEST_F(Equations, UndefinedAccuracyNeverReadsAsConverged) {
    const int res =
        lineSink(LineSinkKind::kResistance, 1, ComplexF(0.0f, 0.0f), ComplexF(10.0f, 0.0f));
    Logical converged = kTrue;
    lsaccuracy(converged, 0.05);
    EXPECT_THAT(text(),
                HasSubstr("LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH  5.00000E-02"));
    // A condition that cannot be evaluated (NaN) is not convergence.
    QvLs.cls1[res] = std::numeric_limits<float>::quiet_NaN();
    converged = kTrue;
    lsaccuracy(converged, 0.05);
    EXPECT_FALSE(isTrue(converged));
}

TEST_F(Equations, WellAccuracyReportsTheMultiAquiferWells) {
    const int first = well(WellKind::kMultiAquifer, 1, ComplexF(0.0f, 0.0f), 900.0f, 2);
    Logical converged = kFalse;
    clearText();
    wlaccuracy(converged, 0.05);
    EXPECT_THAT(text(), HasSubstr("     1 MAQ-WELLS:\nMAX ERR, RQRD ACC, AV ERR "));
    // A head that is not a number never converges.
    QvWl.zw[first] = ComplexF(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    wlaccuracy(converged, 1e30);
    EXPECT_FALSE(isTrue(converged));
}

}  // namespace
}  // namespace zyfon::test
