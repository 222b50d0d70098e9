// The refit of the multi-resistance and multi-head aquitard data after every solution, from a
// command file as zyfon-batch reads it: after ITERATE every multi fit reproduces its table
// values at the heads of the last solution.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

class AquitardRefit : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvAt);
    }
    void TearDown() override {
        freshRecord(QvAt);
        ElementTest::TearDown();
    }
};

TEST_F(AquitardRefit, IterateRefitsTheMultiKindsToTheSolvedHeads) {
    const auto r = session().runFile(ZYFON_TEST_DATA_DIR "/aquitard_refit.dat");
    EXPECT_FALSE(r.fatalStop);
    EXPECT_THAT(r.text, ::testing::Not(HasSubstr("+++LINE LONGER")));
    ASSERT_EQ(QvAt.nat, 5);
    // The fits after the solutions report themselves (the iteration's own solutions follow
    // the fits entered through the menu).
    const std::size_t solved = r.text.find("SOLVING");
    ASSERT_NE(solved, std::string::npos);
    EXPECT_NE(r.text.find("solving for mresistivity data points;      4 equations", solved),
              std::string::npos);
    EXPECT_NE(r.text.find("solving for mresis-head data points;      3 equations", solved),
              std::string::npos);
    for (int i = 1; i <= QvAt.nat; ++i) {
        const Complex z = QvAt.zatpointd[static_cast<std::size_t>(i)];
        const double h = mnhead(1, z);
        // The heads lie inside the tables' ranges, where the values follow the head.
        EXPECT_GT(h, 20.0) << i;
        EXPECT_LT(h, 40.0) << i;
        const bool head = QvAt.jatpointkind[static_cast<std::size_t>(i)] == 5;
        const double fitted = head ? atmreshead(1, 1, z, 0.0f) : atmresistivity(1, 1, z, 0.0f);
        const double table = head ? atmheadtable(i, h) : atmrestable(i, h);
        EXPECT_NEAR(fitted, table, 1e-9 * std::abs(table)) << i;
    }
}

}  // namespace
}  // namespace zyfon::test
