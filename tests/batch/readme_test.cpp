// The worked examples of README.md, run as a modeller runs them. Each example is a fenced block
// after a marker line:
//
//     <!-- file: PATH -->                  the block is the file PATH of this tree, as it is
//     <!-- run: ARGS -->                   the driver run on ARGS shows the block's lines, in
//                                          this order (each a whole line of its output)
//     <!-- session after ARGS -->          the driver run on ARGS, with the block's lines that
//                                          begin with "> " typed after them: the typed lines and
//                                          the others show, in this order
//     <!-- written by ARGS: NAME -->       after that run, the file NAME begins with the block
//     <!-- shell after ARGS -->            after that run, each line of the block is a shell
//                                          command that succeeds
//
// ARGS are the command files (names in this tree) and, first, options of the driver. A run ends
// with exit code 0 unless the marker ends in "; exit code N".
//
// The runs work as the README says a modeller starts them: in a scratch copy of the tree's top
// directory (its examples/, run.sh and build/zyfon-batch), with `./run.sh FILE...` when there are
// no options (run.sh starts this build's driver) and `build/zyfon-batch` with them. Beside the
// agreement of text and program, the examples' numbers are checked against closed forms and the
// water balance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch_process.h"
#include "run_output.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

enum class Kind { File, Run, Session, Written, Shell };

struct Example {
    Kind kind;
    std::string args;  // the file quoted (File), or the arguments of the run
    std::string name;  // the file written (Written)
    int exitCode = 0;
    std::vector<std::string> block;
};

std::vector<Example> readmeExamples() {
    const std::vector<std::string> lines = linesOf(readText(kSource / "README.md"));
    const std::regex marker(
        R"(^<!-- (file: |run: |session after |written by |shell after )(.+?)(?:; exit code (\d+))? -->$)");
    std::vector<Example> examples;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        if (!std::regex_match(lines[i], match, marker)) continue;
        const std::string head = match[1];
        Example example{Kind::File, match[2], {}, 0, {}};
        if (match[3].matched) example.exitCode = std::stoi(match[3]);
        if (head == "run: ") example.kind = Kind::Run;
        if (head == "session after ") example.kind = Kind::Session;
        if (head == "shell after ") example.kind = Kind::Shell;
        if (head == "written by ") {
            example.kind = Kind::Written;
            const std::size_t colon = example.args.rfind(": ");
            EXPECT_NE(colon, std::string::npos) << lines[i];
            example.name = example.args.substr(colon + 2);
            example.args.erase(colon);
        }
        EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "```")
            << "no fenced block after " << lines[i];
        for (i += 2; i < lines.size() && lines[i] != "```"; ++i) example.block.push_back(lines[i]);
        examples.push_back(example);
    }
    return examples;
}

// A quoted output line as the driver prints it. The relative error of NDISCHARGE is the change
// between its last two approximations, a difference of nearly equal numbers whose last digits
// follow the rounding of the build (the sanitizer build differs): only its label is compared.
bool sameOutputLine(const std::string& expected, const std::string& actual) {
    static const std::string kRelativeError = "RELATIVE ERROR (IN %) =";
    const std::size_t at = expected.find(kRelativeError);
    if (at == std::string::npos) return expected == actual;
    const std::size_t length = at + kRelativeError.size();
    return actual.compare(0, length, expected, 0, length) == 0;
}

// The lines of `expected` appear in `text`, in this order, each as a whole line.
::testing::AssertionResult showsInOrder(const std::string& text,
                                        const std::vector<std::string>& expected) {
    const std::vector<std::string> output = linesOf(text);
    auto from = output.begin();
    for (const std::string& line : expected) {
        from = std::find_if(from, output.end(), [&line](const std::string& actual) {
            return sameOutputLine(line, actual);
        });
        if (from == output.end()) {
            return ::testing::AssertionFailure() << "the line\n"
                                                 << line << "\nis missing or out of order in\n"
                                                 << text;
        }
        ++from;
    }
    return ::testing::AssertionSuccess();
}

// The numbers on a line after its label.
std::vector<double> valuesOnLine(const std::string& line, const std::string& label) {
    std::vector<double> numbers;
    std::istringstream in(line.substr(label.size()));
    for (double value = 0; in >> value;) numbers.push_back(value);
    return numbers;
}

// The numbers after a label on the output's lines that begin with it, one list per line.
std::vector<std::vector<double>> linesAfter(const std::string& output, const std::string& label) {
    std::vector<std::vector<double>> values;
    for (const std::string& line : linesOf(output)) {
        if (line.starts_with(label)) values.push_back(valuesOnLine(line, label));
    }
    return values;
}

class ReadmeTest : public BatchProcessTest {
  protected:
    // The scratch directory as the tree's top directory: its examples, run.sh and the driver.
    void SetUp() override {
        BatchProcessTest::SetUp();
        std::filesystem::copy(kSource / "examples", dir() / "examples");
        std::filesystem::copy_file(kSource / "run.sh", dir() / "run.sh");
        std::filesystem::create_directories(dir() / "build");
        std::filesystem::create_symlink(driver(), dir() / "build" / "zyfon-batch");
    }

