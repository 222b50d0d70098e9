// Box lists after the superblock layout changed: a model built with 2 x 2 boxes, whose outside
// pseudo-box (box 5) lists twelve elements along the window's edge, laid out again with 4 x 4
// boxes, where box 5 is a regular box of at most ten. RETURN then builds the new boxes, a build
// that stops at an overflowing box leaves the boxes after it empty, and in both cases the model
// saves, reads back and gives the heads of the direct sums.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/superblock.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One layer (T = 50) with its reference point far west, the given elements, 2 x 2 boxes over
// (0, 0)-(400, 400) built and the model solved.
std::vector<std::string> relayoutModel(const std::vector<std::string>& elements) {
    std::vector<std::string> lines{"aquifer", "perm 5",    "thic 10",    "base 0",
                                   "return",  "reference", "-3000 0 20", "return"};
    lines.insert(lines.end(), elements.begin(), elements.end());
    for (const char* line :
         {"superblock", "on", "bwin 0 0 400 400", "xbox 2", "solv", "return", "solve"}) {
        lines.emplace_back(line);
    }
    return lines;
}

// Twelve small area sinks, or twelve wells, along the bottom edge of the window: all near the
// outside pseudo-box, at most seven near a box of 2 x 2 and four near one of 4 x 4.
std::vector<std::string> edgeAreaSinks() {
    std::vector<std::string> lines{"arel"};
    for (int k = 0; k < 12; ++k) {
        const std::string x = std::to_string(10 + 32 * k);
        const std::string x2 = std::to_string(20 + 32 * k);
        lines.push_back("give");
        lines.push_back(x + " 5 " + x2 + " 5 " + x2 + " 15 " + x + " 15 0.001");
    }
    lines.emplace_back("return");
    return lines;
}

std::vector<std::string> edgeWells() {
    std::vector<std::string> lines{"well"};
    for (int k = 0; k < 12; ++k) {
        lines.push_back("give");
        lines.push_back(std::to_string(10 + 32 * k) + " 2 5 0.01");
    }
    lines.emplace_back("return");
    return lines;
}

const std::vector<Complex> kRelayoutProbes = {{50.0, 60.0},   {210.0, 12.0}, {133.0, 290.0},
                                              {390.0, 395.0}, {-40.0, 7.0},  {600.0, -300.0}};

std::vector<double> relayoutHeads() {
    std::vector<double> heads;
    for (const Complex z : kRelayoutProbes) heads.push_back(mnhead(1, z));
    return heads;
}

class SuperblockRelayout : public test::SolutionFileTest {
  protected:
    // The heads at the probes equal those of the direct sums within the series' accuracy.
    static void expectHeadsOfTheDirectSums(const std::string& what) {
        const bool on = isTrue(lfsbactive());
        const std::vector<double> heads = relayoutHeads();
        sbsetactive(kFalse);
        const std::vector<double> direct = relayoutHeads();
        sbsetactive(toLogical(on));
        for (std::size_t k = 0; k < heads.size(); ++k) {
            EXPECT_NEAR(heads[k], direct[k], 1e-4)
                << what << " at " << kRelayoutProbes[k].real() << ", " << kRelayoutProbes[k].imag();
        }
    }

