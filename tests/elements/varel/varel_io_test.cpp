// The varels' solution block: a model written and read back is the same model (counts, tables,
// store values, settings, storage series) with its derived tables rebuilt; polygons that the
// file's layer list does not carry take their layer from their elements; counts and indices read
// outside their tables are refused.
#include "engine/elements/varel/varel_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_influence.h"
#include "engine/elements/varel/varel_record.h"
#include "files/solution_fixture.h"
#include "model/model_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class VarelIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        qvreset();
        test::pushPolygon(test::rectangle(0, 0, 100, 100), "1SQ");
        test::pushPolygon(test::rectangle(200, 0, 300, 100), "2EAST");
        test::pushPolygon(test::rectangle(400, 0, 500, 100), "3WEST");
    }
    void TearDown() override {
        // The model typed LAYE 2 last, which the varel menu keeps for the whole run as the layer
        // of its estimation points: back to layer 1.
        run({"qvar", "laye 1", "return"});
        qvreset();
        test::SolutionFileTest::TearDown();
    }
    // On layer 1: three given points in SQ, a resistance point with its label in WEST, a constant
    // element in EAST on layer 2; far terms 30; a storage point over two time steps.
    static void model() {
        tmsetnsteps(2);
        run({"qvar",
             "laye 1",
             "fter 30",
             "poly 1SQ",
             "give",
             "25 25 0.001",
             "75 25 0.002",
             "50 75 0.0015",
             "poly 3WEST",
             "resi",
             "450 50 10 5 2 [R1]",
             "stor poly",
             "1SQ 10 10",
             "0.1 1",
             "0.2 2",
             "0.3 3",
             "laye 2",
             "poly 2EAST",
             "give cons",
             "250 50 0.004",
             "return"});
    }
};