    // The driver on the arguments in the scratch tree, the typed lines typed at a terminal;
    // its output. The exit code is checked.
    std::string runDriver(const std::string& args, const std::vector<std::string>& typed = {},
                          int exitCode = 0) {
        std::string options;
        std::string files;
        std::istringstream words(args);
        for (std::string word; words >> word;) {
            (word.starts_with("--") ? options : files) += " '" + word + "'";
        }
        std::string input;
        for (const std::string& line : typed) input += line + "\n";
        const std::string program =
            options.empty() ? "ZYFON_RUN_PREBUILT='" + driver() + "' timeout 120 ./run.sh"
                            : "timeout 120 build/zyfon-batch" + options + " --";
        // Typed lines are typed at a terminal; without them standard input is empty.
        const BatchRun r = typed.empty() ? shell(program + files + " < /dev/null")
                                         : shellAtTerminal(program + files, input);
        EXPECT_EQ(r.exitCode, exitCode) << args << "\n" << r.err << r.out;
        return r.out;
    }
};

TEST_F(ReadmeTest, TheReadmeHoldsExamplesOfEveryKind) {
    const std::vector<Example> examples = readmeExamples();
    for (Kind kind : {Kind::File, Kind::Run, Kind::Session, Kind::Written, Kind::Shell}) {
        EXPECT_TRUE(std::any_of(examples.begin(), examples.end(),
                                [kind](const Example& e) { return e.kind == kind; }))
            << "no example of kind " << static_cast<int>(kind);
    }
}

TEST_F(ReadmeTest, QuotedFilesAreTheFilesOfThisTree) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::File) continue;
        EXPECT_EQ(example.block, linesOf(readText(kSource / example.args))) << example.args;
    }
}

// Every example file is quoted, and every one is run, ending with exit code 0: the README shows
// each, and none of them writes an engine error.
TEST_F(ReadmeTest, EveryExampleFileIsQuotedAndRunsCleanly) {
    std::set<std::string> quoted;
    std::set<std::string> run;
    for (const Example& example : readmeExamples()) {
        if (example.kind == Kind::File) quoted.insert(example.args);
        if (example.kind == Kind::Run || example.kind == Kind::Written ||
            example.kind == Kind::Shell || example.kind == Kind::Session) {
            std::istringstream words(example.args);
            for (std::string word; words >> word;) run.insert(word);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "examples")) {
        const std::string name = "examples/" + entry.path().filename().string();
        EXPECT_TRUE(quoted.contains(name)) << name << " is not quoted";
        if (run.contains(name)) continue;
        // A file only called from another is run by that one; alone it runs cleanly too.
        runDriver(name);
    }
}

TEST_F(ReadmeTest, RunsShowTheQuotedLinesInOrder) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Run) continue;
        const std::string text = runDriver(example.args, {}, example.exitCode);
        EXPECT_TRUE(showsInOrder(text, example.block)) << "after running " << example.args;
    }
}

TEST_F(ReadmeTest, SessionsShowTheTypedAndTheQuotedLinesInOrder) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Session) continue;
        std::vector<std::string> typed;
        std::vector<std::string> shown;
        for (const std::string& line : example.block) {
            if (line.starts_with("> ")) {
                typed.push_back(line.substr(2));
                shown.push_back(line.substr(2));
            } else {
                shown.push_back(line);
            }
        }
        const std::string text = runDriver(example.args, typed, example.exitCode);
        EXPECT_TRUE(showsInOrder(text, shown)) << "in the session after " << example.args;
    }
}

TEST_F(ReadmeTest, WrittenFilesBeginWithTheQuotedLines) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Written) continue;
        runDriver(example.args);
        std::vector<std::string> written = linesOf(read(example.name));
        ASSERT_GE(written.size(), example.block.size()) << example.name;
        written.resize(example.block.size());
        EXPECT_EQ(written, example.block) << example.name;
    }
}

TEST_F(ReadmeTest, ShellCommandsWorkOnWhatTheRunWrote) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Shell) continue;
        runDriver(example.args);
        for (const std::string& line : example.block) {
            const BatchRun r = shell(line);
            EXPECT_EQ(r.exitCode, 0) << line << "\n" << r.out << r.err;
        }
    }
}

// Closed forms for the layer example: confined, the head falls by Q0 L / (k H); unconfined,
// the potential k (h - b)^2 / 2 falls by Q0 L.
TEST_F(ReadmeTest, LayerExampleMatchesTheClosedForms) {
    const double k = 10, thickness = 20, q0 = 0.2, length = 1000;
    const std::string output = runDriver("examples/layers.dat");
    const std::vector<HeadLine> heads = headsOf(output);
    ASSERT_EQ(heads.size(), 2u) << output;
    const double confined = 40 - q0 * length / (k * thickness);
    const double unconfined = std::sqrt(15.0 * 15.0 - 2 * q0 * length / k);
    const double printed = 5e-6;  // six significant digits of the E13.5 field
    EXPECT_NEAR(heads[0].head, confined, printed * confined);
    EXPECT_NEAR(heads[1].head, unconfined, printed * unconfined);
}

