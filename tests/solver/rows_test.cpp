// Finishing an equation row from the partial rows, and the reference columns of every kind of
// condition.
#include <gtest/gtest.h>

#include <vector>

#include "engine/solver/equations.h"
#include "engine/solver/reference_equations.h"

namespace zyfon::test {
namespace {

// One control point i = 2 in a block that starts at control point 2 and equation 3.
struct RowCase {
    const char* name;
    int code;
    Logical cpFlag;
    std::vector<Logical> unkFlags;
    std::vector<double> expected;  // the finished row: 4 coefficients and the known value
};

TEST(FinishRow, FactorsDifferenceExemptionAndDiagonal) {
    ControlPointTable t;
    PartialRows rows;
    t.add();
    const auto i = static_cast<std::size_t>(t.add());
    t.rCpFactor[i] = 2.0;
    t.rCpFactor2[i] = 3.0;
    rows.rDiag = 0.5;
    // rRow1 = (1, 2, 3, 4), rRow2 = (10, 20, 30, 40); the diagonal is column 3.
    const std::vector<RowCase> cases{
        {"scaled", 1, kFalse, {kTrue, kTrue, kTrue, kTrue}, {2, 4, 6.5, 8, 9}},
        {"difference", -1, kFalse, {kFalse, kFalse, kFalse, kFalse}, {-28, -56, -83.5, -112, 9}},
        {"exempt where both flags", 1, kTrue, {kTrue, kFalse, kTrue, kFalse}, {1, 4, 3.5, 8, 9}},
        {"exempt difference",
         -2,
         kTrue,
         {kFalse, kTrue, kFalse, kTrue},
         {-28, -58, -83.5, -116, 9}},
    };
    for (const RowCase& c : cases) {
        t.iCpKind[i] = c.code;
        t.lCpFlag[i] = c.cpFlag;
        int column = 0;
        for (int j = 1; j <= 4; ++j) {
            const auto k = static_cast<std::size_t>(rows.add(column));
            rows.rRow1[k] = j;
            rows.rRow2[k] = 10.0 * j;
            rows.lUnkFlag[k] = c.unkFlags[k - 1];
        }
        std::vector<double> row(5);
        sofinishrow(4, 2, 2, 3, row, 9.0, t, rows);
        EXPECT_EQ(row, c.expected) << c.name;
    }
}

// The constant of a layer adds 1 to every potential condition in the layer, and to the
// subtracted side of a potential difference whose second layer it is; other codes get 0.
TEST(ReferenceRow, ColumnsOfEveryCondition) {
    struct Case {
        int code, layer, layer2;
        std::vector<double> row1, row2;
    };
    const std::vector<Case> cases{
        {1, 2, 2, {0, 1, 0}, {0, 0, 0}},  {-1, 1, 2, {1, 0, 0}, {0, 1, 0}},
        {-1, 3, 3, {0, 0, 1}, {0, 0, 1}}, {2, 1, 1, {0, 0, 0}, {0, 0, 0}},
        {3, 1, 1, {0, 0, 0}, {0, 0, 0}},  {4, 2, 2, {0, 0, 0}, {0, 0, 0}},
        {5, 1, 1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ControlPointTable t;
        PartialRows rows;
        const auto i = static_cast<std::size_t>(t.add());
        t.iCpKind[i] = c.code;
        t.iCpLayer[i] = c.layer;
        t.iCpLayer2[i] = c.layer2;
        t.lCpFlag[i] = kTrue;
        int column = 0;
        rfeqrow(3, 1, column, t, rows);
        EXPECT_EQ(column, 3);
        EXPECT_FALSE(isTrue(t.lCpFlag[i]));
        for (std::size_t j = 1; j <= 3; ++j) {
            EXPECT_EQ(rows.rRow1[j], c.row1[j - 1]) << c.code << " column " << j;
            EXPECT_EQ(rows.rRow2[j], c.row2[j - 1]) << c.code << " column " << j;
        }
    }
}

// Blocks close only when they received control points; an overspecified block advances the
// equations by its unknowns.
TEST(Blocks, ClosingRule) {
    ControlPointTable t;
    t.closeBlock();
    EXPECT_EQ(t.nBlk, 1);
    t.add();
    t.add();
    t.closeBlock();
    t.closeBlock();
    for (int k = 0; k < 5; ++k) t.add();
    t.closeBlock(2);
    EXPECT_EQ(t.nBlk, 3);
    EXPECT_EQ(t.iBlkCp[2], 3);
    EXPECT_EQ(t.iBlkEq[2], 3);
    EXPECT_EQ(t.iBlkCp[3], 8);
    EXPECT_EQ(t.iBlkEq[3], 5);
    EXPECT_EQ(t.equations(), 4);
}

}  // namespace
}  // namespace zyfon::test
