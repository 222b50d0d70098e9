// Layers that a LAYER command adds to the model: every menu whose LAYER (or TRACE's transport
// BOUNDARY) brings a layer beyond the last into use says which layers it added and that each needs
// its properties and its reference point before SOLVE, which then refuses the first of them. The
// main menu's LAYER, and CHECK WELL's, ask first and say it after the answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/model/aquifer.h"
#include "tests/command/engine_fixture.h"
#include "tests/commands/shifted_model.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const Lines kOneLayer{"aquifer", "perm 10",   "thic 20",    "base 0",
                      "return",  "reference", "-3000 0 40", "return"};

const std::string kLayersTwoToThree =
    "LAYERS  2 TO  3 ARE ADDED TO THE MODEL; SOLVE NEEDS THE PROPERTIES AND\n"
    "THE REFERENCE POINT OF EACH, GIVEN IN THE AQUIFER AND REFERENCE MODULES\n";
const std::string kUninitialized =
    "+++LAYER  2 HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++";

struct Adding {
    std::string name;
    Lines lines;  // from the main menu back to it, adding layer 3 on the way
};

std::ostream& operator<<(std::ostream& out, const Adding& a) {
    return out << a.name;
}

const std::vector<Adding>& addings() {
    static const std::vector<Adding> all{
        {"Well", {"well", "layer 3", "return"}},
        {"Given", {"given", "layer 3", "return"}},
        {"LineSink", {"linesink", "layer 3", "return"}},
        {"Doublet", {"doublet", "layer 3", "return"}},
        {"DoubleRoot", {"droot", "layer 3", "return"}},
        {"AreaSink", {"arel", "layer 3", "return"}},
        {"Aquitard", {"atard", "layer 3", "return"}},
        {"Varel", {"varel", "layer 3", "return"}},
        {"Curvilinear", {"sd", "layer 3", "return"}},
        {"WellArea", {"warel", "layer 3", "return"}},
        {"BesselWell", {"warel", "manual", "layer 3", "return", "return"}},
        {"Reference", {"reference", "layer 3", "return"}},
        {"Aquifer", {"aquifer", "layer 3", "return"}},
        {"Density", {"vden", "layer 3", "return"}},
        {"Trace", {"trace", "layer 3", "return"}},
        {"TraceTransportLayer", {"trace", "transport", "layer 3", "return", "return"}},
        {"TraceTransportBoundary", {"trace", "transport", "boundary 2", "return", "return"}},
        {"TraceCursor", {"trace", "cursor off", "start", "0 0", "layer 3", "return", "return"}},
        {"CheckWell", {"check", "well", "layer 3", "yes", "return", "return"}},
        {"CheckLineSink", {"check", "linesink", "layer 3", "return", "return"}},
        {"CheckAreaSink", {"check", "arel", "layer 3", "return", "return"}},
        {"CheckDoubleRoot", {"check", "droot", "layer 3", "return", "return"}},
        {"CheckDoublet", {"check", "doublet", "layer 3", "return", "return"}},
        {"CheckAquitard", {"check", "atard", "layer 3", "return", "return"}},
        {"CheckVarel", {"check", "varel", "layer 3", "return", "return"}},
        {"CheckCurvilinear", {"check", "curel", "layer 3", "return", "return"}},
        {"CheckWellArea", {"check", "warel", "layer 3", "return", "return"}},
        {"CheckBesselWell", {"check", "warel", "exact", "layer 3", "return", "return", "return"}},
        {"CheckAquifer", {"check", "aquifer", "layer 3", "return", "return"}},
        {"CheckSuperblock", {"check", "superblock", "layer 3", "return", "return"}},
        {"CheckDensity", {"check", "vden", "layer 3", "return", "return"}},
        {"MainMenu", {"layer 3", "yes"}},
    };
    return all;
}

class AddedLayers : public EngineTest, public ::testing::WithParamInterface<Adding> {};

TEST_P(AddedLayers, TheLayersAddedAreNamedWithWhatEachNeedsBeforeSolve) {
    lines(kOneLayer);
    const std::string added = lines(GetParam().lines).text;
    EXPECT_EQ(aqnlayers(), 3);
    const std::size_t at = added.find(kLayersTwoToThree);
    ASSERT_NE(at, std::string::npos) << added;
    EXPECT_EQ(added.find(kLayersTwoToThree, at + 1), std::string::npos) << "said twice";
    EXPECT_THAT(errors(lines({"solve"})), ::testing::Contains(kUninitialized));
}

INSTANTIATE_TEST_SUITE_P(Menus, AddedLayers, ::testing::ValuesIn(addings()),
                         [](const ::testing::TestParamInfo<Adding>& info) {
                             return info.param.name;
                         });

using AddedLayer = EngineTest;

// One layer added is named alone; a layer in use, chosen again, adds nothing and says nothing;
// a number beyond the last layer there can be is set to it first, with its message.
TEST_F(AddedLayer, OneLayerAloneNoneInUseAndTheLastThereCanBe) {
    lines(kOneLayer);
    EXPECT_THAT(lines({"well", "layer 2", "return"}).text,
                HasSubstr("LAYER  2 IS ADDED TO THE MODEL; SOLVE NEEDS ITS PROPERTIES AND ITS\n"
                          "REFERENCE POINT, GIVEN IN THE AQUIFER AND REFERENCE MODULES\n"));
    EXPECT_THAT(lines({"linesink", "layer 2", "layer 1", "return"}).text,
                Not(HasSubstr("ADDED TO THE MODEL")));
    const batch::RunResult beyond = lines({"given", "layer 9", "return"});
    EXPECT_THAT(errors(beyond), ::testing::Contains("+++LAYER NUMBER MUST BE LESS THAN  7"));
    EXPECT_THAT(beyond.text, HasSubstr("LAYERS  3 TO  6 ARE ADDED TO THE MODEL;"));
    EXPECT_EQ(aqnlayers(), 6);
}

}  // namespace
}  // namespace zyfon::test