// The FLUX values of NDISCHARGE, in order.
std::vector<double> fluxesOf(const std::string& output) {
    std::vector<double> flows;
    for (const std::vector<double>& numbers : linesAfter(output, "FLUX=")) {
        if (!numbers.empty()) flows.push_back(numbers[0]);
    }
    return flows;
}

// Water balance of the results example: what flows into the square around the well is what
// the well pumps. Each side is integrated to a relative change of 1e-4.
TEST_F(ReadmeTest, TheSquareAroundTheWellTakesTheWellsDischarge) {
    const std::string output = runDriver("examples/demo.dat examples/results.dat");
    const std::vector<double> flows = fluxesOf(output);
    ASSERT_EQ(flows.size(), 4u) << output;
    double total = 0;
    for (double flow : flows) total += flow;
    const double well = 800;
    EXPECT_NEAR(total, well, 4 * 1e-4 * well);
}

// The numbers of an ArcInfo ASCII grid after its six header lines, row by row from the north.
std::vector<double> gridValues(const std::string& text) {
    std::vector<std::string> lines = linesOf(text);
    std::vector<double> values;
    for (std::size_t i = 6; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        for (double value = 0; in >> value;) values.push_back(value);
    }
    return values;
}

// The difference grid of the drawdown example is the well's drawdown in a confined aquifer with
// the head held at the reference point: Q / (4 pi k H) ln(r^2 / R^2), R the reference point's
// distance from the well; negative everywhere nearer to the well than the reference point.
TEST_F(ReadmeTest, TheDifferenceGridIsTheWellsDrawdown) {
    runDriver("examples/drawdown.dat");
    const std::vector<double> values = gridValues(read("drawdown.asc"));
    const int n = 41;
    ASSERT_EQ(values.size(), static_cast<std::size_t>(n * n));
    const double q = 800, k = 10, thickness = 20, spacing = 50, corner = -1000;
    const double referenceDistance = 3000;
    int compared = 0;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const double x = corner + spacing * column;
            const double y = -corner - spacing * row;
            const double r2 = x * x + y * y;
            if (r2 < 1) continue;  // the well's own point
            const double drawdown = q / (4 * std::numbers::pi * k * thickness) *
                                    std::log(r2 / (referenceDistance * referenceDistance));
            const double value = values[static_cast<std::size_t>(row * n + column)];
            EXPECT_LT(value, 0) << x << " " << y;
            EXPECT_NEAR(value, drawdown, 1e-5 * std::abs(drawdown) + 1e-6) << x << " " << y;
            ++compared;
        }
    }
    EXPECT_EQ(compared, n * n - 1);
}

// The budget example: the recharge of each square (0.001 on 500 by 500) leaves it; each river
// segment's Q is its strength times its length, and its sign shows in the flow beside it:
// towards the river on both sides where it takes water (Q > 0), away from it where it feeds the
// aquifer (Q < 0); the zone has its own conductivity inside and none outside.
TEST_F(ReadmeTest, TheBudgetExampleBalancesAndItsSignsShowInTheFlow) {
    const std::string output = runDriver("examples/budget.dat");
    const std::vector<double> flows = fluxesOf(output);
    ASSERT_EQ(flows.size(), 8u) << output;
    const double recharge = 0.001 * 500 * 500;
    for (int square = 0; square < 2; ++square) {
        double total = 0;
        for (int side = 0; side < 4; ++side)
            total += flows[static_cast<std::size_t>(4 * square + side)];
        EXPECT_NEAR(total, -recharge, 4 * 1e-4 * recharge) << "square " << square;
    }

    const std::vector<std::vector<double>> river = linesAfter(output, "LAYER,NR,LEN,STR,Q");
    ASSERT_EQ(river.size(), 4u) << output;
    for (const std::vector<double>& segment : river) {
        ASSERT_GE(segment.size(), 5u);
        EXPECT_NEAR(segment[4], segment[2] * segment[3], 1e-5 * std::abs(segment[4]));
    }
    const std::vector<std::vector<double>> qxqy = linesAfter(output, "QX       , QY");
    ASSERT_EQ(qxqy.size(), 4u) << output;
    const std::vector<std::vector<double>>& beside = qxqy;
    // Segment 1 takes water: the flow west of the river runs east, east of it west.
    EXPECT_GT(river[0][4], 0);
    EXPECT_GT(beside[0][0], 0);
    EXPECT_LT(beside[1][0], 0);
    // Segment 2 feeds the aquifer: the flow runs away from the river on both sides.
    EXPECT_LT(river[1][4], 0);
    EXPECT_LT(beside[2][0], 0);
    EXPECT_GT(beside[3][0], 0);

    const std::vector<std::vector<double>> conductivity = linesAfter(output, "X,Y,HYDR.COND.");
    ASSERT_EQ(conductivity.size(), 2u) << output;
    EXPECT_EQ(conductivity[0][2], 2);
    EXPECT_EQ(conductivity[1][2], 10);
}

