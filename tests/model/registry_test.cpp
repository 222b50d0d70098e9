// The family registry and the dispatchers that walk it, run on families of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/command/match.h"
#include "engine/commands/model_modules.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/registry.h"
#include "fake_families.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;

// The hooks below are lambdas without captures and cannot carry a log of their own, so they share
// this one. Its order is the order in which the dispatchers called them; SetUp empties it before
// each test.
std::vector<std::string> calls;

// The position of a code is the familyIndex of its family, so this list must keep the order of
// that index. A code out of place would put the wrong name in the log and make the order checks
// misleading.
constexpr std::array<std::string_view, kFamilyCount> kCodes{
    "aq", "bn", "rf", "sb", "vq", "so", "tr", "gv", "wl", "ls",
    "db", "dr", "ar", "at", "qv", "cu", "st", "bw", "wa"};

// A family that records its whole-model hooks.
template <FamilyId Id>
constexpr FamilyEntry recordingFamily() {
    // Starting from the empty entry leaves the hooks that are not set here absent. Id is a
    // template argument, so the lambdas can use it without capturing it and each family gets its
    // own set of functions.
    FamilyEntry e = emptyFamily(Id);
    e.code = kCodes[familyIndex(Id)];
    e.model.draw = [](int layer) {
        calls.push_back(std::string(kCodes[familyIndex(Id)]) + " draw " + std::to_string(layer));
    };
    e.model.reset = [] { calls.push_back(std::string(kCodes[familyIndex(Id)])); };
    e.model.setSync = [](Logical flag) {
        calls.push_back(std::string(kCodes[familyIndex(Id)]) + (isTrue(flag) ? " on" : " off"));
    };
    // The counts differ by powers of ten, so a sum shows which kind was added and how many times.
    e.trace.count = [] { return TraceElementCounts{1, 10, 100}; };
    return e;
}

// The generic lambda receives the family as a type, and decltype(id)::value turns it back into a
// constant that can serve as the template argument.
constexpr auto kRecording =
    everyFamily([](auto id) { return recordingFamily<decltype(id)::value>(); });

class Dispatchers : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // This runs after the base SetUp, so calls made while the model was being prepared do not
        // appear in the log.
        calls.clear();
        batch::headless().drawLog().clear();
    }
};

TEST_F(Dispatchers, ResetWalksEveryFamilyInItsOrder) {
    const FamilyTable table = allOf(kRecording);
    // The table is declared before the scope that installs it, so it is destroyed after the scope
    // has ended. Keep this order in the other tests as well.
    ScopedFamilyTable scope(table);
    // Layer 3 and the lower boundary are not the reset values, so the checks after the reset prove
    // that both were changed.
    QvMn.activeLayer = 3;
    QvMn.leakUpper = kFalse;
    // A flag the caller's command line left does not keep the lower boundary, and stays set.
    Match.LERROR = kTrue;
    // This is the index that the first event caused by the reset will get.
    const std::size_t before = batch::headless().events().size();
    mnresetall();
    // ElementsAre compares the full sequence, so each of the nineteen families must be reset
    // exactly once and in this order, which differs from the order of the codes.
    EXPECT_THAT(calls, ElementsAre("aq", "at", "bn", "gv", "rf", "wl", "ls", "ar", "bw", "dr", "db",
                                   "so", "tr", "cu", "st", "qv", "sb", "wa", "vq"));
    EXPECT_EQ(mngetlayer(), 1);
    EXPECT_TRUE(isTrue(lfmnleakupper()));
    EXPECT_EQ(text(), "UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION\n");
    EXPECT_TRUE(isTrue(Match.LERROR));
    // The assertion must come first, since indexing at the old size would run past the end if
    // nothing had been recorded.
    ASSERT_GT(batch::headless().events().size(), before);
    EXPECT_EQ(batch::headless().events()[before].name, "RESETGUIMODEL") << "the front end first";
}

