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
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "run_output.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kSource = ZYFON_SOURCE_DIR;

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

    // The driver on the arguments in the scratch tree, the typed lines as its standard input;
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
        write(".typed", input);
        const std::string program =
            options.empty() ? "ZYFON_RUN_PREBUILT='" + driver() + "' timeout 120 ./run.sh"
                            : "timeout 120 build/zyfon-batch" + options + " --";
        const BatchRun r = shell(program + files + " < .typed");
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
    const std::vector<double> heads = headsOf(output);
    ASSERT_EQ(heads.size(), 2u) << output;
    const double confined = 40 - q0 * length / (k * thickness);
    const double unconfined = std::sqrt(15.0 * 15.0 - 2 * q0 * length / k);
    const double printed = 5e-6;  // six significant digits of the E13.5 field
    EXPECT_NEAR(heads[0], confined, printed * confined);
    EXPECT_NEAR(heads[1], unconfined, printed * unconfined);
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

}  // namespace
}  // namespace zyfon::batch
