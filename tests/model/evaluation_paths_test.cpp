// The discharge of the model against the potential it comes with, along both evaluation paths:
// summed directly, and through the superblock boxes (near elements and the box's series). Built
// from command lines with wells, line sinks and uniform flow of given strength, solved for the
// reference constant.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/superblock.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class EvaluationPaths : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        const auto r = run({"aquifer",
                            "layer 1",
                            "perm 10",
                            "base 0",
                            "thic 20",
                            "return",
                            "given",
                            "unif 0.2 30",
                            "return",
                            "well",
                            "give",
                            "100 200 50",
                            "-300 50 30",
                            "return",
                            "linesink",
                            "give",
                            "0 -100 200 -100 0.5",
                            "return",
                            "reference",
                            "1000 0 15",
                            "return"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    }

    // -dPhi/dx and -dPhi/dy by central differences: Qx and Qy.
    static Complex gradientFlow(const Complex& z) {
        const double h = 1.0;
        const double qx = -(mnphi(1, z + h) - mnphi(1, z - h)) / (2.0 * h);
        const double qy = -(mnphi(1, z + Complex(0, h)) - mnphi(1, z - Complex(0, h))) / (2.0 * h);
        return {qx, qy};
    }

    // W = Qx - i Qy at the points, against the numerical derivative of the potential.
    static void expectDischargeIsTheSlope(const std::vector<Complex>& points) {
        for (const Complex& z : points) {
            const Complex w = mndischarge(1, z);
            const Complex q = gradientFlow(z);
            EXPECT_NEAR(w.real(), q.real(), 2e-4) << z;
            EXPECT_NEAR(-w.imag(), q.imag(), 2e-4) << z;
            EXPECT_GT(std::abs(w), 0.1) << z << ": the test needs flow";
        }
    }
};

// Away from the elements, from the box borders (every 250 from -500) and from each other's reach
// of the difference step.
const std::vector<Complex> kInsideBoxes = {{-420, 330},  {30, -420}, {310, 110},
                                           {-180, -240}, {120, 180}, {60, -60}};
const std::vector<Complex> kOutsideWindow = {{800, -650}, {-1200, 900}, {420, 700}};

TEST_F(EvaluationPaths, DischargeIsTheSlopeOfThePotentialSummedDirectly) {
    const auto r = run({"solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_FALSE(isTrue(lfsbactive()));
    EXPECT_NEAR(mnhead(1, {1000, 0}), 15.0, 1e-4) << "the reference head";
    expectDischargeIsTheSlope(kInsideBoxes);
    expectDischargeIsTheSlope(kOutsideWindow);
}

TEST_F(EvaluationPaths, DischargeIsTheSlopeOfThePotentialThroughTheBoxes) {
    run({"superblock", "on", "bwin -500 -500 500 500", "xbox 4", "term 20", "return"});
    ASSERT_TRUE(isTrue(lfsbactive()));
    ASSERT_EQ(sbnboxes(), 16);
    // The solve runs without the boxes and builds their series afterwards.
    const auto r = run({"solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_THAT(r.text, HasSubstr("--INITIALIZING SUPERBLOCK DATA--"));
    ASSERT_TRUE(isTrue(lfsbactive()));
    expectDischargeIsTheSlope(kInsideBoxes);
    expectDischargeIsTheSlope(kOutsideWindow);

    // The boxes stand for the same field as the direct sums, within the series' truncation.
    std::vector<Complex> points = kInsideBoxes;
    points.insert(points.end(), kOutsideWindow.begin(), kOutsideWindow.end());
    for (const Complex& z : points) {
        sbsetactive(kTrue);
        const Complex omegaBoxed = mnpotential(1, z);
        const Complex wBoxed = mndischarge(1, z);
        sboff();
        const Complex omega = mnpotential(1, z);
        const Complex w = mndischarge(1, z);
        EXPECT_NEAR(omegaBoxed.real(), omega.real(), 1e-3) << z;
        EXPECT_NEAR(std::abs(wBoxed - w), 0.0, 1e-4) << z;
    }
}

}  // namespace
}  // namespace zyfon::test
