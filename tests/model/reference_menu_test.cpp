// The REFERENCE menu and the main-menu commands of the model state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/model/reference.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using ReferenceMenu = ModelTest;

TEST_F(ReferenceMenu, ConsecutiveLinesGiveConsecutiveLayers) {
    const auto r = run({"reference", "1000 0 15", "1000 0 14", "1000 0 13", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=REFERENCE;      Layer=     1  Level=1    "
                                  "Routine=INPUT        ///\n"
                                  "(XREF,YREF,HEADREF)<HELP><LAYER>(I)\n"));
    // After three stored points the prompt already offers layer 4, but being offered does not
    // count as being in use.
    EXPECT_THAT(r.text, HasSubstr("Layer=     4"));
    EXPECT_EQ(aqnlayers(), 3);
    // The advance from line to line belongs to the menu; the active layer of the model stays where
    // it was.
    EXPECT_EQ(mngetlayer(), 1);
    for (int layer = 1; layer <= 3; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        EXPECT_TRUE(isTrue(LfRfSet(layer)));
        EXPECT_EQ(QvRf.point[l], ComplexF(1000.0f, 0.0f));
        // The heads fall by one per layer: 16 - 1 = 15, then 14 and 13.
        EXPECT_EQ(rfheadsp(layer), 16.0f - static_cast<float>(layer));
    }
    EXPECT_FALSE(isTrue(LfRfSet(4)));
    EXPECT_EQ(rfgetsync(), kTrue);
}

TEST_F(ReferenceMenu, LayerCommandAndTheLastLayer) {
    // Layer 6 is the last one, so after "1 2 3" the menu cannot move on to a seventh layer and "4
    // 5 6" overwrites the point just stored.
    run({"reference", "layer 6", "1 2 3", "4 5 6", "return"});
    EXPECT_EQ(mngetlayer(), 6);
    EXPECT_EQ(aqnlayers(), 6);
    EXPECT_EQ(QvRf.point[6], ComplexF(4.0f, 5.0f)) << "later lines replace layer 6";
    EXPECT_EQ(rfheadsp(6), 6.0f);
}

TEST_F(ReferenceMenu, BadPointLinesStoreNothing) {
    // The two lines fail differently: the first lacks its head and is reported as missing
    // parameters, the second has a third word that is no number and is reported as an illegal
    // command.
    const auto r = run({"reference", "1000 0", "1000 0 x", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE+++"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL COMMAND IN REFERENCE+++"));
    EXPECT_FALSE(isTrue(LfRfSet(1)));
}

TEST_F(ReferenceMenu, LayerThatIsNoNumberKeepsTheMenuLayer) {
    const auto r = run({"reference", "layer 2", "layer two", "1000 0 15", "return"});
    EXPECT_THAT(r.text, HasSubstr("layer two\n+++ILLEGAL COMMAND IN REFERENCE+++\n"
                                  "\\\\\\  Module=REFERENCE;      Layer=     2"));
    EXPECT_TRUE(isTrue(LfRfSet(2))) << "the point line went to the layer still shown";
    EXPECT_EQ(rfheadsp(2), 15.0f);
    EXPECT_EQ(mngetlayer(), 2);
}