TEST_F(Dispatchers, SyncWalksItsOwnOrder) {
    const FamilyTable table = allOf(kRecording);
    ScopedFamilyTable scope(table);
    mnsetsync(kTrue);
    // All nineteen families offer the hook, but eleven are expected here. A dispatcher that also
    // called one of the other eight would fail.
    EXPECT_THAT(calls, ElementsAre("aq on", "rf on", "wl on", "bn on", "at on", "qv on", "cu on",
                                   "st on", "db on", "vq on", "wa on"));
}

TEST_F(Dispatchers, AbsentFamiliesAreSkipped) {
    // With a single entry in the table, the walks must pass over the empty places without calling
    // a hook there. The log therefore holds one sync call and one reset call, both from the wells.
    const FamilyTable table = tableOf(kRecording[familyIndex(FamilyId::kWell)]);
    ScopedFamilyTable scope(table);
    mnsetsync(kFalse);
    mnresetall();
    EXPECT_THAT(calls, ElementsAre("wl off", "wl"));
    EXPECT_EQ(mnnpointelements(), 1);
}

TEST_F(Dispatchers, DrawingHandsTheLayoutKindsAroundEachStep) {
    const FamilyTable table = allOf(kRecording);
    {
        // The inner block ends the first scope before the empty table is installed. The rf, tr and
        // vq families have a draw hook too but are not expected to be called.
        ScopedFamilyTable scope(table);
        mndrawall(2);
    }
    EXPECT_THAT(calls, ElementsAre("gv draw 2", "wl draw 2", "ls draw 2", "ar draw 2", "wa draw 2",
                                   "bw draw 2", "dr draw 2", "db draw 2", "cu draw 2", "st draw 2",
                                   "qv draw 2", "so draw 2", "sb draw 2", "aq draw 2", "at draw 2",
                                   "bn draw 2"));
    // With no families at all, the front end must still receive the full sequence of layout kinds,
    // so sending a kind does not depend on the family being present. The sequence starts and ends
    // with the same kind, 19.
    const FamilyTable none{};
    ScopedFamilyTable scope(none);
    batch::headless().drawLog().clear();
    mndrawall(1);
    std::vector<double> kinds;
    for (const auto& call : batch::headless().drawLog().calls("SETGUILAYOUTKIND")) {
        // The at() call throws if a recorded call carries no value, so a malformed call fails the
        // test.
        kinds.push_back(call.values.at(0));
    }
    EXPECT_THAT(kinds, ElementsAre(19, 6, 9, 4, 5, 16, 7, 13, 12, 10, 17, 18, 14, 11, 8, 19));
}

// A family that hands the tracer the given counts.
template <FamilyId Id, int Points, int Lines, int Curves>
constexpr FamilyEntry tracedFamily() {
    FamilyEntry e = emptyFamily(Id);
    // The counts are template arguments because a lambda that captured them could not be converted
    // to a plain function pointer.
    e.trace.count = [] { return TraceElementCounts{Points, Lines, Curves}; };
    return e;
}

TEST_F(Dispatchers, TracerCountsAddUpByKind) {
    // Points: the wells. Lines: line sinks, double-root elements and the sides of the aquifer's
    // polygon entries. Curves: the curvilinear elements. Nobody else is asked.
    static constexpr FamilyEntry kWl = tracedFamily<FamilyId::kWell, 3, 0, 0>();
    static constexpr FamilyEntry kLs = tracedFamily<FamilyId::kLineSink, 0, 4, 0>();
    static constexpr FamilyEntry kDr = tracedFamily<FamilyId::kDoubleRoot, 0, 5, 0>();
    static constexpr FamilyEntry kAq = tracedFamily<FamilyId::kAquifer, 0, 6, 0>();
    static constexpr FamilyEntry kCu = tracedFamily<FamilyId::kCurvilinear, 0, 0, 7>();
    // The doublets and strings report 100 of each kind, so asking either of them by mistake would
    // be plain in any of the three sums.
    static constexpr FamilyEntry kDb = tracedFamily<FamilyId::kDoublet, 100, 100, 100>();
    static constexpr FamilyEntry kSt = tracedFamily<FamilyId::kString, 100, 100, 100>();
    const FamilyTable table = tableOf(kWl, kLs, kDr, kAq, kCu, kDb, kSt);
    ScopedFamilyTable scope(table);
    EXPECT_EQ(mnnpointelements(), 3);
    // The line sinks give 4, the double-root elements 5 and the aquifer 6, which makes 15.
    EXPECT_EQ(mnnlineelements(), 15);
    EXPECT_EQ(mnncurvelements(), 7);
}