// A SWITCH line with a file name replaces the file that holds it: the lines after it are never
// read.
TEST_F(ReadmeTest, ASwitchLineReplacesItsFile) {
    const std::string output = runDriver("examples/replace.dat");
    EXPECT_THAT(output, HasSubstr("head 300 0\n"));
    EXPECT_THAT(output, Not(HasSubstr("head 0 500")));
}

// Where the pathline crosses x = at, or nothing.
std::optional<double> offsetAt(const std::vector<PathPoint>& path, double at) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathPoint& a = path[i - 1];
        const PathPoint& b = path[i];
        if ((a.x - at) * (b.x - at) > 0 || a.x == b.x) continue;
        return a.y + (at - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return std::nullopt;
}

// The capture-zone example against the closed form of a well of discharge Q at the origin in a
// uniform flow q0 towards +x. Its stream function psi = Q/(2 pi) atan2(y, x) - q0 y is constant
// along a pathline: far upstream a line that left the well at the angle phi from the upstream
// direction lies at the offset |y| = Q phi / (2 pi q0). At 20 Q/q0 upstream the lines are within
// 1 % of that limit; at 5 Q/q0 they are about 3 % nearer to the axis, and within 1 % of the
// offset at which psi has its value at their start point. The first pathline, traced in the
// default window, stops at its edge x = -200.
TEST_F(ReadmeTest, CaptureZoneLinesFollowTheStreamFunctionOfTheWell) {
    const std::string output = runDriver("--draw-log=paths.txt examples/capture.dat");
    const double q = 1000, q0 = 1, radius = 0.3, maxStep = 0.5, width = q / q0;
    const auto psi = [&](double x, double y) {
        return q / (2 * std::numbers::pi) * std::atan2(y, x) - q0 * y;
    };

    const std::vector<std::vector<double>> ends = linesAfter(output, " X,Y,Z               :");
    ASSERT_EQ(ends.size(), 2u) << output;  // start and end of the one pathline traced
    EXPECT_LT(ends[1][0], -200);
    EXPECT_GT(ends[1][0], -210);
    const std::string afterRing = output.substr(output.find("wgenerate 12\n"));
    EXPECT_THAT(afterRing.substr(0, afterRing.find("\nreturn\n")), Not(HasSubstr("\n")))
        << "wgenerate printed something";

    const std::vector<std::vector<PathPoint>> paths = pathlinesOf(read("paths.txt"));
    ASSERT_EQ(paths.size(), 13u);
    for (int k = 0; k < 12; ++k) {
        const std::vector<PathPoint>& path = paths[static_cast<std::size_t>(k + 1)];
        const PathPoint start = path.front();
        // Line k starts one maximum step outside the well at the angle 360 k / 12 degrees.
        const double angle = 2 * std::numbers::pi * k / 12;
        EXPECT_NEAR(start.x, (radius + maxStep) * std::cos(angle), 1e-4) << k;
        EXPECT_NEAR(start.y, (radius + maxStep) * std::sin(angle), 1e-4) << k;
        const double phi = std::numbers::pi - std::abs(std::atan2(start.y, start.x));
        const double limit = q * phi / (2 * std::numbers::pi * q0);

        const std::optional<double> far = offsetAt(path, -20 * width);
        ASSERT_TRUE(far) << k;
        EXPECT_NEAR(std::abs(*far), limit, 0.01 * limit + 1e-3 * width) << k;

        const std::optional<double> near = offsetAt(path, -5 * width);
        ASSERT_TRUE(near) << k;
        // The offset at x = -5 Q/q0 with the start's psi, by bisection on the line's side.
        const double side = start.y < 0 ? -1 : 1;
        const double target = psi(start.x, side * start.y);
        double low = 0;
        double high = width;
        for (int step = 0; step < 100; ++step) {
            const double middle = (low + high) / 2;
            (psi(-5 * width, middle) > target ? low : high) = middle;
        }
        const double exact = (low + high) / 2;
        EXPECT_NEAR(std::abs(*near), exact, 0.01 * exact + 1e-3 * width) << k;
        if (limit > 0.01 * width) {
            EXPECT_GT(std::abs(*near), 0.965 * limit) << k;
            EXPECT_LT(std::abs(*near), 0.975 * limit) << k;
        }
    }
}

// The steady drawdowns of a well pumping Q from the lower of two aquifers, of transmissivities T1
// (upper) and T2 (lower), joined by an aquitard of resistance c and closed above and below. With
// s1 and s2 the drawdowns and (s2 - s1)/c the leakage down through the aquitard,
//     T1 lap s1 = (s1 - s2)/c,    T2 lap s2 = (s2 - s1)/c - Q delta.
// Their sum is harmonic: T1 s1 + T2 s2 = Q/(2 pi) ln(R/r). Their difference d = s2 - s1 solves
// lap d - d/lambda^2 = -(Q/T2) delta with lambda^2 = c T1 T2/(T1 + T2), so d = Q/(2 pi T2)
// K0(r/lambda), and
//     s2 = Q/(2 pi (T1 + T2)) [ln(R/r) + (T1/T2) K0(r/lambda)],
//     s1 = Q/(2 pi (T1 + T2)) [ln(R/r) - K0(r/lambda)].
// R, where the drawdown ends, drops out of a difference between two radii in one layer and out of
// d: drawdown() takes R = 1.
struct TwoAquiferWell {
    double q = 0;
    double t1 = 0;
    double t2 = 0;
    double c = 0;

