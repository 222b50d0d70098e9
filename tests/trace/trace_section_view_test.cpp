// The section view of a recorded pathline from command lines: the cursor menu's SECTION, its
// submenu (window, VFAC, LOWB, PLOT), pathlines traced from points of the section, the
// section-streamline file of SSAVE and its display by SREAD, and pathline files opened by READ.
//
// The model is the tracing test model (a confined aquifer of base 0 and thickness 20 with a
// uniform flow along +x and a well at the origin): along any pathline the top of the saturated
// zone is 20 and the base 0.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/draw/grid.h"
#include "engine/trace/trace_files.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_section_view.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::int32_t kViewUnit = 61;

const std::vector<std::string> kSectionSteps{"set", "maxs 1", "mins 0.05", "term loop 20 0.1",
                                             "return"};

// The head of a section-streamline file and its stored pathline.
struct SectionFile {
    std::int32_t start = 0, end = 0, m = 0;
    std::vector<float> values, bases;  // the layers' curves one after the other
    std::int32_t direction = 0;
    std::array<float, 4> window{};
    std::vector<PathRecord> stored;
};

SectionFile readSectionFile(const std::string& name) {
    SectionFile f;
    if (unitio::open(kViewUnit, name, unitio::Status::Old, unitio::Form::Unformatted) !=
        unitio::kOk) {
        return f;
    }
    std::int32_t error = 0;
    iobegin(kIoRead, kViewUnit, error);
    iotransfer4(&f.start, 1, kViewUnit, kIoRead, error);
    iotransfer4(&f.end, 1, kViewUnit, kIoRead, error);
    iotransfer4(&f.m, 1, kViewUnit, kIoRead, error);
    for (std::int32_t layer = f.start; layer <= f.end && error == 0 && f.m <= 5000; ++layer) {
        std::vector<float> v(static_cast<std::size_t>(f.m)), b(v.size());
        iotransfer4(v.data(), f.m, kViewUnit, kIoRead, error);
        iotransfer4(b.data(), f.m, kViewUnit, kIoRead, error);
        f.values.insert(f.values.end(), v.begin(), v.end());
        f.bases.insert(f.bases.end(), b.begin(), b.end());
    }
    iotransfer4(&f.direction, 1, kViewUnit, kIoRead, error);
    iotransfer4(f.window.data(), 4, kViewUnit, kIoRead, error);
    while (error == 0 && f.stored.size() < 10000) {
        PathRecord r;
        iotransfer4(&r.code, 1, kViewUnit, kIoRead, error);
        if (r.code == -100 || error != 0) break;
        ComplexF xy;
        iotransfer8(&xy, 1, kViewUnit, kIoRead, error);
        float v[4]{};
        iotransfer4(v, 4, kViewUnit, kIoRead, error);
        iotransfer4(&r.layer, 1, kViewUnit, kIoRead, error);
        r.x = xy.real();
        r.y = xy.imag();
        r.z = v[0];
        r.s = v[1];
        r.t = v[2];
        r.c = v[3];
        f.stored.push_back(r);
    }
    std::int32_t ended = 0;
    ioend(kIoRead, kViewUnit, ended);
    unitio::close(kViewUnit);
    return f;
}

// The records of the first pathline of a pathline file.
std::vector<PathRecord> firstPathline(const std::vector<PathRecord>& records) {
    std::vector<PathRecord> first;
    for (const PathRecord& r : records) {
        if (r.code == -100) break;
        first.push_back(r);
    }
    return first;
}

// The draw calls of one name.
std::vector<batch::FrontEndCall> calls(std::string_view name) {
    return batch::headless().drawLog().calls(name);
}

class TraceSectionView : public TraceTest {
  protected:
    void SetUp() override {
        TraceTest::SetUp();
        trsectionstartstate();
        trfilesstartstate();
        buildModel(true);
        batch::headless().drawLog().clear();
    }

    // TRACE with short steps and the cursor off, recording one pathline from (-100, 30) at
    // elevation 10, then the given lines.
    static batch::RunResult traceThen(const std::vector<std::string>& before,
                                      const std::vector<std::string>& after) {
        return run(std::vector<std::string>{"trace"} + kSectionSteps + before +
                   std::vector<std::string>{"cursor off", "start", "-100 30 trace 10"} + after);
    }
};