    // SAVE S, RESET, READ S, SAVE S: both saves written and alike, the heads as before.
    static void expectSaveAndReadBack(const std::string& what) {
        const std::vector<double> before = relayoutHeads();
        std::filesystem::remove("first.sol");
        std::filesystem::remove("second.sol");
        const auto saved = run({"save", "s", "first.sol"});
        ASSERT_THAT(saved.text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n")) << what;
        EXPECT_THAT(saved.text, Not(HasSubstr("+++"))) << what;
        run({"reset", "yes"});
        const auto read = run({"read", "s", "first.sol"});
        EXPECT_THAT(read.text, HasSubstr("SOLUTION FILE HAS BEEN READ\n")) << what;
        EXPECT_EQ(relayoutHeads(), before) << what;
        EXPECT_THAT(run({"save", "s", "second.sol"}).text,
                    HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"))
            << what;
        EXPECT_EQ(readFile("second.sol"), readFile("first.sol")) << what;
    }
};

TEST_F(SuperblockRelayout, ReturnAfterANewLayoutBuildsItsBoxes) {
    struct Case {
        const char* what;
        std::vector<std::string> elements;
        int (*outsideCount)();
    };
    const std::vector<Case> cases{
        {"area sinks", edgeAreaSinks(), [] { return QvAr.arboxtotal[5]; }},
        {"wells", edgeWells(), [] { return QvWl.boxes.nboxall[5]; }},
    };
    for (const Case& c : cases) {
        const auto built = run(relayoutModel(c.elements));
        ASSERT_THAT(built.text, Not(HasSubstr("+++"))) << c.what;
        ASSERT_EQ(sbnboxes(), 4) << c.what;
        ASSERT_EQ(c.outsideCount(), 12) << c.what << ": the outside pseudo-box lists them all";
        const auto relaid = run({"superblock", "xbox 4", "return"});
        EXPECT_THAT(relaid.text, HasSubstr("--INITIALIZING SUPERBLOCK DATA--")) << c.what;
        EXPECT_THAT(relaid.text, Not(HasSubstr("+++"))) << c.what;
        ASSERT_TRUE(isTrue(lfsbactive())) << c.what;
        ASSERT_EQ(sbnboxes(), 16) << c.what;
        EXPECT_EQ(c.outsideCount(), 0) << c.what << ": box 5 now lies away from the edge";
        expectHeadsOfTheDirectSums(c.what);
        expectSaveAndReadBack(c.what);
        expectHeadsOfTheDirectSums(c.what);
        run({"reset", "yes"});
    }
}

// RETURN with the layout of the last build builds nothing.
TEST_F(SuperblockRelayout, ReturnWithTheBuiltLayoutKeepsTheBoxes) {
    run(relayoutModel(edgeWells()));
    const auto again = run({"superblock", "xbox 2", "return"});
    EXPECT_THAT(again.text, Not(HasSubstr("INITIALIZING")));
    EXPECT_TRUE(isTrue(lfsbactive()));
    EXPECT_EQ(QvWl.boxes.nboxall[5], 12);
}

TEST_F(SuperblockRelayout, ABuildStoppedAtTheFirstBoxLeavesNoListsOfTheOldLayout) {
    std::vector<std::string> elements = edgeAreaSinks();
    const std::vector<std::string> wells = edgeWells();
    elements.insert(elements.end(), wells.begin(), wells.end());
    const auto built = run(relayoutModel(elements));
    ASSERT_THAT(built.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvAr.arboxtotal[5], 12);
    ASSERT_EQ(QvWl.boxes.nboxall[5], 12);
    // Eleven more wells around (50, 60): box 1 of 4 x 4 then lists fifteen.
    std::vector<std::string> crowd{"well"};
    for (int k = 0; k < 11; ++k) {
        crowd.emplace_back("give");
        crowd.push_back(std::to_string(40 + 2 * k) + " 60 1 0.01");
    }
    crowd.emplace_back("return");
    run(crowd);
    const auto failed = run({"superblock", "xbox 4", "solv", "return"});
    EXPECT_THAT(failed.text,
                HasSubstr("+++THE NUMBER OF WELLS IN BOX NR    1 EXCEEDS THE MAXIMUMOF   10+++"));
    EXPECT_THAT(failed.text,
                HasSubstr("+++SUPERBLOCKS SWITCHED OFF: THE BOXES COULD NOT BE BUILT+++"));
    EXPECT_FALSE(isTrue(lfsbactive()));
    EXPECT_EQ(QvAr.arboxtotal[5], 0);
    EXPECT_EQ(QvWl.boxes.nboxall[5], 0);
    expectSaveAndReadBack("stopped build");
    EXPECT_FALSE(isTrue(lfsbactive()));
}

}  // namespace
}  // namespace zyfon