    double drawdown(int layer, double r) const {
        const double lambda = std::sqrt(c * t1 * t2 / (t1 + t2));
        const double k0 = std::cyl_bessel_k(0.0, r / lambda);
        const double f = q / (2 * std::numbers::pi * (t1 + t2));
        return f * (-std::log(r) + (layer == 2 ? t1 / t2 * k0 : -k0));
    }
    // The leakage down through the aquitard at r: (s2 - s1)/c.
    double leakage(double r) const { return (drawdown(2, r) - drawdown(1, r)) / c; }
};

// The well of the wellfield example: 2500 from layer 2 (k 40, thickness 30) below layer 1 (k 15,
// thickness 20), an aquitard of resistance 2000 between them.
constexpr TwoAquiferWell kWellfield{2500, 15 * 20, 40 * 30, 2000};

// A difference of drawdowns that a run of the wellfield example shows, and its closed form.
struct Compared {
    double measured = 0;
    double exact = 0;
    double percentError() const { return 100 * (measured - exact) / exact; }
};

// The drawdowns of the wellfield example: its heads 1, 100 and 500 north of the well in both
// layers before the well, minus those after it. In this order: s2(1) - s2(100) and
// s2(100) - s2(500) in the pumped layer, then s2 - s1 at 1, 100 and 500.
std::vector<Compared> wellfieldDrawdowns(const std::string& output) {
    const std::vector<HeadLine> heads = headsOf(output);
    EXPECT_EQ(heads.size(), 12u) << output;
    if (heads.size() != 12u) return {};
    std::map<std::pair<int, double>, double> drawdown;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(heads[i].x, 0) << i;
        drawdown[{heads[i].layer, heads[i].y}] += i < 6 ? heads[i].head : -heads[i].head;
    }
    EXPECT_EQ(drawdown.size(), 6u) << output;
    const auto s = [&](int layer, double r) { return drawdown[{layer, r}]; };
    const auto exact = [](int layer, double r) { return kWellfield.drawdown(layer, r); };
    std::vector<Compared> compared;
    for (auto [near, far] : {std::pair{1.0, 100.0}, std::pair{100.0, 500.0}}) {
        compared.push_back({s(2, near) - s(2, far), exact(2, near) - exact(2, far)});
    }
    for (double r : {1.0, 100.0, 500.0}) {
        compared.push_back({s(2, r) - s(1, r), exact(2, r) - exact(1, r)});
    }
    return compared;
}

// The values of CHECK LEAKAGE: the last number of the line under each "LAYER Top" or "LAYER Bot"
// header.
std::vector<double> leakagesOf(const std::string& output) {
    const std::vector<std::string> lines = linesOf(output);
    std::vector<double> values;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].starts_with("LAYER Top") && !lines[i].starts_with("LAYER Bot")) continue;
        const std::vector<double> numbers = valuesOnLine(lines[i + 1], "");
        if (!numbers.empty()) values.push_back(numbers.back());
    }
    return values;
}

// The wellfield example against the two-aquifer closed form. Its aquitard, rings of leaky area
// sinks each twice as wide as the one inside it, six sectors to a ring, out to 7.4 leakage
// factors, leaves errors of 0.02, 0.06 and 0.5 % in s2 - s1 at 1, 100 and 500 from the well (the
// README's table; finer rings come closer); the river 4000 east, which the closed form has not,
// moves them by less than 0.1 % (measured with the river 20000 east). Within r << lambda the
// drawdown in the pumped layer is Thiem's with T2 whatever the aquitard: its differences agree
// within 0.02 %. Each of the four heads of a difference is printed to 5e-5.
TEST_F(ReadmeTest, TheWellfieldExampleMeetsTheTwoAquiferClosedForm) {
    const std::string output = runDriver("examples/wellfield.dat");
    const std::vector<Compared> drawdowns = wellfieldDrawdowns(output);
    ASSERT_EQ(drawdowns.size(), 5u);
    const double printed = 4 * 5e-5;
    for (std::size_t i = 0; i < drawdowns.size(); ++i) {
        const double relative = i < 2 ? 1e-3 : 1e-2;
        EXPECT_NEAR(drawdowns[i].measured, drawdowns[i].exact,
                    relative * drawdowns[i].exact + printed)
            << i;
    }

    // 100 north of the well both layers report one leakage through the boundary between them:
    // the strength of the leaky area sink there (in the ring from 80 to 160), negative as the
    // water goes down, between the closed form's leakage at the ring's inner and outer radius.
    const std::vector<double> leakage = leakagesOf(output);
    ASSERT_EQ(leakage.size(), 2u) << output;
    EXPECT_EQ(leakage[0], leakage[1]);
    EXPECT_LT(-leakage[0], kWellfield.leakage(80));
    EXPECT_GT(-leakage[0], kWellfield.leakage(160));

    // Layer 2's budget: what flows into the square around the aquitard is what the well takes
    // plus what goes up through the aquitard, the running sum QSUM of its elements' flows at its
    // last element. Each side is integrated to a relative change of 1e-4.
    const std::vector<double> flows = fluxesOf(output);
    ASSERT_EQ(flows.size(), 4u) << output;
    double inflow = 0;
    double magnitude = 0;
    for (double flow : flows) {
        inflow += flow;
        magnitude += std::abs(flow);
    }
    const std::vector<std::vector<double>> aquitard = linesAfter(output, "NR,Q,QSUM");
    ASSERT_EQ(aquitard.size(), 57u) << output;
    ASSERT_EQ(aquitard.back().size(), 3u);
    EXPECT_NEAR(inflow, kWellfield.q + aquitard.back()[2], 1e-4 * magnitude);
}