TEST_F(VarelIoTest, AModelComesBackAsWritten) {
    model();
    ASSERT_EQ(qvgetnel(), 5);
    ASSERT_EQ(qvgetncont(), 4);
    const auto saved = std::make_unique<QvQvRecord>(QvQv);  // far too large for the stack
    const QvQvRecord& before = *saved;
    std::vector<double> strengths;
    for (int i = 1; i <= 5; ++i) strengths.push_back(qvgetstrength(i));
    ASSERT_EQ(transfer("qv.sol", kIoWrite, qvio), 0);
    qvreset();
    for (int i = 1; i <= 5; ++i) lfqvputstrength(i, -1.0);
    lfqvputres(4, 1, 0.0);
    clear();
    ASSERT_EQ(transfer("qv.sol", kIoRead, qvio), 0);
    const QvQvRecord& r = QvQv;
    EXPECT_EQ(r.nel, 5);
    EXPECT_EQ(r.ncont, 4);
    EXPECT_EQ(r.nconst, 1);
    EXPECT_EQ(r.ngiven, 3);
    EXPECT_EQ(r.nunknown, 2);
    EXPECT_EQ(r.qvfterms, 30);
    EXPECT_EQ(r.jqvptrs, before.jqvptrs);
    EXPECT_EQ(r.nptrr, before.nptrr);
    EXPECT_EQ(r.jqvptrsc, before.jqvptrsc);
    EXPECT_EQ(r.jqvcont, before.jqvcont);
    EXPECT_EQ(r.jqvcontlay, before.jqvcontlay);
    EXPECT_EQ(r.label, before.label);
    EXPECT_EQ(r.storrate, before.storrate);
    EXPECT_EQ(r.storpoints, before.storpoints);
    EXPECT_EQ(r.nstor, 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(qvgetstrength(i), strengths[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(qvgetres(4, 1), 10.0);
    EXPECT_EQ(qvgethead(4, 1), 5.0);
    EXPECT_EQ(qvgetthickness(4), 2.0);
    EXPECT_EQ(qvgetconstvalue(1), 0.004);
    // The derived tables are rebuilt, not read; the strengths read are not solved again.
    EXPECT_EQ(r.nctrl, before.nctrl);
    EXPECT_EQ(r.iqvpointerendcont, before.iqvpointerendcont);
    EXPECT_THAT(text(), ::testing::Not(HasSubstr("solving for given varel strengths")));
    EXPECT_TRUE(isTrue(r.lqvcoefloaded));
    tmsetnsteps(0);
}

// The file carries the summed blocks but not the fitted blocks of each point: a model read into
// a fresh process evaluates as written, its unit bases (which the solver's rows use) included.
TEST_F(VarelIoTest, AModelReadBackEvaluatesAsWritten) {
    model();
    const std::array<Complex, 4> points{{{30, 40}, {-20, 50}, {450, 60}, {250, 50}}};
    std::vector<Complex> before;
    for (const Complex z : points) {
        for (int layer = 1; layer <= 2; ++layer) {
            before.push_back(qvpotentiallayer(layer, z) + qvpotential(layer, z));
            before.push_back(qvdischargelayer(layer, z) + qvdischarge(layer, z));
        }
        before.push_back(qvpointpotential(z, 1));
        before.push_back(qvpointdischarge(z, 4));
    }
    ASSERT_EQ(transfer("qv.sol", kIoWrite, qvio), 0);
    qvreset();
    qvPointBlocks = {};  // as in a new process
    clear();
    ASSERT_EQ(transfer("qv.sol", kIoRead, qvio), 0);
    std::size_t n = 0;
    for (const Complex z : points) {
        for (int layer = 1; layer <= 2; ++layer) {
            EXPECT_EQ(qvpotentiallayer(layer, z) + qvpotential(layer, z), before[n++]) << z;
            EXPECT_EQ(qvdischargelayer(layer, z) + qvdischarge(layer, z), before[n++]) << z;
        }
        EXPECT_EQ(qvpointpotential(z, 1), before[n++]) << z;
        EXPECT_EQ(qvpointdischarge(z, 4), before[n++]) << z;
    }
    tmsetnsteps(0);
}

TEST_F(VarelIoTest, PolygonsPastThePointCountTakeTheLayerOfTheirElements) {
    run({"qvar", "laye 3", "poly 1SQ", "give cons", "50 50 0.001", "poly 2EAST", "give cons",
         "250 50 0.002", "return"});
    ASSERT_EQ(qvgetnel(), 0);
    ASSERT_EQ(qvgetjqvcontlay(2), 3);
    ASSERT_EQ(transfer("qv.sol", kIoWrite, qvio), 0);
    qvreset();
    ASSERT_EQ(qvgetjqvcontlay(2), 0);
    ASSERT_EQ(transfer("qv.sol", kIoRead, qvio), 0);
    EXPECT_EQ(qvgetjqvcontlay(1), 3);
    EXPECT_EQ(qvgetjqvcontlay(2), 3);
    EXPECT_EQ(qvgetnconst(), 2);
}

TEST_F(VarelIoTest, TooManyPointsOrPolygonsStopTheBlock) {
    model();
    ASSERT_EQ(transfer("qv.sol", kIoWrite, qvio), 0);
    expectCountRefused("qv.sol", 0, "QVAREA-ELEMENTS", 2000, qvio);
    expectCountRefused("qv.sol", 8, "QVAREA-POLYGONS", 300, qvio);
    tmsetnsteps(0);
}

TEST_F(VarelIoTest, AnExactModelKeepsTheKindsAndBoundariesOfItsPolygons) {
    model();
    run({"qvar", "exac", "return"});
    ASSERT_FALSE(isTrue(QvQv.lqvapprox));
    const auto kinds = QvQv.jqvconttype;
    const auto boundaries = QvQv.jqvcontbnd;
    const auto phiAt = [] {
        return (qvpotentiallayer(1, {30, 40}) + qvpotential(1, {30, 40})).real();
    };
    const double phi = phiAt();
    ASSERT_EQ(transfer("qv.sol", kIoWrite, qvio), 0);
    qvreset();
    clear();
    ASSERT_EQ(transfer("qv.sol", kIoRead, qvio), 0);
    EXPECT_EQ(QvQv.jqvconttype, kinds);
    EXPECT_EQ(QvQv.jqvcontbnd, boundaries);
    run({"qvar", "appr", "return"});
    EXPECT_NEAR(phiAt(), phi, 1e-5 * phi);  // the approximate mode's fit
    tmsetnsteps(0);
}

TEST_F(VarelIoTest, DamagedCountsAndIndicesAreRefused) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* message;
    };
    const Case cases[] = {
        {"point's polygon", [] { QvQv.jqvcont[2] = 9; }, "QVAREA-POLYGON OF A POINT"},
        {"listed point", [] { QvQv.jqvptrs[1][1][1] = 6; }, "GIVEN QVAREA-ELEMENT"},
        {"estimation points of a polygon", [] { QvQv.paaux[1] = 3; },
         "ESTIMATION POINTS IN A POLYGON"},
        {"storage points of a layer", [] { QvQv.storcount[1] = 2; }, "STORAGE POINTS IN A LAYER"},
        {"constant element of a polygon", [] { QvQv.jqvadconstcont[1] = 4; },
         "CONSTANT ELEMENT OF A QVAREA-POLYGON"},
        {"far terms", [] { QvQv.qvfterms = 51; }, "FAR-FIELD TERMS READ IS LARGER"},
        {"negative far terms", [] { QvQv.qvfterms = -3; }, "FAR-FIELD TERMS READ IS SMALLER"},
        {"one far term", [] { QvQv.qvfterms = 1; }, "FAR-FIELD TERMS READ IS SMALLER THAN 2"},
        {"no constant far terms", [] { QvQv.qvfcterms = 0; }, "CONSTANT COMPONENT READ IS"},
        {"negative terms per side", [] { QvQv.qvapterms = -3; }, "TERMS PER SIDE READ IS OUTSIDE"},
        {"too many terms per side", [] { QvQv.qvapterms = 11; }, "TERMS PER SIDE READ IS OUTSIDE"},
    };
    for (const Case& c : cases) {
        qvreset();
        model();
        c.damage();
        ASSERT_EQ(transfer("qv.sol", kIoWrite, qvio), 0) << c.name;
        clear();
        EXPECT_EQ(transfer("qv.sol", kIoRead, qvio), -2) << c.name;
        EXPECT_THAT(text(), HasSubstr(c.message)) << c.name;
    }
    tmsetnsteps(0);
}

}  // namespace
}  // namespace zyfon
