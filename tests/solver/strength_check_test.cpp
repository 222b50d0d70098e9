// The families' strength checks: after every solution each family with strengths names the first
// of its elements whose strength (solved, given or derived from them), or a coefficient of a
// series its influence is stored in, is not a finite number; the solver stops with a warning that
// names it. Each element is entered as a modeller enters it,
// then its strength is made no number, as a solution gives it.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/bridge/varel_stubs.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/reference.h"
#include "engine/solver/iterate.h"
#include "model/fake_families.h"
#include "solver_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct StrengthCase {
    std::string name;
    FamilyId family;
    std::vector<std::string> lines;   // the element, as typed
    std::function<void(double)> set;  // its strength
    std::string site;                 // how the warning names it
};

std::ostream& operator<<(std::ostream& out, const StrengthCase& c) {
    return out << c.name;
}

const std::vector<std::string> kSquare{"polygon", "input sq", "0 0",    "100 0",
                                       "100 100", "0 100",    "return", "return"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The series a string's influence is stored in, which a solution file brings back as it holds
// them: a node function's, and an entry of the pool of the elements' series.
const std::vector<StrengthCase>& seriesCases() {
    static const std::vector<StrengthCase> all{
        {"CurvilinearNodeSeries",
         FamilyId::kCurvilinear,
         {"string", "input g1", "cu", "0 0", "10 5", "20 0", "return", "return", "sd", "string g1",
          "head", "boundary", "0 0 25 1", "return", "return"},
         [](double v) {
             std::array<double, kCuNodeNearTerms> near{};
             custgetelfnearvec(kCuNodeNearTerms, 1, custgetstrelptr(1), near);
             near[1] = v;
             lfcustputelfnearvec(kCuNodeNearTerms, 1, custgetstrelptr(1), near);
         },
         "CURVILINEAR STRING NR    1 g1"},
        {"CurvilinearPool",
         FamilyId::kCurvilinear,
         {"string", "input g1", "cu", "0 0", "10 5", "20 0", "return", "return", "sd", "string g1",
          "head", "boundary", "0 0 25 1", "return", "return"},
         [](double v) {
             const std::array<double, 1> entry{v};
             lfcustputrealpoolvec(1, custgetnreal(), entry);
         },
         "CURVILINEAR STRING NR    1 g1"},
    };
    return all;
}

const std::vector<StrengthCase>& strengthCases() {
    static const std::vector<StrengthCase> all = [] {
        std::vector<StrengthCase> cases{
            {"Well",
             FamilyId::kWell,
             {"well", "give", "0 0 100 0.3 [PW1]", "return"},
             [](double v) { QvWl.qw[1] = static_cast<float>(v); },
             "WELL NR    1 [PW1]"},
            {"LineSink",
             FamilyId::kLineSink,
             {"linesink", "head", "0 0 100 0 25 [river]", "return"},
             [](double v) { QvLs.qls[1] = static_cast<float>(v); },
             "LINESINK NR    1 [river]"},
            {"AreaSink",
             FamilyId::kAreaSink,
             {"arel", "give", "0 0 10 0 10 10 0 10 0.001", "return"},
             [](double v) { QvAr.arsigma[1] = static_cast<float>(v); },
             "AREL NR    1"},
            {"Doublet",
             FamilyId::kDoublet,
             {"doublet", "elem", "0 0", "10 10", "return"},
             [](double v) { QvDb.strength[1][0] = v; },
             "DOUBLET NR    1"},
            {"DoubleRoot",
             FamilyId::kDoubleRoot,
             {"droot", "canal", "0 0 100 0 25 [wall]", "return"},
             [](double v) {
                 QvDr.polynomial[static_cast<std::size_t>(QvDr.polynomialStart[1])] =
                     static_cast<float>(v);
             },
             "DROOT NR    1 [wall]"},
            {"Curvilinear",
             FamilyId::kCurvilinear,
             {"string", "input g1", "cu", "0 0", "10 5", "20 0", "return", "return", "sd",
              "string g1", "head", "boundary", "0 0 25 1", "return", "return"},
             [](double v) { lfcustputnodestrength(1, custgetstrelptr(1), v); },
             "CURVILINEAR STRING NR    1 g1"},
            {"Varel", FamilyId::kVarel,
             with(kSquare, {"qvar", "poly sq", "give", "25 25 0.001", "75 25 0.002", "50 75 0.0015",
                            "return"}),
             [](double v) { lfqvputstrength(2, v); }, "VAREL POINT NR    2"},
            // The well areas' and Bessel wells' strengths are given, not solved: one that is no
            // number made every head no number, and the warning named the reference point.
            {"WellArea", FamilyId::kWellArea,
             with(kSquare, {"ware", "poly sq", "well", "50 50 100 0.3 [W1]", "resi 1000", "boun 1",
                            "retu", "return"}),
             [](double v) { QvWa.wastrength[1] = v; }, "WELL AREA NR    1 [W1]"},
            {"WellAreaSide", FamilyId::kWellArea,
             with(kSquare, {"ware", "poly sq", "well", "50 50 100 0.3 [W1]", "resi 1000", "boun 1",
                            "retu", "return"}),
             [](double v) { WaStore.wastp[2] = Complex(0.0, v); }, "WELL AREA SIDE NR    1"},
            {"BesselWell",
             FamilyId::kBesselWell,
             {"ware", "manual", "lambda 100", "boundary", "-1000 -1000", "1000 -1000", "1000 1000",
              "-1000 1000", "given", "5 20 100 0.001 [BW1]", "return", "return"},
             [](double v) { QvBw.sbw[0] = v; },
             "BESSEL WELL NR    1 [BW1]"},
            {"Aquitard", FamilyId::kAquitard,
             with(kSquare, {"atard", "layer 1", "top", "polygon sq", "rresistivity", "delta 0.5",
                            "50 50 100 [R]", "fhead", "60 60 7.5 [H]", "return"}),
             [](double v) { QvAt.atcoef[1] = v; }, "AQUITARD POINT NR    1 [R]"},
            {"ReferencePoint",
             FamilyId::kReference,
             {},
             [](double v) { QvRf.constant[1] = static_cast<float>(v); },
             "REFERENCE POINT NR    1"},
            {"AquiferPolygonEntry", FamilyId::kAquifer,
             with(kSquare, {"aquifer", "poly sq", "perm 50 50 20", "return"}),
             [](double v) { QvAq.entries[1].constant = v; }, "AQUIFER POLYGON ENTRY NR    1"},
        };
        cases.insert(cases.end(), seriesCases().begin(), seriesCases().end());
        return cases;
    }();
    return all;
}

class StrengthCheck : public SolverTest, public ::testing::WithParamInterface<StrengthCase> {
  protected:
    void SetUp() override {
        SolverTest::SetUp();
        layer(1, 10.0, 10.0, 0.0, {-3000.0, 0.0}, 30.0);
        run(GetParam().lines);
    }
};

TEST_P(StrengthCheck, NamesTheElementWhoseStrengthIsNotANumber) {
    const StrengthCase& c = GetParam();
    const FamilyEntry* entry = family(c.family);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->equations.nonFinite.present());
    EXPECT_EQ(entry->equations.nonFinite(), std::nullopt) << text();
    EXPECT_TRUE(isTrue(sofinite()));

    for (double value : {kNoNumber, kUnbounded, -kUnbounded}) {
        c.set(value);
        EXPECT_EQ(entry->equations.nonFinite(), c.site) << value;
        clearText();
        EXPECT_FALSE(isTrue(sofinite()));
        batch::RunResult shown;
        shown.lines = batch::headless().transcript();
        EXPECT_THAT(shown.linesOf(batch::Channel::Error),
                    ElementsAre("+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE NUMBER AT",
                                c.site + "+++"));
    }
    c.set(0.5);
    EXPECT_EQ(entry->equations.nonFinite(), std::nullopt);
}