// A family with one element, number n labelled "[E]", whose largest coordinate is x.
template <FamilyId Id, int N, double X, double Size>
constexpr FamilyEntry sitedFamily() {
    FamilyEntry e = emptyFamily(Id);
    e.model.precisionSites = [](const PrecisionSiteVisitor& visit) {
        // The site is handed over as family code, element number, label, coordinate, size and the
        // name of that size.
        visit({kCodes[familyIndex(Id)], N, "[E]", X, Size, "SIZE"});
    };
    return e;
}

TEST_F(Dispatchers, PrecisionAdviceNamesTheLargestShareAndSkipsSizesOfNone) {
    // At 5e6 the spacing is 0.5: shares 0.25 / 0.3, 0.25 / 0.1 and none for a size of 0.
    static constexpr FamilyEntry kWl = sitedFamily<FamilyId::kWell, 1, 5e6, 0.3>();
    // Its share, 0.25 / 0.1 = 2.5, is larger than the 0.83 of the well, so this element must be
    // the one named although the well is also too coarse.
    static constexpr FamilyEntry kLs = sitedFamily<FamilyId::kLineSink, 2, 5e6, 0.1>();
    static constexpr FamilyEntry kAr = sitedFamily<FamilyId::kAreaSink, 3, 5e6, 0.0>();
    // Not in the advice's order: never asked.
    static constexpr FamilyEntry kDb = sitedFamily<FamilyId::kDoublet, 4, 1e8, 0.001>();
    const FamilyTable table = tableOf(kWl, kLs, kAr, kDb);
    ScopedFamilyTable scope(table);
    clearText();
    mnwarnprecision();
    // The text compares the whole spacing with 2/100 of the size, which is the same limit as half
    // the spacing against 1/100. Here 0.5 is far more than 0.002.
    EXPECT_EQ(text(),
              "+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE PRECISION, TOO COARSE FOR\n"
              "   ls NR    2 [E]\n"
              "   AT COORDINATE  5.00000E+06 THE SPACING OF SINGLE PRECISION IS  5.00000E-01\n"
              "   MORE THAN 2/100 OF ITS SIZE  1.00000E-01: HEADS NEAR IT LOSE ACCURACY;\n"
              "   SHIFT THE MODEL TO A LOCAL ORIGIN+++\n");
}

TEST_F(Dispatchers, PrecisionAdviceIsDueAboveOneHundredthOfTheSizeOnly) {
    // At 2^16 = 65536 the spacing is 2^-7: its half is exactly 1/100 of 0.390625.
    static constexpr FamilyEntry kAt = sitedFamily<FamilyId::kWell, 1, 65536.0, 0.390625>();
    // Half the spacing is 0.00390625. Over 0.390625 that is 0.01, which is still allowed; over
    // 0.39 it is about 0.010016, which calls for the advice.
    static constexpr FamilyEntry kBelow = sitedFamily<FamilyId::kWell, 1, 65536.0, 0.39>();
    for (const FamilyEntry* entry : {&kAt, &kBelow}) {
        const FamilyTable table = tableOf(*entry);
        ScopedFamilyTable scope(table);
        clearText();
        mnwarnprecision();
        // The entries are told apart by address: the text must be empty for kAt and not empty for
        // kBelow.
        EXPECT_EQ(text().empty(), entry == &kAt) << text();
    }
}

