// The worked examples of README.md, run as a modeller runs them. Each example is a fenced block
// after a marker line:
//
//     <!-- file: PATH -->                  the block is the file PATH of this tree, as it is
//     <!-- run: FILES -->                  the driver run on FILES shows the block's lines, in
//                                          this order (each a whole line of its output)
//     <!-- written by FILES: NAME -->      after that run, the file NAME begins with the block
//     <!-- shell after FILES -->           after that run, the block is a shell command that
//                                          succeeds in the directory above the driver's
//
// The driver works in run/ below a scratch directory, as ./run.sh starts it; FILES are names in
// this tree. Beside the agreement of text and program, the examples' numbers are checked against
// closed forms and the water balance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

const std::filesystem::path kSource = ZYFON_SOURCE_DIR;

enum class Kind { File, Run, Written, Shell };

struct Example {
    Kind kind;
    std::string files;  // the file quoted (File), or the command files of the run
    std::string name;   // the file written (Written)
    std::vector<std::string> block;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Example> readmeExamples() {
    const std::vector<std::string> lines = linesOf(readText(kSource / "README.md"));
    const std::regex marker(R"(^<!-- (file: |run: |written by |shell after )(.+) -->$)");
    std::vector<Example> examples;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        if (!std::regex_match(lines[i], match, marker)) continue;
        const std::string head = match[1];
        Example example{Kind::File, match[2], {}, {}};
        if (head == "run: ") example.kind = Kind::Run;
        if (head == "shell after ") example.kind = Kind::Shell;
        if (head == "written by ") {
            example.kind = Kind::Written;
            const std::size_t colon = example.files.rfind(": ");
            EXPECT_NE(colon, std::string::npos) << lines[i];
            example.name = example.files.substr(colon + 2);
            example.files.erase(colon);
        }
        EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "```")
            << "no fenced block after " << lines[i];
        for (i += 2; i < lines.size() && lines[i] != "```"; ++i) example.block.push_back(lines[i]);
        examples.push_back(example);
    }
    return examples;
}

class ReadmeTest : public BatchProcessTest {
  protected:
    // The driver on the command files (names in this tree), in run/ below the scratch
    // directory, with no further input; its output.
    std::string runDriver(const std::string& files) {
        std::filesystem::create_directories(dir() / "run");
        std::string arguments;
        std::istringstream names(files);
        for (std::string name; names >> name;) arguments += " '" + (kSource / name).string() + "'";
        const BatchRun r =
            shell("cd run && timeout 60 '" + driver() + "' --" + arguments + " < /dev/null");
        EXPECT_EQ(r.exitCode, 0) << files << "\n" << r.err;
        return r.out;
    }

    // The numbers after a label on the output's lines that begin with it, e.g. "FLUX=".
    static std::vector<double> valuesAfter(const std::string& output, const std::string& label) {
        std::vector<double> values;
        for (const std::string& line : linesOf(output)) {
            if (line.starts_with(label)) values.push_back(std::stod(line.substr(label.size())));
        }
        return values;
    }

    // The heads printed by CHECK HEAD: the last number of each "  1  X  Y  HEAD" line.
    static std::vector<double> headsOf(const std::string& output) {
        const std::regex headLine(R"(^  1 +\S+ +\S+ +(\S+)$)");
        std::vector<double> heads;
        for (const std::string& line : linesOf(output)) {
            std::smatch match;
            if (std::regex_match(line, match, headLine)) heads.push_back(std::stod(match[1]));
        }
        return heads;
    }
};

TEST_F(ReadmeTest, TheReadmeHoldsExamplesOfEveryKind) {
    const std::vector<Example> examples = readmeExamples();
    for (Kind kind : {Kind::File, Kind::Run, Kind::Written, Kind::Shell}) {
        EXPECT_TRUE(std::any_of(examples.begin(), examples.end(),
                                [kind](const Example& e) { return e.kind == kind; }))
            << "no example of kind " << static_cast<int>(kind);
    }
}

TEST_F(ReadmeTest, QuotedFilesAreTheFilesOfThisTree) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::File) continue;
        EXPECT_EQ(example.block, linesOf(readText(kSource / example.files))) << example.files;
    }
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

TEST_F(ReadmeTest, RunsShowTheQuotedLinesInOrder) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Run) continue;
        const std::string text = runDriver(example.files);
        const std::vector<std::string> output = linesOf(text);
        auto from = output.begin();
        for (const std::string& expected : example.block) {
            from = std::find_if(from, output.end(), [&expected](const std::string& actual) {
                return sameOutputLine(expected, actual);
            });
            ASSERT_NE(from, output.end()) << "after running " << example.files << ", the line\n"
                                          << expected << "\nis missing or out of order in\n"
                                          << text;
            ++from;
        }
    }
}

TEST_F(ReadmeTest, WrittenFilesBeginWithTheQuotedLines) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Written) continue;
        runDriver(example.files);
        std::vector<std::string> written = linesOf(read("run/" + example.name));
        ASSERT_GE(written.size(), example.block.size()) << example.name;
        written.resize(example.block.size());
        EXPECT_EQ(written, example.block) << example.name;
    }
}

TEST_F(ReadmeTest, ShellCommandsWorkOnWhatTheRunWrote) {
    for (const Example& example : readmeExamples()) {
        if (example.kind != Kind::Shell) continue;
        runDriver(example.files);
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

// Water balance of the results example: what flows into the square around the well is what
// the well pumps. Each side is integrated to a relative change of 1e-4.
TEST_F(ReadmeTest, TheSquareAroundTheWellTakesTheWellsDischarge) {
    const std::string output = runDriver("examples/demo.dat examples/results.dat");
    const std::vector<double> flows = valuesAfter(output, "FLUX=");
    ASSERT_EQ(flows.size(), 4u) << output;
    double total = 0;
    for (double flow : flows) total += flow;
    const double well = 800;
    EXPECT_NEAR(total, well, 4 * 1e-4 * well);
}

}  // namespace
}  // namespace zyfon::batch