struct Corner {
    double x = 0;
    double y = 0;
};

// A line of AREL's leaky elements: the four corners in tenths and the resistance of the example.
std::string leakyElementLine(const std::array<Corner, 4>& corners) {
    const auto tenths = [](double value) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.1f", value);
        std::string number = text.data();
        if (number.ends_with(".0")) number.resize(number.size() - 2);
        return number == "-0" ? std::string("0") : number;
    };
    std::string line;
    for (const Corner& corner : corners) line += tenths(corner.x) + " " + tenths(corner.y) + " ";
    return line + "2000";
}

// An aquitard of rings around the well: from radius `inner`, each ring `growth` times as wide as
// the one inside it, up to `outer` (the last ring cut there, or widened to it when less than 0.3
// of a ring would be left), in `sectors` sectors (an even number); the disc inside in sectors/2
// quadrilaterals that meet at the well.
std::vector<std::string> ringAquitard(double growth, double inner, double outer, int sectors) {
    const auto at = [sectors](double r, int j) {
        const double angle = 2 * std::numbers::pi * (j % sectors) / sectors;
        return Corner{r * std::cos(angle), r * std::sin(angle)};
    };
    std::vector<std::string> lines;
    for (int j = 0; j < sectors; j += 2) {
        lines.push_back(
            leakyElementLine({Corner{}, at(inner, j), at(inner, j + 1), at(inner, j + 2)}));
    }
    for (double a = inner; a < outer - 1e-9;) {
        double b = std::min(a * growth, outer);
        if (outer - b < 0.3 * (b - a)) b = outer;
        for (int j = 0; j < sectors; ++j) {
            lines.push_back(leakyElementLine({at(a, j), at(a, j + 1), at(b, j + 1), at(b, j)}));
        }
        a = b;
    }
    return lines;
}

// An aquitard of n by n squares of the given side, centred on the well.
std::vector<std::string> squareAquitard(int n, double side) {
    const double half = n * side / 2;
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = -half + i * side;
            const double y = -half + j * side;
            lines.push_back(leakyElementLine({Corner{x, y}, Corner{x + side, y},
                                              Corner{x + side, y + side}, Corner{x, y + side}}));
        }
    }
    return lines;
}

// The lines of examples/wellfield.dat, and where its aquitard's element lines stand in them:
// from the line after "leak" to the line before the next "return".
struct WellfieldText {
    std::vector<std::string> lines = linesOf(readText(kSource / "examples/wellfield.dat"));
    std::size_t first = 0;
    std::size_t end = 0;

