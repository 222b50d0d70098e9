// The closed leaky wall of examples/leakywall.dat through build/zyfon-batch: the heads and the
// discharge CHECK prints are those of the closed form.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/elements/checked_heads.h"
#include "tests/elements/curvilinear/closed_wall.h"

namespace zyfon::batch {
namespace {

using test::checkedheads;
using test::ClosedWall;

// QX and QY of every "QX       , QY" line CHECK DISCHARGE printed.
std::vector<Complex> checkeddischarges(const std::string& out) {
    std::vector<Complex> q;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("QX       , QY", 0) != 0) continue;
        std::istringstream fields(line.substr(13));
        double qx = 0.0;
        double qy = 0.0;
        if (fields >> qx >> qy) q.emplace_back(qx, qy);
    }
    return q;
}

class CurvilinearDriver : public BatchProcessTest {};

TEST_F(CurvilinearDriver, LeakyWallExampleIsTheClosedForm) {
    const BatchRun r = run(
        "'" + (std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/leakywall.dat").string() + "'",
        "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const ClosedWall wall{.kc = 25.0 * 1e4};
    const std::vector<double> h = checkedheads(r.out);
    ASSERT_EQ(h.size(), 2u) << r.out;
    // The 32 arcs meet the closed form to a fraction of a millimetre.
    EXPECT_NEAR(h[0], wall.headInside({50.0, 0.0}), 1e-3);
    EXPECT_NEAR(h[1], wall.headOutside({200.0, 0.0}), 1e-3);
    const std::vector<Complex> q = checkeddischarges(r.out);
    ASSERT_EQ(q.size(), 1u) << r.out;
    // Inside: the uniform flow through the wall, and the well's radial flow (to the six digits
    // CHECK prints).
    EXPECT_NEAR(q[0].real(), wall.inside(), 0.01 * wall.inside());
    const double radial = wall.well / (2.0 * std::numbers::pi * 50.0);
    EXPECT_NEAR(q[0].imag(), -radial, 1e-5 * radial);
}

}  // namespace
}  // namespace zyfon::batch
