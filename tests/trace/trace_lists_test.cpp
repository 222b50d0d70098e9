// TRFILL gathers the tracer's element lists from the families of the registry, run here on
// families of the test's own: each list from the families of the tracer's order, in that order,
// compared with what they count, one list after the other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/model/registry.h"
#include "engine/trace/trace_lists.h"
#include "engine/trace/trace_record.h"
#include "model/fake_families.h"
#include "tests/model/model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A family that counts one element of each kind and appends one entry to each list, marked with
// its own number (its FamilyId + 1) in the entry's layer. `Lines` is how many line entries it
// appends.
template <FamilyId Id, int Lines = 1>
constexpr FamilyEntry gatheringFamily() {
    constexpr int kMark = static_cast<int>(Id) + 1;
    FamilyEntry e = emptyFamily(Id);
    e.trace = {.count =
                   [] {
                       return TraceElementCounts{1, 1, 1};
                   },
               .points = [](int& n, const TracePointArrays& a) { a.layer[n++] = kMark; },
               .lines =
                   [](int& n, const TraceLineArrays& a) {
                       for (int i = 0; i < Lines; ++i) a.layer[n++] = kMark;
                   },
               .curves = [](int& n, const TraceCurveArrays& a) { a.layer[n++] = kMark; }};
    return e;
}

constexpr auto kGathering =
    everyFamily([](auto id) { return gatheringFamily<decltype(id)::value>(); });

int mark(FamilyId id) {
    return static_cast<int>(id) + 1;
}

class TraceLists : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        QvTr.points = {};
        QvTr.lines = {};
        QvTr.curves = {};
    }
    void TearDown() override {
        QvTr.points = {};
        QvTr.lines = {};
        QvTr.curves = {};
        ModelTest::TearDown();
    }
    static std::vector<int> pointMarks() {
        const TracePointList& p = QvTr.points;
        return {p.pointlayer.begin() + 1, p.pointlayer.begin() + 1 + p.npointel};
    }
    static std::vector<int> lineMarks() {
        const TraceLineList& l = QvTr.lines;
        return {l.linelayer.begin() + 1, l.linelayer.begin() + 1 + l.nlineel};
    }
    static std::vector<int> curveMarks() {
        const TraceCurveList& c = QvTr.curves;
        return {c.curvlayer.begin() + 1, c.curvlayer.begin() + 1 + c.ncurvel};
    }
};

// Every family offers elements of every kind; only those of the tracer's order are asked, in
// that order, for each list.
TEST_F(TraceLists, EachListIsGatheredFromTheTracersFamiliesInOrder) {
    const FamilyTable table = allOf(kGathering);
    ScopedFamilyTable scope(table);
    std::int32_t ierr = -1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, kTraceListsFilled);
    using F = FamilyId;
    const std::vector<int> order{mark(F::kWell), mark(F::kLineSink), mark(F::kDoubleRoot),
                                 mark(F::kAquifer), mark(F::kCurvilinear)};
    EXPECT_EQ(pointMarks(), order);
    EXPECT_EQ(lineMarks(), order);
    EXPECT_EQ(curveMarks(), order);
}

// A list whose families gather fewer entries than they count is reported; the lists after it are
// not gathered, and keep what the last TRFILL put there.
TEST_F(TraceLists, AListShortOfItsCountStopsTheGathering) {
    static constexpr FamilyEntry kWl = gatheringFamily<FamilyId::kWell>();
    static constexpr FamilyEntry kLs = gatheringFamily<FamilyId::kLineSink, 0>();
    const FamilyTable table = tableOf(kWl, kLs);
    ScopedFamilyTable scope(table);
    QvTr.curves.ncurvel = 1;
    QvTr.curves.curvlayer[1] = 99;
    std::int32_t ierr = -1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, kTraceListsMismatch);
    EXPECT_THAT(text(), HasSubstr("TRFILL: ERROR IN READING LINE ELEMENTS"));
    EXPECT_THAT(text(), Not(HasSubstr("POINT ELEMENTS")));
    EXPECT_THAT(pointMarks(), ElementsAre(mark(FamilyId::kWell), mark(FamilyId::kLineSink)));
    EXPECT_THAT(lineMarks(), ElementsAre(mark(FamilyId::kWell)));
    EXPECT_THAT(curveMarks(), ElementsAre(99));
}

}  // namespace
}  // namespace zyfon::test