    WellfieldText() {
        const auto leak = std::find(lines.begin(), lines.end(), "leak");
        const auto last = std::find(leak, lines.end(), "return");
        first = static_cast<std::size_t>(leak - lines.begin()) + 1;
        end = static_cast<std::size_t>(last - lines.begin());
    }
    std::vector<std::string> aquitard() const {
        return {lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    // The example with another aquitard, its CHECK listing the new number of elements.
    std::string with(const std::vector<std::string>& other) const {
        std::string text;
        for (std::size_t i = 0; i < first; ++i) text += lines[i] + "\n";
        for (const std::string& line : other) text += line + "\n";
        for (std::size_t i = end; i < lines.size(); ++i) {
            const bool listing = lines[i].starts_with("range leak 1 ");
            text += (listing ? "range leak 1 " + std::to_string(other.size()) : lines[i]) + "\n";
        }
        return text;
    }
};

// A row of the README's table of aquitards for the wellfield example: the elements, their count
// and the errors in per cent of s2 - s1 at 1, 100 and 500 and of s2(100) - s2(500).
struct AquitardRow {
    std::string description;
    std::size_t elements = 0;
    std::array<double, 4> percent{};
};

std::vector<AquitardRow> aquitardTable() {
    const std::vector<std::string> lines = linesOf(readText(kSource / "README.md"));
    auto at = std::find(lines.begin(), lines.end(), "<!-- aquitards of examples/wellfield.dat -->");
    EXPECT_NE(at, lines.end()) << "no table of aquitards";
    std::vector<AquitardRow> rows;
    if (at == lines.end()) return rows;
    for (at += 3; at != lines.end() && at->starts_with("|"); ++at) {  // after the header lines
        std::vector<std::string> cells;
        std::istringstream in(at->substr(1));
        for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
        EXPECT_EQ(cells.size(), 6u) << *at;
        if (cells.size() != 6u) continue;
        AquitardRow row{cells[0], static_cast<std::size_t>(std::stoul(cells[1])), {}};
        for (std::size_t k = 0; k < 4; ++k) row.percent[k] = std::stod(cells[k + 2]);
        rows.push_back(row);
    }
    return rows;
}

// The README's table of aquitards, measured: each row's leaky area sinks in place of the
// example's own, run and compared with the closed form as the example's test does; the row of
// the example is the example's own aquitard. The table gives the errors to two decimals of a per
// cent; a unit in the last printed digit of one head moves them by up to 0.05.
TEST_F(ReadmeTest, TheTableOfAquitardsIsMeasuredOnTheWellfieldExample) {
    const std::regex rings(R"(rings ×([0-9.]+) from ([0-9]+) to ([0-9]+), ([0-9]+) sectors)");
    const std::regex squares(R"(([0-9]+) × ([0-9]+) squares of ([0-9]+))");
    const WellfieldText example;
    const std::vector<AquitardRow> rows = aquitardTable();
    ASSERT_GE(rows.size(), 4u);
    int examples = 0;
    for (const AquitardRow& row : rows) {
        std::smatch match;
        std::vector<std::string> aquitard;
        if (std::regex_search(row.description, match, rings)) {
            aquitard = ringAquitard(std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                                    std::stoi(match[4]));
        } else if (std::regex_search(row.description, match, squares)) {
            EXPECT_EQ(match[1], match[2]) << row.description;
            aquitard = squareAquitard(std::stoi(match[1]), std::stod(match[3]));
        } else {
            ADD_FAILURE() << "no aquitard described in " << row.description;
            continue;
        }
        EXPECT_EQ(aquitard.size(), row.elements) << row.description;
        if (row.description.find("(the example)") != std::string::npos) {
            EXPECT_EQ(aquitard, example.aquitard()) << row.description;
            ++examples;
        }
        write("examples/variant.dat", example.with(aquitard));
        const std::vector<Compared> drawdowns =
            wellfieldDrawdowns(runDriver("examples/variant.dat"));
        ASSERT_EQ(drawdowns.size(), 5u) << row.description;
        const std::array<double, 4> measured = {
            drawdowns[2].percentError(), drawdowns[3].percentError(), drawdowns[4].percentError(),
            drawdowns[1].percentError()};
        for (std::size_t k = 0; k < measured.size(); ++k) {
            EXPECT_NEAR(measured[k], row.percent[k], 0.05 + 0.02 * std::abs(row.percent[k]))
                << row.description << ", column " << k + 3;
        }
    }
    EXPECT_EQ(examples, 1);
}

// The README's table of the river's share in the wellfield example, measured: each row's rings in
// place of the example's own (the example's row is its own aquitard), run with the well and with
// its line left out; the river's take is the sum of the Q column of CHECK LINESINK's discharge,
// and its share of the well's water what it no longer takes with the well, over the well's 2500.
TEST_F(ReadmeTest, TheRiversShareIsMeasuredOnTheWellfieldExample) {
    const std::regex rings(R"(rings ×([0-9.]+) from ([0-9]+) to ([0-9]+), ([0-9]+) sectors)");
    const WellfieldText example;
    const std::vector<std::vector<std::string>> rows =
        tableAfter("<!-- the river's share in examples/wellfield.dat -->");
    ASSERT_EQ(rows.size(), 3u);
    const auto riverTakes = [](const std::string& output) {
        double sum = 0;
        std::size_t segments = 0;
        for (const std::vector<double>& values : linesAfter(output, "LAYER,NR,LEN,STR,Q")) {
            EXPECT_EQ(values.size(), 5u);
            if (values.size() == 5u) sum += values[4];
            ++segments;
        }
        EXPECT_EQ(segments, 8u) << output;
        return sum;
    };
    int examples = 0;
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 4u);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(row[0], match, rings)) << row[0];
        const std::vector<std::string> aquitard = ringAquitard(
            std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stoi(match[4]));
        EXPECT_EQ(aquitard.size(), std::stoul(row[1])) << row[0];
        if (row[0].find("(the example)") != std::string::npos) {
            EXPECT_EQ(aquitard, example.aquitard()) << row[0];
            ++examples;
        }
        std::string withWell = example.with(aquitard);
        const std::string wellLine = "0 0 " + std::to_string(int(kWellfield.q)) + " 0.3 [PW1]\n";
        const std::size_t at = withWell.find(wellLine);
        ASSERT_NE(at, std::string::npos);
        std::string withoutWell = withWell;
        withoutWell.erase(at, wellLine.size());
        write("examples/variant.dat", withWell);
        const double after = riverTakes(runDriver("examples/variant.dat"));
        write("examples/variant.dat", withoutWell);
        const double before = riverTakes(runDriver("examples/variant.dat"));
        EXPECT_NEAR(before, std::stod(row[2]), halfLastDigit(row[2])) << row[0];
        const std::string share = row[3].substr(0, row[3].find(' '));
        EXPECT_NEAR(100 * (before - after) / kWellfield.q, std::stod(share), halfLastDigit(share))
            << row[0];
    }
    EXPECT_EQ(examples, 1);
}

