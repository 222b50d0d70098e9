// The reads the console withdraws, through the headless front end: typed lines that end where the
// engine waits for a line, as a click on the map ends the window console's wait (the console then
// walks the engine back out with its return path). Where the line was owed (every such read of
// the engine's inventory, tests/command/withdrawn_reads.h) nothing of it is stored, written or
// counted: the model's listing and its saved solution file are the ones before the lines. Where
// the engine read the next of a loop's whole elements, the line typed next enters the loop again
// and is stored as it would have been without the walk back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/command/engine_fixture.h"
#include "tests/command/withdrawn_reads.h"

namespace zyfon::withdrawn {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The lines of the lists, one after the other.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

TEST(WithdrawnReadTable, HasACaseForEveryReadOwedALine) {
    std::set<const ReaderSite*> covered;
    for (const Case& c : cases()) covered.insert(c.sites.begin(), c.sites.end());
    for (const ReaderSite* site : kReaderSites) {
        if (!owed(site) || unreachable(site)) continue;
        EXPECT_TRUE(covered.contains(site)) << site->file << ": " << site->reads;
    }
    std::set<const ReaderSite*> loopSites;
    for (const Loop& loop : loops()) loopSites.insert(loop.site);
    for (const ReaderSite* site : kReaderSites) {
        if (site->role != ReaderRole::kPrompt) continue;
        if (static_cast<const PromptSite*>(site)->lines != PromptLines::kElements) continue;
        EXPECT_TRUE(loopSites.contains(site)) << site->file << ": " << site->reads;
    }
}

class WithdrawnReads : public test::EngineTest {
  protected:
    // The listing of a run that ends with listingAndSave: from its "check" to its "save".
    static std::string listing(const batch::RunResult& r) {
        const std::string text = "\n" + r.text;
        const std::size_t from = text.rfind("\ncheck\n");
        const std::size_t to = text.rfind("\nsave\n");
        if (from == std::string::npos || to == std::string::npos || to < from) return {};
        return text.substr(from, to - from);
    }
};

// Each read owed a line, reached by typed lines that then end: the engine reports no error but
// those of the typed lines, and, back in the main menu, lists and saves the model as before.
TEST_F(WithdrawnReads, AnInputThatEndsWhereALineIsOwedLeavesTheModelAsItWas) {
    test::ScratchDir::write("old.txt", "kept\n");
    lines(kModel);
    lines({"save", "s", "old.sol"});
    const batch::RunResult base = lines(listingAndSave("base.sol"));
    ASSERT_THAT(base.text, Not(HasSubstr("+++")));
    const std::string baseFile = test::ScratchDir::read("base.sol");
    ASSERT_FALSE(baseFile.empty());
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const batch::RunResult typed = lines(c.lines);
        EXPECT_EQ(typed.engineErrors, c.typedErrors) << typed.text;
        if (c.typedErrors == 0) {
            EXPECT_THAT(typed.text, Not(HasSubstr("+++")));
        }
        const std::string file = "case" + std::to_string(++n) + ".sol";
        const batch::RunResult after = lines(joined({c.back, listingAndSave(file)}));
        EXPECT_EQ(after.engineErrors, 0) << after.text;
        EXPECT_THAT(after.text, Not(HasSubstr("+++")));
        EXPECT_TRUE(listing(after) == listing(base)) << listing(after);
        EXPECT_TRUE(test::ScratchDir::read(file) == baseFile);
    }
}

// Each loop of whole elements left by the end of the typed lines at its prompt: the element line
// typed next is stored as the element the same lines typed at once store (the saved solution
// files of the two are the same).
TEST_F(WithdrawnReads, TheLineTypedAfterALoopWasLeftGoesIntoTheLoop) {
    lines(kModel);
    for (const Loop& loop : loops()) {
        SCOPED_TRACE(loop.name);
        const batch::RunResult entered = lines(loop.lines);
        EXPECT_THAT(entered.text, Not(HasSubstr("+++")));
        const batch::RunResult element = lines(loop.element);
        EXPECT_THAT(element.text, Not(HasSubstr("+++")));
        EXPECT_EQ(element.engineErrors, 0) << element.text;
        lines(loop.back);
    }
    lines({"save", "s", "withdrawn.sol"});

    SetUp();
    lines(kModel);
    for (const Loop& loop : loops()) {
        lines(joined({loop.lines, loop.element, loop.back}));
    }
    lines({"save", "s", "typed.sol"});
    const std::string typed = test::ScratchDir::read("typed.sol");
    ASSERT_FALSE(typed.empty());
    EXPECT_TRUE(test::ScratchDir::read("withdrawn.sol") == typed);
}

}  // namespace
}  // namespace zyfon::withdrawn