TEST_F(ReferenceMenu, AnyOtherCommandLeavesAndRunsInTheMainMenu) {
    // LKUP is no word of this menu, so the menu ends without RETURN and the same line is carried
    // out by the main menu, which then also takes "layer 1".
    const auto r = run({"reference", "1 1 1", "lkup off", "layer 1"});
    EXPECT_TRUE(isTrue(LfRfSet(1)));
    EXPECT_FALSE(isTrue(lfmnleakupper()));
    EXPECT_THAT(r.text, HasSubstr("lkup off\nLOWER BOUNDARY OF AQUIFER SET FOR LEAKAGE "
                                  "COMPUTATION\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("ILLEGAL")));
}

TEST_F(ReferenceMenu, SolvedConstantsFollowTheHeads) {
    run({"aquifer", "layer 1", "perm 10", "base 0", "thic 20", "return"});
    run({"reference", "1000 0 15", "return"});
    solveReferenceConstants();
    // The head of 15 is below the thickness of 20, so the flow is unconfined and the potential is
    // 0.5 * 10 * 15^2 = 1125. With no elements in the model, the constant has to supply all of it.
    EXPECT_NEAR(QvRf.constant[1], 1125.0f, 1e-3);
    // Nothing but the constant contributes, so the head is the same at any point and the discharge
    // is exactly zero.
    EXPECT_NEAR(mnhead(1, {-77, 13}), 15.0, 1e-5);
    EXPECT_EQ(mndischarge(1, {-77, 13}), Complex());
    // A point entered again has no constant until the next solution.
    run({"reference", "1000 0 15", "return"});
    EXPECT_EQ(QvRf.constant[1], 0.0f);
}

TEST_F(ReferenceMenu, ResetCommandResetsTheModel) {
    // The layer count, leakage boundary and reference flag are first moved away from their
    // defaults, so that the checks below can tell a reset from no change.
    run({"aquifer", "layer 2", "perm 5", "return", "reference", "1 1 1", "return", "lkup off"});
    const auto r = run({"reset", "yes"});
    EXPECT_EQ(aqnlayers(), 1);
    EXPECT_EQ(mngetlayer(), 1);
    EXPECT_TRUE(isTrue(lfmnleakupper()));
    EXPECT_FALSE(isTrue(LfRfSet(1)));
    EXPECT_THAT(r.text, HasSubstr("UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"));
}

TEST_F(ReferenceMenu, MainMenuLayerAsksBeforeAddingALayer) {
    auto r = run({"layer 2", "no"});
    EXPECT_THAT(r.text, HasSubstr("YOU ARE ATTEMPTING TO ADD A NEW LAYER (NUMBER  2) TO THE "
                                  "MODEL...\n"));
    EXPECT_THAT(r.text, HasSubstr("LAYER CHANGE CANCELLED, ACTIVE AQUIFER RESTORED TO LAYER  1"));
    EXPECT_EQ(mngetlayer(), 1);
    EXPECT_EQ(aqnlayers(), 1);
    auto notifications = [] {
        int n = 0;
        for (const auto& call : batch::headless().events()) n += call.name == "NOTIFYGUILAYER";
        return n;
    };
    // Notices from earlier commands may be in the event list already, so the checks compare
    // against this count and not against fixed numbers.
    const int before = notifications();
    r = run({"layer 2", "yes"});
    EXPECT_THAT(r.text, HasSubstr("LAYER CHANGED TO  2; PLEASE SPECIFY PROPERTIES FOR THIS NEW "
                                  "LAYER IN THE\nAQUIFER AND REFERENCE MODULES\n"));
    EXPECT_EQ(mngetlayer(), 2);
    EXPECT_EQ(aqnlayers(), 2);
    EXPECT_EQ(notifications(), before + 1);
    r = run({"layer 2"});
    EXPECT_THAT(r.text, Not(HasSubstr("LAYER")));
    EXPECT_EQ(notifications(), before + 1) << "the active layer again: no notice";
}

TEST_F(ReferenceMenu, ReferenceSetFlagBeyondTheLayersIsAProgrammingError) {
    EXPECT_THROW(LfRfSet(7), batch::FatalStop);
    try {
        PutRfSet(7, kTrue);
        // Without this line a PutRfSet that simply returned would let the test pass.
        ADD_FAILURE() << "no fatal stop";
    } catch (const batch::FatalStop& stop) {
        EXPECT_THAT(stop.what(), HasSubstr("iLayer.gt.nRfMxL in PutRfSet"));
    }
    // Layer 0 is below the range too, but it is answered with false and does not stop the program.
    EXPECT_FALSE(isTrue(LfRfSet(0)));
}

}  // namespace
}  // namespace zyfon::test