// The transient example against its closed form: Theis's well at the origin (transmissivity
// 10 x 20, storage coefficient 0.001, 1000 from time 0) and the well's image across the river of
// fixed head at x = 500, a well of -1000 at (1000, 0) from the same start; each switched off at
// time 5 by a well of the opposite discharge. The reference point 20 km away lies where neither
// reaches by time 8 (E1 of 62 and more). The README's table gives the run's heads (as CHECK
// printed them), the closed form's, computed here, and their difference, to four decimals.
TEST_F(ReadmeTest, TheTransientExampleAgainstTheisWithAnImageWell) {
    constexpr double q = 1000, transmissivity = 10 * 20, storage = 0.001, h0 = 40, off = 5;
    const auto theis = [&](double r, double dt) {
        if (dt <= 0) return 0.0;
        const double u = storage * r * r / (4 * transmissivity * dt);
        return q / (4 * std::numbers::pi * transmissivity) * -std::expint(-u);
    };
    const auto closedForm = [&](double x, double y, double t) {
        const double r = std::hypot(x, y);
        const double image = std::hypot(x - 1000, y);
        return h0 - (theis(r, t) - theis(image, t)) + (theis(r, t - off) - theis(image, t - off));
    };
    const std::vector<HeadLine> heads = headsOf(runDriver("examples/transient.dat"));
    const std::vector<std::vector<std::string>> rows =
        tableAfter("<!-- heads of examples/transient.dat against Theis with an image well -->");
    ASSERT_EQ(heads.size(), 6u);
    ASSERT_EQ(rows.size(), heads.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        ASSERT_EQ(row.size(), 5u);
        const double x = std::stod(row[0]);
        const double y = std::stod(row[0].substr(row[0].find(',') + 1));
        const double t = std::stod(row[1]);
        EXPECT_EQ(heads[i].x, x) << row[0];
        EXPECT_EQ(heads[i].y, y) << row[0];
        EXPECT_NEAR(std::stod(row[2]), heads[i].head, halfLastDigit(row[2])) << row[0] << " " << t;
        EXPECT_NEAR(std::stod(row[3]), closedForm(x, y, t), halfLastDigit(row[3]))
            << row[0] << " " << t;
        EXPECT_NEAR(std::stod(row[4]), std::stod(row[2]) - std::stod(row[3]), 1e-9)
            << row[0] << " " << t;
    }
}

// The iteration report of the two sessions the README shows after the wellfield example, where
// layer 1 becomes thin. Five thick above a base of 22 it is unconfined round the well: the leaky
// elements' conditions are linearised about the heads of the solution before, and their error
// falls by two orders or more from one solution to the next until the solve converges. One thick
// above a base of 26, under the river's head of 25, it runs dry along the river: the error stays
// where it is, solution after solution, and no iteration converges.
TEST_F(ReadmeTest, AThinUpperLayerConvergesWhenUnconfinedAndStallsWhenDry) {
    const std::string errorLabel = "(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE=";
    const std::string notConverged = "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING";
    const auto errorsAfterExample = [&](const std::string& output) {
        std::vector<double> errors;
        for (const std::vector<double>& values : linesAfter(output, errorLabel)) {
            if (!values.empty()) errors.push_back(values[0]);
        }
        EXPECT_GE(errors.size(), 2u) << output;
        errors.erase(errors.begin(), errors.begin() + std::min<std::size_t>(2, errors.size()));
        return errors;  // the example's own two solutions left out
    };

    const std::string unconfined =
        runDriver("examples/wellfield.dat", {"aquifer", "layer 1", "thic 5", "base 22", "return",
                                             "given", "layer 1", "unif 0.03 0", "return", "solve"});
    const std::vector<double> converging = errorsAfterExample(unconfined);
    ASSERT_GE(converging.size(), 2u);
    for (std::size_t i = 1; i < converging.size(); ++i) {
        EXPECT_LT(converging[i], 1e-2 * converging[i - 1]) << i;
    }
    EXPECT_GT(converging.front(), 0.05);
    EXPECT_LE(converging.back(), 0.05);
    EXPECT_THAT(unconfined, Not(HasSubstr(notConverged)));

    const std::string dry =
        runDriver("examples/wellfield.dat",
                  {"aquifer", "layer 1", "thic 1", "base 26", "return", "given", "layer 1",
                   "unif 0.006 0", "return", "solve", "iterate 0.01 10"},
                  3);
    const std::vector<double> stalled = errorsAfterExample(dry);
    ASSERT_EQ(stalled.size(), 13u);  // three solutions of SOLVE, ten of ITERATE
    for (std::size_t i = 8; i < stalled.size(); ++i) {
        EXPECT_NEAR(stalled[i], stalled.back(), 1e-4 * stalled.back()) << i;
    }
    EXPECT_GT(stalled.back(), 0.5);
    EXPECT_EQ(occurrences(dry, notConverged), 2);
}

}  // namespace
}  // namespace zyfon::batch
