// The README's section on coordinates, run as it says: the demo moved away from the origin gives
// the head errors and the solve's advice that its table quotes, the advice and the refusal it
// shows are the program's own, and no example prints the advice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "run_output.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kAdvice = "+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE PRECISION";

std::string number(double v) {
    std::ostringstream out;
    out.precision(12);
    out << v;
    return out.str();
}

// The demo up to its solve with every point moved by (dx, dy): the reference point's line, each
// line sink's two ends and the well's position. Then the heads 1 m east of the well and on its
// screen, 0.3 m east.
std::string movedDemo(double dx, double dy) {
    const std::string checks = "check\nhead " + number(dx + 1) + " " + number(dy) + "\nhead " +
                               number(dx + 0.3) + " " + number(dy) + "\nreturn\n";
    std::string text;
    std::string menu;  // the menu the line is typed in; empty: the main menu
    int points = 0;    // points at the start of the lines of the menu's current mode
    for (const std::string& line : linesOf(readText(kSource / "examples/demo.dat"))) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty() || line.starts_with("*")) {
            text += line + "\n";
            continue;
        }
        const std::string& first = words[0];
        if (first.find_first_not_of("+-.0123456789") != std::string::npos) {
            if (first == "solve") return text + line + "\n" + checks;
            if (first == "return") {
                menu.clear();
                points = 0;
            } else if (menu.empty()) {
                menu = first;
                points = menu == "reference" ? 1 : 0;
            } else if (menu == "linesink" && first == "head") {
                points = 2;
            } else if (menu == "well" && first == "give") {
                points = 1;
            }
            text += line + "\n";
            continue;
        }
        for (int i = 0; i < 2 * points && i < static_cast<int>(words.size()); ++i) {
            words[static_cast<std::size_t>(i)] =
                number(std::stod(words[static_cast<std::size_t>(i)]) + (i % 2 == 0 ? dx : dy));
        }
        std::string moved;
        for (const std::string& word : words) moved += (moved.empty() ? "" : " ") + word;
        text += moved + "\n";
    }
    ADD_FAILURE() << "the demo has no SOLVE line";
    return text;
}

// The spacing of single precision at |x|: 2^(e - 23) for the float's exponent e.
double spacingAt(double x) {
    return std::ldexp(1.0, std::ilogb(static_cast<float>(std::abs(x))) - 23);
}

struct Row {
    double dx, dy;
    double oneMetre, screen;
    bool warns;
};

// The rows of the README's table: "| dx, dy | error | error | yes or no |".
std::vector<Row> readmeTable() {
    const std::vector<std::string> readme = linesOf(readText(kSource / "README.md"));
    const auto marker = std::find_if(readme.begin(), readme.end(), [](const std::string& line) {
        return line.starts_with("<!-- measured on the demo moved by (x, y)");
    });
    EXPECT_NE(marker, readme.end());
    std::vector<Row> rows;
    const std::regex row(R"(^\| (\S+), (\S+) \| (\S+) \| (\S+) \| (yes|no) \|$)");
    for (auto line = marker; line != readme.end() && line + 1 != readme.end(); ++line) {
        std::smatch match;
        const std::string text = *(line + 1);
        if (!text.starts_with("|")) {
            if (!rows.empty()) break;
            continue;
        }
        if (!std::regex_match(text, match, row)) continue;
        rows.push_back({std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                        std::stod(match[4]), match[5] == "yes"});
    }
    return rows;
}

using Coordinates = BatchProcessTest;

// The head errors of the table are those of the runs, to the four decimals it quotes; the solve
// warns where the criterion holds for the well (radius 0.3), the demo's coarsest element.
TEST_F(Coordinates, TheReadmeTableIsWhatTheMovedDemoGives) {
    const std::vector<Row> rows = readmeTable();
    ASSERT_GE(rows.size(), 5u);
    write("moved.dat", movedDemo(0, 0));
    const BatchRun origin = run("moved.dat", "");
    const std::vector<HeadLine> base = headsOf(origin.out);
    ASSERT_EQ(base.size(), 2u) << origin.out;
    EXPECT_THAT(origin.out, Not(HasSubstr(kAdvice)));
    for (const Row& r : rows) {
        SCOPED_TRACE("moved by " + number(r.dx) + ", " + number(r.dy));
        write("moved.dat", movedDemo(r.dx, r.dy));
        const BatchRun moved = run("moved.dat", "");
        EXPECT_EQ(moved.exitCode, 0) << moved.out;
        const std::vector<HeadLine> heads = headsOf(moved.out);
        ASSERT_EQ(heads.size(), 2u) << moved.out;
        EXPECT_NEAR(r.oneMetre, heads[0].head - base[0].head, 0.5e-4);
        EXPECT_NEAR(r.screen, heads[1].head - base[1].head, 0.5e-4);
        const bool due = spacingAt(std::max(std::abs(r.dx), std::abs(r.dy))) / 2 > 0.3 / 100;
        EXPECT_EQ(r.warns, due);
        EXPECT_EQ(moved.contains(kAdvice), due) << moved.out;
    }
}

TEST_F(Coordinates, TheReadmeShowsTheAdviceAndTheRefusalAsTheProgramGivesThem) {
    write("moved.dat", movedDemo(5e6, 5e6));
    const BatchRun moved = run("moved.dat", "");
    EXPECT_TRUE(showsBlock(
        moved.out, blockAfter("<!-- coordinates: the warning of the demo moved by (5e6, 5e6) -->")))
        << moved.out;

    write("line.dat", "linesink\ngive\n1e8 1e8 100000001 1e8 5\nreturn\n");
    const BatchRun line = run("line.dat", "");
    EXPECT_EQ(line.exitCode, 3);
    EXPECT_TRUE(showsBlock(
        line.out, blockAfter("<!-- coordinates: the refusal of a 1 m line sink at 1e8 -->")))
        << line.out;
}

}  // namespace
}  // namespace zyfon::batch
