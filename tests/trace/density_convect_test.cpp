// CONVECT of the VARDENS menu: density points carried along the tracer's pathlines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/model/density_menu.h"
#include "engine/model/density_record.h"
#include "engine/model/mainstate.h"
#include "trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Resets the VARDENS menu on both sides of each test, so that density points entered by one are
// not found by the next. The reset runs while the base fixture is set up: after its SetUp and
// before its TearDown.
class DensityConvect : public TraceTest {
  protected:
    void SetUp() override {
        TraceTest::SetUp();
        vqmenureset();
    }
    void TearDown() override {
        vqmenureset();
        TraceTest::TearDown();
    }
    // Points count from 1. vqpoint turns the number into an index that is shared by the x, y, z
    // and lost arrays.
    static std::vector<double> point(int k) {
        const auto i = static_cast<std::size_t>(vqpoint(1, k));
        return {QvVq.x[i], QvVq.y[i], QvVq.z[i]};
    }
    // A file that cannot be opened gives an empty string, so the caller's search for text then
    // fails.
    static std::string fileText(const std::string& name) {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DensityConvect, PointsOfOneDensityMoveWithTheUniformFlow) {
    // The model without the well, so the flow is uniform and the end points have a closed form.
    buildModel(false);
    // The tracer's own settings: backward, and a distance limit far shorter than the convection.
    QvTr.settings.forward = kFalse;
    QvTr.settings.stopdistance = kTrue;
    QvTr.settings.maxdistance = 5.0f;
    const auto r =
        run({"vden", "inpu", "-300 100 10 1025", "-200 -150 4 1025", "conv 1000", "return"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    // Q0 (t1 - t0) / (n H) along +x.
    const double shift = kTraceQ0 * 1000.0 / (kTracePorosity * kTraceH);
    const std::vector<std::vector<double>> expected{{-300.0 + shift, 100.0, 10.0},
                                                    {-200.0 + shift, -150.0, 4.0}};
    for (int k = 1; k <= 2; ++k) {
        const auto got = point(k);
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[k - 1][c], 0.05) << k;
        EXPECT_FALSE(isTrue(QvVq.lost[static_cast<std::size_t>(vqpoint(1, k))]));
    }
    // The convection moves the current time to its termination time.
    EXPECT_FLOAT_EQ(tmgettimesp(), 1000.0f);
    // The convection has to run forward and up to a time, whatever the tracer is set to, and must
    // leave the user's tracer settings as they were. Had the 5.0 limit been applied, the points
    // would have stopped far short of the expected places.
    EXPECT_FALSE(isTrue(QvTr.settings.forward));
    EXPECT_TRUE(isTrue(QvTr.settings.stopdistance));
    EXPECT_EQ(QvTr.settings.maxdistance, 5.0f);
    EXPECT_FALSE(isTrue(QvTr.settings.stoptime));
}

TEST_F(DensityConvect, APointCarriedIntoAWellIsLostAndNoLongerListed) {
    buildModel(true);
    // Steps short beside the well's radius, so that the well captures the particle.
    QvTr.settings.maxstep = 1.0f;
    QvTr.settings.minstep = 0.05f;
    QvTr.settings.maxstepgiven = QvTr.settings.minstepgiven = kTrue;
    // The line after "writ on" is the listing's file name. The first point lies upstream on the
    // flow line through the well, the second well off to the side. The second conv continues from
    // time 400.
    const auto r = run({"vden", "writ on", "convect.txt", "inpu", "-50 0 10 1025",
                        "100 300 10 1025", "conv 400", "conv 500", "return"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_TRUE(isTrue(QvVq.lost[static_cast<std::size_t>(vqpoint(1, 1))]));
    // A lost point keeps its old position.
    EXPECT_EQ(point(1), (std::vector<double>{-50.0, 0.0, 10.0}));
    EXPECT_FALSE(isTrue(QvVq.lost[static_cast<std::size_t>(vqpoint(1, 2))]));
    // The well bends this path, so a lower bound on x is asked for and not the closed form of
    // uniform flow.
    EXPECT_GT(point(2)[0], 100.0 + 0.9 * 400.0 / (kTracePorosity * kTraceH));
    const std::string header = "      TIME          X            Y            Z           DENS\n";
    const auto at = [](float value) { return format::exponent(value, 13, 5, {'E', 1}); };
    const auto got = point(2);
    // Values are narrowed to float before formatting, to give the same digits as the listing. The
    // time is 500, so this is the line of the second section.
    const std::string line = at(500.0f) + at(static_cast<float>(got[0])) +
                             at(static_cast<float>(got[1])) + at(static_cast<float>(got[2])) +
                             at(1025.0f);
    const std::string listing = fileText("convect.txt");
    // Two sections, each with its header, the moved point and a blank line; the lost point is
    // listed in neither.
    const std::size_t first = listing.find(header);
    ASSERT_NE(first, std::string::npos) << listing;
    EXPECT_NE(listing.find(header, first + 1), std::string::npos) << listing;
    // The line must follow its header directly and be followed by the blank one, which leaves no
    // room for a second point.
    EXPECT_THAT(listing, HasSubstr(header + line + "\n \n")) << listing;
    EXPECT_THAT(listing, HasSubstr(at(400.0f))) << listing;
    // This is how the lost point's x of -50 would be printed.
    EXPECT_THAT(listing, Not(HasSubstr("-5.00000E+01")));
}

TEST_F(DensityConvect, BadLinesChangeNothing) {
    buildModel(false);
    // Covers a missing time, a word instead of a number, the current time itself and an earlier
    // one.
    const auto r = run(
        {"vden", "inpu", "-300 100 10 1025", "conv", "conv later", "conv 0", "conv -20", "return"});
    EXPECT_THAT(r.text, HasSubstr("conv\n+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++"));
    EXPECT_THAT(r.text, HasSubstr("conv later\n+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++"));
    // A time equal to the current one is refused as well, although the message says "less than": 0
    // against 0.
    EXPECT_THAT(r.text, HasSubstr("TERMINATION TIME FOR CONVECTION,      0\n"
                                  "IS LESS THAN CURRENT TIME      ,      0"));
    EXPECT_THAT(r.text, HasSubstr("TERMINATION TIME FOR CONVECTION,    -20\n"
                                  "IS LESS THAN CURRENT TIME      ,      0"));
    // Compared exactly, since a refused line must not touch the point at all; the clock stays at 0
    // too.
    EXPECT_EQ(point(1), (std::vector<double>{-300.0, 100.0, 10.0}));
    EXPECT_EQ(tmgettimesp(), 0.0f);
}

}  // namespace
}  // namespace zyfon::test
