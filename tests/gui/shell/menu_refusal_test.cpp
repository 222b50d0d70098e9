// A menu whose RETURN the engine refuses (the aquifer menu with a layer whose base lies above the
// base of the layer over it): the window stays with the model as the engine holds it, says why in
// the console and in an "Error" message, and takes the correction typed in the console; until the
// menu is left, commands that would run at the engine's main menu are refused with that reason,
// and opening another model resets it. The engine's state is read back through typed CHECK lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gui/bridge/aquifer_routines.h"
#include "tests/gui/families/model_file_fixture.h"
#include "tests/gui/played_session.h"

namespace aem::test {
namespace {

// Layer 2 of two with its base above the base of layer 1: the aquifer menu's RETURN is refused.
constexpr const char* kTwoLayers = "aquifer\nthic 20\nbase 0\nlayer 2\nbase 10\nreturn\n";
// The engine's reason, the first of its lines.
constexpr const char* kReason = "NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN";
constexpr const char* kHeld = "The engine cannot leave its AQUIFER menu:";

// The value on the last console line that begins with the CHECK BASE label.
std::string lastBase(const std::vector<std::string>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->rfind("X,Y,BASE ELEV.", 0) == 0) return line->substr(line->rfind(' ') + 1);
    }
    return {};
}

class HeldMenuTest : public ViewTest {
  protected:
    // A line typed into the console and the frames in which it runs.
    void type(const std::string& line) {
        gui().view->Console()->EnterLine(line);
        frames(3);
    }
    // The base of the layer at (0, 0) as CHECK reports it.
    std::string checkedBase(int layer) {
        for (const std::string& line :
             std::vector<std::string>{"check", "layer " + std::to_string(layer), "base 0 0"}) {
            type(line);
        }
        const std::string base = lastBase(consoleLines());
        type("return");
        return base;
    }
};

// The eleven lines of a damaged model: layer 7 gives six layers, the sixth with its base at 0
// and its thickness 20 lies above the fifth's base, and the menu's RETURN at the file's end is
// refused.
constexpr const char* kDamagedModel =
    "aquifer\nlayer 7\nglobal\nbase 0\nperm 15\nthick 20\nret\nreference\nlayer 1\n"
    "-2500 0 30\nreturn\n";

TEST_F(HeldMenuTest, AModelOpenedInAMenuTheEngineWillNotLeaveIsKeptAndTakesTheCorrection) {
    TempDir::write("damaged.dat", kDamagedModel);
    start();
    frames(3);
    openThroughMenu("damaged.dat");
    frames(3);
    // The window goes on with the engine's messages and what was read.
    EXPECT_GE(countWith(consoleLines(), kReason), 1);
    EXPECT_EQ(countWith(consoleLines(), kHeld), 1);
    EXPECT_EQ(messagesWith(kHeld), 1);
    EXPECT_EQ(messagesWith(kReason), 1);
    EXPECT_TRUE(gui().view->Console()->HoldsMenu());
    EXPECT_EQ(ENGNaqnlayers(), 6);
    dismissMessages();

    // A command for the main menu is refused with the engine's reason, and runs nothing.
    const std::size_t before = consoleLines().size();
    ASSERT_TRUE(gui().view->Console()->RunCommand("grid 20") == false);
    EXPECT_EQ(messagesWith("Cannot run command 'grid 20' while the engine cannot leave its "
                           "AQUIFER menu"),
              1);
    EXPECT_EQ(messagesWith(kReason), 1);
    const std::vector<std::string> after = consoleLines();
    EXPECT_EQ(countWith({after.begin() + static_cast<std::ptrdiff_t>(before), after.end()}, "GRID"),
              0);
    dismissMessages();

    // The correction, typed line by line, goes to the aquifer menu, whose RETURN then leaves it.
    for (const char* line : {"layer 6", "base -100", "return"}) type(line);
    EXPECT_FALSE(gui().view->Console()->HoldsMenu());
    EXPECT_EQ(checkedBase(6), "-1.00000E+02");
    EXPECT_EQ(ENGNaqnlayers(), 6);
    EXPECT_TRUE(gui().view->PendingMessageNames().empty());
}

TEST_F(HeldMenuTest, AnotherModelOpensOverAMenuTheEngineWillNotLeave) {
    TempDir::write("damaged.dat", kDamagedModel);
    TempDir::write("sound.dat", "aquifer\nthic 20\nbase -5\nreturn\n");
    start();
    frames(3);
    openThroughMenu("damaged.dat");
    frames(3);
    ASSERT_TRUE(gui().view->Console()->HoldsMenu());
    dismissMessages();
    openThroughMenu("sound.dat");
    frames(3);
    if (popupActive("Discard Model?")) answer("Discard Model?", true);
    frames(3);
    EXPECT_FALSE(gui().view->Console()->HoldsMenu());
    EXPECT_EQ(ENGNaqnlayers(), 1);
    EXPECT_EQ(checkedBase(1), "-5.00000E+00");
}