// --- Readiness ----------------------------------------------------------------------------------

TEST_F(Dispatchers, LayersReadyNeedReferenceAndProperties) {
    setLayer(1, 10.0, 0.0, 10.0);
    setLayer(2, 10.0, -20.0, 10.0);
    // Layer 2 has its properties but no reference point, and that alone makes it unready.
    setReference(1, {0, 0}, 5.0);
    clearText();
    EXPECT_EQ(mnfirstunreadylayer(), 2);
    // The argument decides whether the refusal is printed: the same question is asked once
    // silently and once with the message.
    EXPECT_FALSE(isTrue(lfmnlayersready(kFalse)));
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(isTrue(lfmnlayersready(kTrue)));
    EXPECT_EQ(text(),
              "+++LAYER  2 HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++\n"
              "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER  2+++\n");
    setReference(2, {0, 0}, -15.0);
    EXPECT_EQ(mnfirstunreadylayer(), 4);
    EXPECT_TRUE(isTrue(lfmnlayersready(kTrue)));
}

// --- Sums of point evaluation -------------------------------------------------------------------

// Single-precision terms that cancel: 1e8 + 1 - 1e8 is 0 in float and 1 in double.
ComplexF big(int, ComplexF) {
    // At 1e8 neighbouring floats are 8 apart, so 1e8 itself is held exactly, while adding 1 rounds
    // back to 1e8.
    return {1e8f, 0.0f};
}
ComplexF one(int, ComplexF) {
    return {1.0f, 0.0f};
}
ComplexF minusBig(int, ComplexF) {
    return {-1e8f, 0.0f};
}

// A family whose potential and discharge hooks are the same fields.
constexpr FamilyEntry pointFamily(FamilyId id, PointHook layer, PointHook direct,
                                  BoxPointHook box) {
    FamilyEntry e = emptyFamily(id);
    // Potential and discharge share one function, so when their sums differ, the cause is the way
    // the dispatcher adds them and not the terms.
    e.point.potentialLayer = layer;
    e.point.dischargeLayer = layer;
    e.point.potentialDirect = direct;
    e.point.dischargeDirect = direct;
    e.point.potentialBox = box;
    e.point.dischargeBox = box;
    return e;
}

TEST_F(Dispatchers, SinglePrecisionFamiliesAreSummedFirstWhereTheOrderSaysSo) {
    static constexpr FamilyEntry kGiven = pointFamily(FamilyId::kGiven, big, kNoHook, kNoHook);
    static constexpr FamilyEntry kWell = pointFamily(FamilyId::kWell, one, kNoHook, kNoHook);
    static constexpr FamilyEntry kLine =
        pointFamily(FamilyId::kLineSink, minusBig, kNoHook, kNoHook);
    const FamilyTable table = tableOf(kGiven, kWell, kLine);
    ScopedFamilyTable scope(table);
    // The per-layer potential adds each term in double, the per-layer discharge sums the
    // single-precision families in float first.
    EXPECT_EQ(mnpotentiallayer(1, {0, 0}), Complex(1.0, 0.0));
    // In float the well's 1 is lost against 1e8 before the line sinks take the 1e8 away again,
    // which leaves 0. Regrouping the families in either sum can change these results.
    EXPECT_EQ(mndischargelayer(1, {0, 0}), Complex(0.0, 0.0));
}

// A flow field of every kind of term, each an analytic function of its own.
Complex layerField(int, Complex z) {
    return 0.5 * z * z;
}
Complex directField(int, Complex z) {
    // The logarithm is singular at 3 + 1i, so the points evaluated below must stay away from
    // there.
    return std::log(z - Complex(3.0, 1.0));
}
Complex constantField(int, Complex) {
    return {4.0, 0.0};
}
Complex wellAreaField(int, Complex z) {
    return {0.25 * z.real(), 0.0};
}
ComplexF boxedWells(int, int, ComplexF z) {
    // This is the same formula as in wellsDirect, so moving the wells from one hook to the other
    // must leave the total unchanged.
    return ComplexF(2.0f, 0.0f) * z;
}
ComplexF wellsDirect(int, ComplexF z) {
    return ComplexF(2.0f, 0.0f) * z;
}