TEST_F(TraceSectionView, SectionAlongAPickedPathlineWithItsStreamlineFile) {
    const auto r =
        traceThen({"ssave", "view.str"}, {"tol 5", "-100 30 sect", "plot", "20 10 trace", "ret"});
    EXPECT_THAT(traceErrors(r), IsEmpty()) << r.text;
    EXPECT_THAT(r.text, HasSubstr("MIN VAL AND MAX VAL :   0.000000E+00  0.200000E+02\n"
                                  "YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING\n"));

    // The pathline file took its name when SECTION picked from it; the stored pathline of the
    // section file is its first pathline, point for point.
    const std::vector<PathRecord> recorded = firstPathline(readPathFile("QVDFLT.PTH"));
    ASSERT_GE(recorded.size(), 3u);
    const SectionFile f = readSectionFile("view.str");
    EXPECT_EQ(f.start, 1);
    EXPECT_EQ(f.end, 1);
    std::size_t points = 0;
    for (const PathRecord& p : recorded) points += p.code == 0 || p.code == 1 ? 1 : 0;
    EXPECT_EQ(f.m, static_cast<std::int32_t>(points));
    EXPECT_THAT(f.values, ::testing::Each(20.0f));
    EXPECT_THAT(f.bases, ::testing::Each(0.0f));
    EXPECT_EQ(f.direction, kTrue);
    EXPECT_EQ(f.window, (std::array<float, 4>{-500.0f, -500.0f, 500.0f, 500.0f}));
    ASSERT_EQ(f.stored.size(), recorded.size());
    for (std::size_t k = 0; k < recorded.size(); ++k) {
        const PathRecord& a = f.stored[k];
        const PathRecord& b = recorded[k];
        // The pick stores the first point with the time and concentration of the second.
        const PathRecord& timed = recorded[k == 0 ? 1 : k];
        EXPECT_TRUE(a.code == b.code && a.x == b.x && a.y == b.y && a.z == b.z && a.s == b.s &&
                    a.t == timed.t && a.c == timed.c && a.layer == b.layer)
            << "point " << k;
    }

    // The pathline from the section starts on the picked pathline at distance 20.
    std::size_t k = 1;
    while (k < recorded.size() && recorded[k].s < 20.0f) ++k;
    ASSERT_LT(k, recorded.size());
    const PathRecord& a = recorded[k - 1];
    const PathRecord& b = recorded[k];
    const double f20 = (20.0 - a.s) / (b.s - a.s);
    const double x = a.x + f20 * (b.x - a.x);
    const double y = a.y + f20 * (b.y - a.y);
    const std::string start = " X,Y,Z               :";
    const auto at = r.text.rfind("STARTING POINT OF PATHLINE:");
    ASSERT_NE(at, std::string::npos);
    const std::string line = r.text.substr(r.text.find(start, at) + start.size(), 42);
    EXPECT_NEAR(std::stod(line.substr(0, 14)), x, 1e-4 * std::abs(x));
    EXPECT_NEAR(std::stod(line.substr(14, 14)), y, 1e-4 * std::abs(y));
    EXPECT_NEAR(std::stod(line.substr(28, 14)), 10.0, 1e-6);
    EXPECT_THAT(r.text, HasSubstr(" S0,S0(3D),TIME,CONC.:  2.000000E+01"));

    // The section drawing: the bottom (the base, 0), the top (20) and the base of the layer.
    EXPECT_THAT(calls("MOVEGUIPEN"), Contains(batch::FrontEndCall{"MOVEGUIPEN", {0.0, 20.0}}));
    EXPECT_THAT(calls("BEGINGUISECTION"), Contains(batch::FrontEndCall{"BEGINGUISECTION", {0.0}}));
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().string().find(".zyf~"), std::string::npos)
            << "no temporary is left: " << entry.path();
    }
}

TEST_F(TraceSectionView, StreamlineFileIsDisplayedBySread) {
    const auto first =
        traceThen({"ssave", "view.str"}, {"tol 5", "-100 30 sect", "plot", "20 10 trace", "ret"});
    ASSERT_THAT(traceErrors(first), IsEmpty()) << first.text;
    batch::headless().drawLog().clear();
    // The display waits for a line after the page and one before the grid comes back.
    const auto r = run({"trace", "sread 2", "view.str", "start", "", "", "tol", "ret"});
    EXPECT_THAT(traceErrors(r), IsEmpty()) << r.text;
    EXPECT_THAT(r.text, HasSubstr("THE CURRENT VALUE OF THE TOLERANCE IS"))
        << "back in the main menu";
    // The section at twice its elevations: the top curve starts at (0, 40).
    EXPECT_THAT(calls("MOVEGUIPEN"), Contains(batch::FrontEndCall{"MOVEGUIPEN", {0.0, 40.0}}));
    EXPECT_THAT(calls("MOVEGUIPEN"), Contains(batch::FrontEndCall{"MOVEGUIPEN", {-100.0, 30.0}}))
        << "the stored pathline in plan";
    EXPECT_THAT(calls("MOVEGUIPEN"), Contains(batch::FrontEndCall{"MOVEGUIPEN", {20.0, 20.0}}))
        << "the pathline traced from the section at (20, 2 x 10)";
}

TEST_F(TraceSectionView, SectionRefusalsKeepThePlanView) {
    // Nothing recorded or read yet.
    auto r = run({"trace", "cursor off", "start", "0 0 sect", "ret"});
    EXPECT_THAT(traceErrors(r),
                ElementsAre("+++YOU MUST CONSTRUCT A PATHLINE PRIOR TO THIS COMMAND+++"));
    // Far from the recorded pathline.
    r = traceThen({}, {"tol 0.5", "300 300 sect", "coor", "ret"});
    EXPECT_THAT(traceErrors(r),
                ElementsAre("+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++"));
    EXPECT_THAT(r.text, HasSubstr("CURSOR POSITION (X,Y):   3.000000E+02  3.000000E+02"))
        << "plan coordinates: the section view did not open";
}