// Save while the engine holds the aquifer menu (layer 2's base above layer 1's, switched in from
// a file): the model the engine holds at its main menu lacks what the menu holds, so Project >
// Save As and Project > Save are refused with the engine's reason and write nothing; once the
// correction typed in the console leaves the menu, Save As writes both layers, and the headless
// driver reads the file back with the corrected base.
TEST_F(HeldMenuTest, SaveIsRefusedWithTheReasonUntilTheMenuIsLeft) {
    TempDir::write("two.dat", kTwoLayers);
    TempDir::write("named.dat", "the file Save would overwrite\n");
    start();
    frames(3);
    gui().view->SetModelFileName("named.dat");
    type("switch two.dat");
    ASSERT_TRUE(gui().view->Console()->HoldsMenu());
    dismissMessages();

    saveAsThroughMenu("held.dat");
    eventFrames(3);
    EXPECT_EQ(messagesWith("Cannot save 'held.dat' while the engine cannot leave its AQUIFER menu"),
              1);
    EXPECT_EQ(messagesWith(kReason), 1);
    EXPECT_FALSE(std::filesystem::exists("held.dat"));
    dismissMessages();

    ASSERT_TRUE(chooseMenuItem("Project", {"Save"}));
    eventFrames(3);
    EXPECT_EQ(
        messagesWith("Cannot save 'named.dat' while the engine cannot leave its AQUIFER menu"), 1);
    EXPECT_EQ(TempDir::read("named.dat"), "the file Save would overwrite\n");
    dismissMessages();
    EXPECT_TRUE(gui().view->Console()->HoldsMenu());

    for (const char* line : {"base -10", "return"}) type(line);
    ASSERT_FALSE(gui().view->Console()->HoldsMenu());
    saveAsThroughMenu("held.dat");
    eventFrames(3);
    EXPECT_TRUE(gui().view->PendingMessageNames().empty());
    const DriverRun run = runDriver("held.dat", "check\nlayer 2\nbase 0 0\nreturn\nstop\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lastBase(run.lines), "-1.00000E+01");
}

// The superblock menu refuses its RETURN with no boxes: the window then holds the SUPERBLOCK menu,
// and the lines typed reach that menu, as the message says: the number of boxes typed there is
// taken and the menu's RETURN leaves it.
TEST_F(HeldMenuTest, TheLinesTypedAfterARefusedSuperblockReturnReachTheSuperblockMenu) {
    TempDir::write("boxes.dat", "supe\nxbox 0\nreturn\n");
    start();
    frames(3);
    type("switch boxes.dat");
    ASSERT_TRUE(gui().view->Console()->HoldsMenu());
    EXPECT_EQ(messagesWith("The engine cannot leave its SUPERBLOCK menu:"), 1);
    EXPECT_EQ(messagesWith("+++THE NUMBER OF BOXES MUST BE POSITIVE+++"), 1);
    dismissMessages();

    const std::size_t before = consoleLines().size();
    for (const char* line : {"xbox 2", "return"}) type(line);
    const std::vector<std::string> lines = consoleLines();
    const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(before),
                                         lines.end());
    EXPECT_EQ(countWith(after, "ILLEGAL COMMAND IN MAIN"), 0);
    EXPECT_EQ(countWith(after, "ILLEGAL COMMAND IN SUPERBLOCK"), 0);
    EXPECT_FALSE(gui().view->Console()->HoldsMenu());
    EXPECT_TRUE(gui().view->PendingMessageNames().empty());
}

// The played sessions: the lines typed, or a file with them switched in, leave the engine
// waiting in the aquifer menu after its refused RETURN; a click on the empty map (no tool chosen)
// ends that wait, and the return path that walks the engine out is refused too.
class HeldMenuSessionTest : public PlayedSessionTest {};

TEST_F(HeldMenuSessionTest, AClickAfterARefusedReturnKeepsTheWindowAndTheTypedCorrectionIsTaken) {
    TempDir::write("two.dat", kTwoLayers);
    const char* windowLine = "window -1000 -750 1000 750";
    startProbe(windowLine);
    const std::pair<int, int> console = consoleInput();
    const std::pair<int, int> empty = pixelOf({-900.0, 0.0});
    ASSERT_FALSE(onSomeWindow(empty));
    // The probe runs the typed lines one by one, so the engine refuses its way out after the
    // RETURN at once: the message's "OK" is where the session finds it.
    for (const char* line : {"aquifer", "thic 20", "base 0", "layer 2", "base 10", "return"}) {
        gui().view->Console()->EnterLine(line);
        frames(3);
    }
    ASSERT_EQ(gui().view->PendingMessageNames(), std::vector<std::string>{"Error"});
    const std::pair<int, int> ok = itemPoint("Error", "OK");
    endProbe();

    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "switch two.dat" : "typed");
        zyfon::test::freshEngine();
        Typing typing;
        typing.line(windowLine);
        if (switched) {
            typing.line("switch two.dat");
        } else {
            for (const char* line : {"aquifer", "thic 20", "base 0", "layer 2", "base 10"}) {
                typing.line(line);
            }
            typing.line("return");
        }
        typing.wait(5);
        clickOn(typing, empty).wait(10);
        clickOn(typing, ok).wait(5);
        clickOn(typing, console);
        for (const char* line : {"base -10", "return", "check", "layer 2", "base 0 0", "layer 1",
                                 "base 0 0", "return", "stop"}) {
            typing.line(line).wait(3);
        }
        typing.wait(15);
        ASSERT_EQ(playSession(typing), 0);
        const std::vector<std::string> lines = consoleLines();
        EXPECT_EQ(countWith(lines, kHeld), 1);
        EXPECT_EQ(lastBase(lines), "0.00000E+00");
        bool layerTwoChecked = false;
        for (const std::string& line : lines) {
            layerTwoChecked = layerTwoChecked || line ==
                                                     "X,Y,BASE ELEV.   0.00000E+00  "
                                                     "0.00000E+00 -1.00000E+01";
        }
        EXPECT_TRUE(layerTwoChecked);
        EXPECT_FALSE(gui().view->Console()->HoldsMenu());
        delete gui().view;
        gui().view = nullptr;
    }
}

}  // namespace
}  // namespace aem::test