TEST_F(Dispatchers, SuperblocksKeepTheFamiliesThatNoBoxHolds) {
    // Off: the wells are summed directly; on: through their box hook (here the same field). The
    // inhomogeneity constants, the well-area elements and the doublets have no box series and
    // must be in both sums.
    static constexpr FamilyEntry kAq =
        pointFamily(FamilyId::kAquifer, constantField, kNoHook, kNoHook);
    static constexpr FamilyEntry kWa =
        pointFamily(FamilyId::kWellArea, wellAreaField, kNoHook, kNoHook);
    static constexpr FamilyEntry kDb =
        pointFamily(FamilyId::kDoublet, kNoHook, directField, kNoHook);
    static constexpr FamilyEntry kWl =
        pointFamily(FamilyId::kWell, kNoHook, wellsDirect, boxedWells);
    static constexpr FamilyEntry kGv = pointFamily(FamilyId::kGiven, layerField, kNoHook, kNoHook);
    const FamilyTable table = tableOf(kAq, kWa, kDb, kWl, kGv);
    ScopedFamilyTable scope(table);
    for (Complex z : {Complex(0.5, 0.25), Complex(-2.0, 7.0)}) {
        // The direct sums are taken first as the base for the comparison. The test lays out no
        // boxes itself; switching superblocks on is enough because boxedWells ignores its two
        // integer arguments.
        sboff();
        const Complex off = mnpotential(1, z);
        const Complex woff = mndischarge(1, z);
        sbsetactive(kTrue);
        const Complex on = mnpotential(1, z);
        const Complex won = mndischarge(1, z);
        // The bound is relative because the well terms are computed in float and cannot agree with
        // the double terms to full precision.
        EXPECT_NEAR(std::abs(on - off), 0.0, 1e-5 * std::abs(off)) << z;
        EXPECT_NEAR(std::abs(won - woff), 0.0, 1e-5 * std::abs(woff)) << z;
        // The terms belong, in order, to kGv, kDb, kAq, kWa and kWl. Comparing on with off would
        // not notice a family missing from both sums; this comparison does.
        const Complex expected =
            0.5 * z * z + std::log(z - Complex(3.0, 1.0)) + 4.0 + 0.25 * z.real() + 2.0 * z;
        EXPECT_NEAR(std::abs(off - expected), 0.0, 1e-5 * std::abs(expected)) << z;
    }
    sboff();
}

TEST_F(Dispatchers, EvaluationCounterAdvancesOncePerPotential) {
    const FamilyTable none{};
    ScopedFamilyTable scope(none);
    const std::int32_t before = mnevalcount();
    EXPECT_EQ(mnpotential(1, {1, 1}), Complex());
    EXPECT_EQ(mndischarge(1, {1, 1}), Complex());
    mnhead(1, {1, 1});
    // The potential counts one and the head one more, since it needs a potential; the discharge
    // counts nothing.
    EXPECT_EQ(mnevalcount(), before + 2);
}

// --- Leakage ------------------------------------------------------------------------------------

float rain(int layer, int boundary, ComplexF, float) {
    // The rain falls on the top of layer 1 alone, so the later checks at other boundaries see no
    // part of it.
    return layer == 1 && boundary == 1 ? -0.001f : 0.0f;
}
double resistanceLeak(int, int, Complex, double& value) {
    // The hook writes to the caller's value as well as returning a leakage, which lets the test
    // see whether it was called.
    value = 42.0;
    return 0.5;
}
double resistivity(int, int boundary, Complex) {
    // A zero means that the boundary has no resistance of this kind, so the leaky resistivity is
    // what counts there.
    return boundary == 1 ? 100.0 : 0.0;
}
double fixedHead(int, int, Complex) {
    return 2.0;
}
double leaky(int, int boundary, Complex) {
    // Boundary 2 separates layers 1 and 2. Boundary 7 is the bottom of layer 6 and serves the last
    // check.
    return boundary == 2 || boundary == 7 ? 50.0 : 0.0;
}