using SeriesCheck = StrengthCheck;

// A series coefficient is an influence of a unit strength: one beyond the strengths' bound (1e308,
// which a file may hold) stops the solve as one that is no number does, for its heads are none.
TEST_P(SeriesCheck, NamesTheStringWhoseSeriesHoldsANumberBeyondTheStrengths) {
    const StrengthCase& c = GetParam();
    const FamilyEntry* entry = family(c.family);
    for (double value : {1e308, -1.0001e15}) {
        c.set(value);
        EXPECT_EQ(entry->equations.nonFinite(), c.site) << value;
    }
    c.set(1e15);
    EXPECT_EQ(entry->equations.nonFinite(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Curvilinear, SeriesCheck, ::testing::ValuesIn(seriesCases()),
                         [](const ::testing::TestParamInfo<StrengthCase>& info) {
                             return info.param.name;
                         });

INSTANTIATE_TEST_SUITE_P(Families, StrengthCheck, ::testing::ValuesIn(strengthCases()),
                         [](const ::testing::TestParamInfo<StrengthCase>& info) {
                             return info.param.name;
                         });

// A given strength that is no number makes every strength solved with it no number too: the
// warning names the element, not the layer constant it spoils.
TEST_F(SolverTest, TheElementIsNamedBeforeTheConstantItSpoils) {
    layer(1, 10.0, 10.0, 0.0, {-3000.0, 0.0}, 30.0);
    run({"well", "give", "0 0 100 0.3 [PW1]", "return"});
    QvWl.qw[1] = static_cast<float>(kNoNumber);
    const batch::RunResult r = run({"solve"});
    EXPECT_TRUE(std::isnan(QvRf.constant[1])) << r.text;
    EXPECT_THAT(r.linesOf(batch::Channel::Error),
                ElementsAre("+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE NUMBER AT",
                            "WELL NR    1 [PW1]+++"));
}

// A refit after the solution (the aquitards' fits) that gives no number is named at once: the
// solve ended "converged" with it, and every head after it was no number.
double refitted = 0.0;
constexpr FamilyEntry kNoNumberRefit = [] {
    FamilyEntry e = emptyFamily(FamilyId::kAquitard);
    e.equations.refit = [](int, int, SolverStorage&) { refitted = kNoNumber; };
    e.equations.nonFinite = []() -> std::optional<std::string> {
        if (std::isfinite(refitted)) return std::nullopt;
        return std::string("REFITTED NR    1");
    };
    return e;
}();

TEST_F(SolverTest, ARefitThatIsNoNumberStopsTheSolve) {
    refitted = 0.0;
    useFamilies({&kNoNumberRefit});
    layer(1, 10.0, 10.0, 0.0, {-3000.0, 0.0}, 30.0);
    const batch::RunResult r = run({"solve"});
    EXPECT_THAT(r.linesOf(batch::Channel::Error),
                ElementsAre("+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE NUMBER AT",
                            "REFITTED NR    1+++"));
}

}  // namespace
}  // namespace zyfon::test
