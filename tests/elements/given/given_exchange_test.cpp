// The given flow as the front end reads it back.
#include <gtest/gtest.h>

#include "engine/elements/given/given_exchange.h"
#include "engine/elements/given/given_record.h"

namespace zyfon {
namespace {

// Writes ponds, uniform flow and rain straight into the record and reads them back as doubles
// through reference arguments. The calls that take a pond or layer number return false when the
// number is out of range.
TEST(GivenExchange, ReadsBackWhatWasEntered) {
    QvGv = QvGvRecord{};
    // Pond numbers start at 1, so with a count of 2 pond 2 can be read, while 3 and 0 are refused.
    QvGv.npond = 2;
    QvGv.pondcentre[2] = ComplexF(3.0f, -4.0f);
    QvGv.pondradius[2] = 12.0f;
    QvGv.pondrate[2] = 0.25f;
    QvGv.unirate[4] = 0.5f;
    QvGv.uniangle[4] = 135.0f;
    // Rain entered with A = -30, B = 40 at 60 degrees: the squares lose the sign.
    QvGv.rainrate = 0.001f;
    QvGv.raincentre = ComplexF(100.0f, 200.0f);
    QvGv.rainasq = -30.0f * -30.0f;
    QvGv.rainbsq = 40.0f * 40.0f;
    QvGv.rainangle = 60.0f * QvGvRecord::kDegree;

    EXPECT_EQ(gvnponds(), 2);
    Complex centre;
    double radius = 0.0;
    double rate = 0.0;
    ASSERT_TRUE(gvsendpond(2, centre, radius, rate));
    EXPECT_EQ(centre, Complex(3.0, -4.0));
    EXPECT_DOUBLE_EQ(radius, 12.0);
    EXPECT_DOUBLE_EQ(rate, 0.25);
    EXPECT_FALSE(gvsendpond(3, centre, radius, rate));
    EXPECT_FALSE(gvsendpond(0, centre, radius, rate));

    double angle = 0.0;
    ASSERT_TRUE(gvsenduniform(4, rate, angle));
    EXPECT_DOUBLE_EQ(rate, 0.5);
    EXPECT_DOUBLE_EQ(angle, 135.0);
    EXPECT_FALSE(gvsenduniform(7, rate, angle));

    double a = 0.0;
    double b = 0.0;
    gvsendrain(rate, centre, a, b, angle);
    // 0.001f widened to double is not the double 0.001, so the expected value takes the same path.
    EXPECT_DOUBLE_EQ(rate, static_cast<double>(0.001f));
    EXPECT_EQ(centre, Complex(100.0, 200.0));
    EXPECT_DOUBLE_EQ(a, 30.0);
    EXPECT_DOUBLE_EQ(b, 40.0);
    // The angle goes from degrees to single-precision radians and back, which costs a few last
    // digits, hence a tolerance here.
    EXPECT_NEAR(angle, 60.0, 1e-5);
}

}  // namespace
}  // namespace zyfon