TEST_F(Dispatchers, LeakageSumsAndItsError) {
    // The entry is built by a lambda called on the spot, since a constexpr object cannot have its
    // fields assigned after its definition.
    static constexpr FamilyEntry kGv = [] {
        FamilyEntry e = pointFamily(FamilyId::kGiven, kNoHook, kNoHook, kNoHook);
        e.point.leakage = rain;
        return e;
    }();
    static constexpr FamilyEntry kQv = [] {
        FamilyEntry e = pointFamily(FamilyId::kVarel, kNoHook, kNoHook, kNoHook);
        e.point.leakageHeadDependent = resistanceLeak;
        return e;
    }();
    static constexpr FamilyEntry kAt = [] {
        FamilyEntry e = pointFamily(FamilyId::kAquitard, kNoHook, kNoHook, kNoHook);
        e.boundary.resistivity = resistivity;
        e.boundary.fixedHead = fixedHead;
        e.boundary.leakyResistivity = leaky;
        return e;
    }();
    static constexpr FamilyEntry kRf = [] {
        FamilyEntry e = pointFamily(FamilyId::kReference, kNoHook, kNoHook, kNoHook);
        // The error needs heads, and these come from the potential. This hook fixes it at 80 in
        // layer 1 and 180 in the others.
        e.point.potentialDirect = [](int layer, ComplexF) {
            return ComplexF(layer == 1 ? 80.0f : 180.0f, 0.0f);
        };
        return e;
    }();
    const FamilyTable table = tableOf(kGv, kQv, kAt, kRf);
    ScopedFamilyTable scope(table);
    // A full layer would need 0.5 * 10 * 10^2 = 500, so both potentials are unconfined and the
    // head above the base is sqrt(2 * Phi / 10): sqrt(16) = 4 and sqrt(36) = 6.
    setLayer(1, 10.0, 0.0, 10.0);    // Phi 80: unconfined, head 4
    setLayer(2, 10.0, -20.0, 10.0);  // Phi 180: unconfined, head -20 + 6 = -14

    // The 7 is a marker: mnleakagesum must leave it alone, as it does not call the head-dependent
    // hook.
    double value = 7.0;
    EXPECT_NEAR(mnleakagesum(1, 1, {0, 0}, value), -0.001, 1e-9);
    EXPECT_EQ(value, 7.0);
    // The sum of -0.001 and the head-dependent 0.5 make 0.499.
    EXPECT_NEAR(mnleakage(1, 1, {0, 0}, value), 0.499, 1e-9);
    EXPECT_EQ(value, 42.0) << "the head-dependent hook may overwrite the value";
    // Resistance at the top of layer 1: q = (h - hf)/r.
    EXPECT_NEAR(mnleakageerror(1, 1, {0, 0}, value), 0.499 - (4.0 - 2.0) / 100.0, 1e-9);
    // Leaky boundary at the bottom of layer 1: q = (h2 - h1)/r.
    EXPECT_NEAR(mnleakageerror(1, 2, {0, 0}, value), 0.5 - (-14.0 - 4.0) / 50.0, 1e-9);
    // Neither: exactly 0.
    EXPECT_EQ(mnleakageerror(1, 3, {0, 0}, value), 0.0);
    // A leaky boundary with no layer on its other side passes no flow (and reads no layer 7).
    EXPECT_NEAR(mnleakageerror(6, 7, {0, 0}, value), 0.5, 1e-12);
}

}  // namespace
}  // namespace zyfon::test
