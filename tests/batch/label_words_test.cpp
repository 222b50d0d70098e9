// Words glued to a label, and labels before the last one of a line, through the driver: the label
// an element keeps is the line's last one in brackets, and what else stands in brackets or is
// glued to them is reported as words not read (an error), as every word a command leaves is. The
// elements are stored with their labels all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::label_words {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using LabelWords = CommandFileTest;

struct Case {
    std::string line;    // a well line of GIVE
    std::string unread;  // the words reported
    std::string label;   // the label the well keeps
};

TEST_F(LabelWords, WordsBesideTheKeptLabelAreNotRead) {
    const std::vector<Case> cases = {
        {"100 0 10 0.3 junk[w]", "junk", "[w]"},
        {"200 0 10 0.3 [x]junk", "junk", "[x]"},
        {"300 0 10 0.3 [y] [v]", "[y]", "[v]"},
        {"400 0 10 0.3 a[z]b", "a b", "[z]"},
        {"500 0 10 0.3 [North well] [u]", "[North well]", "[u]"},
    };
    std::string lines;
    for (const Case& c : cases) lines += c.line + "\n";
    const BatchRun r = runFile(kOneWellModel + "well\ngive\n" + lines +
                               "return\ncheck\nwell\nrange give 1 6\ninput\nreturn\nreturn\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr(errorCount(static_cast<int>(cases.size()))));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_THAT(r.out, HasSubstr(c.line + "\n+++WORDS NOT READ: " + c.unread + "+++\n"))
            << c.line;
        // The listing of INPUT: the well's number (the model's well is the first) and its label.
        const std::string number = "   " + std::to_string(i + 2) + "  ";
        const std::size_t at = r.out.find("\n" + number);
        ASSERT_NE(at, std::string::npos) << c.line << r.out;
        const std::string row = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
        EXPECT_THAT(row, HasSubstr(" " + c.label)) << c.line;
    }
    // A line with one label, and nothing glued to it, gives no such report.
    const BatchRun one = runFile(kOneWellModel + "well\ngive\n100 0 10 0.3 [w]\nreturn\n");
    EXPECT_EQ(one.exitCode, 0) << one.out;
    EXPECT_THAT(one.out, Not(HasSubstr("WORDS NOT READ")));
}

}  // namespace
}  // namespace zyfon::batch::label_words