TEST_F(TraceSectionView, SubmenuVfacLowbAndBadLines) {
    const auto r = traceThen({}, {"tol 5", "-100 30 sect", "vfac", "vfac 4", "vfac 2 x", "vfac",
                                  "vfac q", "lowb", "lowb off", "xyz", "plot", "ret"});
    EXPECT_THAT(r.text, HasSubstr("CURRENT VALUE OF VFAC IS:   1.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("CURRENT VALUE OF VFAC IS:   2.00000E+00"));
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ILLEGAL COMMAND IN SECTION+++",
                                            "+++ILLEGAL OR MISSING PARAMETERS IN SECTION+++",
                                            "+++ILLEGAL COMMAND IN SECTION+++"));
    // VFAC 4 with W: y1 and y2 of the window built for the pathline, -0.2 and 20.2, times 4;
    // VFAC 2 X then changes VFAC alone.
    std::vector<std::vector<double>> windows;
    for (const auto& c : calls("SETGUIWINDOW")) windows.push_back(c.values);
    ASSERT_FALSE(windows.empty());
    bool scaled = false;
    for (const auto& w : windows) {
        scaled = scaled || (std::abs(w[1] + 0.8) < 1e-5 && std::abs(w[3] - 80.8) < 1e-4);
    }
    EXPECT_TRUE(scaled);
    // LOWB OFF: the bottom and the top curves only, drawn at VFAC 2 (top at 40).
    const auto moves = calls("MOVEGUIPEN");
    EXPECT_THAT(moves, Contains(batch::FrontEndCall{"MOVEGUIPEN", {0.0, 40.0}}));
    std::size_t sectionCurves = 0;
    bool inSection = false;
    for (const auto& c : batch::headless().drawLog().calls()) {
        if (c.name == "BEGINGUISECTION" && c.values == std::vector<double>{0.0}) inSection = true;
        if (c.name == "ENDGUISECTION") inSection = false;
        if (inSection && c.name == "MOVEGUIPEN") ++sectionCurves;
    }
    EXPECT_EQ(sectionCurves, 2u);
}

TEST_F(TraceSectionView, ReadFileIsDrawnAndSearched) {
    traceThen({}, {"ret"});
    std::filesystem::rename("QVDFLT.PTH", "paths.pth");
    ScratchDir::write("keep.pth", "OLD");
    batch::headless().drawLog().clear();
    const auto r = run({"trace", "save", "keep.pth", "yes", "read", "paths.pth", "cursor off",
                        "start", "tol 5", "-100 30 sect", "plot", "ret"});
    EXPECT_THAT(traceErrors(r), IsEmpty()) << r.text;
    EXPECT_THAT(calls("MOVEGUIPEN"), Contains(batch::FrontEndCall{"MOVEGUIPEN", {-100.0, 30.0}}))
        << "the READ file drawn";
    EXPECT_THAT(r.text, HasSubstr("MIN VAL AND MAX VAL :"));
    EXPECT_EQ(ScratchDir::read("keep.pth"), "OLD")
        << "nothing was recorded while the READ file was shown: the old file stands";
}

TEST_F(TraceSectionView, UnfinishedSectionInputIsNotTakenForTheNextPick) {
    // The lines end inside the submenu (the return path walks out of it), then TRACE is left.
    traceThen({}, {"tol 5", "-100 30 sect"});
    run({"trace", "ret"});
    // A new TRACE, a new pathline and a new pick: its section is built and announced, in the
    // plan window the first TRACE began with.
    const auto r = run(std::vector<std::string>{"trace"} + kSectionSteps +
                       std::vector<std::string>{"cursor off", "start", "-150 30 trace 10", "tol 5",
                                                "-150 30 sect", "plot", "ret"});
    EXPECT_THAT(r.text, Not(HasSubstr("PATHLINE NOT CREATED"))) << r.text;
    EXPECT_THAT(r.text, HasSubstr("MIN VAL AND MAX VAL :   0.000000E+00  0.200000E+02"));
    EXPECT_EQ(Grid.SEC[0][0], 0.0f) << "distances as abscissae";
    EXPECT_GT(Grid.SEC[0][1], 0.0f);
}

TEST_F(TraceSectionView, NamingFilesAgainGivesTheUnitsBack) {
    // Each round names a pathline file to read twice and a section file to save and then one to
    // read (the two section files share one unit); leaked units would use up the pool of five.
    traceThen({}, {"ret"});
    ScratchDir::write("old.str", "");
    for (int round = 0; round < 6; ++round) {
        const auto r = run({"trace", "read", "QVDFLT.PTH", "read", "QVDFLT.PTH", "ssave",
                            "s" + std::to_string(round) + ".str", "sread", "old.str", "ret"});
        EXPECT_THAT(r.text, Not(HasSubstr("TOO MANY TEMPORARY LOGICAL UNITS"))) << round;
    }
}

}  // namespace
}  // namespace zyfon::test
