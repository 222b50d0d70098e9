// Models typed line by line into the window's console, in played sessions of real key and mouse
// events: every element the engine takes from a typed line becomes a window object, whichever
// menu took it and whatever was typed after it, so that Project > Save As writes the file that the
// same lines give when "switch FILE" reads them, and the driver gives the saved file the CHECK
// listings and heads that the engine gave before the save. A tool's object placed after typed
// elements of its family leaves them in the engine and in the saved file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/families/array_container.h"
#include "gui/shell/zyfon_console.h"
#include "sre/SDLRenderer.h"
#include "tests/gui/families/every_kind_model.h"
#include "tests/gui/families/model_file_fixture.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::HasSubstr;

// A model file's command lines without its closing "switch" and "end" and without its "window"
// line: the lines a user types for it.
std::string typedLinesOf(const std::string& file) {
    std::string lines;
    for (const std::string& line : textLines(file.substr(0, file.rfind("switch\n  end")))) {
        if (line.rfind("window ", 0) != 0) lines += line + "\n";
    }
    return lines;
}

// The engine's lines that hold a number in exponent form, in order: its listings' values.
std::vector<std::string> valueLines(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    const std::regex number(R"(.*[0-9]\.[0-9]+E[-+][0-9].*)");
    for (const std::string& line : lines) {
        if (std::regex_match(line, number)) found.push_back(line);
    }
    return found;
}

// The console's lines from the first that holds the text on (none when no line holds it).
std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& text) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
    return {at, lines.end()};
}

// The listing without the solver's reports of its residuals, which are rounding noise about zero.
std::vector<std::string> withoutResiduals(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.find("ACCURACY") == std::string::npos &&
            line.find("MAX ERR") == std::string::npos &&
            line.find("DIFF IN HEAD") == std::string::npos) {
            kept.push_back(line);
        }
    }
    return kept;
}

// Listings that agree word for word, numbers to the last of the six digits the engine prints: the
// tools place their objects at the pointer, in more digits than the lines of a model file give
// (eleven), so that a head of the saved model may round the other way in its last digit.
void expectSameToTheLastPrintedDigit(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        std::istringstream a(actual[i]);
        std::istringstream e(expected[i]);
        std::vector<std::string> aw{std::istream_iterator<std::string>(a), {}};
        std::vector<std::string> ew{std::istream_iterator<std::string>(e), {}};
        bool same = aw.size() == ew.size();
        for (std::size_t w = 0; same && w < aw.size(); ++w) {
            if (aw[w] == ew[w]) continue;
            char* aEnd = nullptr;
            char* eEnd = nullptr;
            const double x = std::strtod(aw[w].c_str(), &aEnd);
            const double y = std::strtod(ew[w].c_str(), &eEnd);
            same = *aEnd == '\0' && *eEnd == '\0' &&
                   std::abs(x - y) <= 1.0e-5 * std::max(std::abs(x), std::abs(y));
        }
        EXPECT_TRUE(same) << actual[i] << "\n" << expected[i];
    }
}

// The driver's lines from its command file on.
std::vector<std::string> driverListing(const DriverRun& run) {
    return linesFrom(run.lines, "switch driver.dat");
}

// The window every session types first, and the layer and reference point of the small models.
const char* const kWindow = "window -3500 -2000 3500 2000";
const char* const kLayer = R"(aquifer
perm 10
thic 20
base 0
return
reference
-2000 0 30
return
)";

// The listings of the small models: every area sink, varel and curvilinear element, then a solve
// and the heads at points in and around them.
const char* const kSmallListings = R"(check
arel
layer 1
top
range give 1 2
bvalues
range mres 1
bvalues
return
varel
layer 1
top
range give 1 3
bvalues
return
curel
layer 1
range head 1
bvalues
return
return
solve
check
head 0 0
head 0 1000
head -500 -1550
head 350 300
head -200 0
head 300 100
return
)";

class TypedModelTest : public ProbedSessionTest {
  protected:
    // The probe's start: the engine's model emptied (the probe's own lines are in it still when
    // the session plays) and the window typed.
    void startTypedProbe() {
        TempDir::write("empty.dat", "reset\nyes\nswitch\n  end\n");
        start(sessionSettings());
        frames(3);
        probeEmptyModel();
    }
    void probeWindow() {
        gui().view->Console()->RunCommand(kWindow);
        typing_.line(kWindow).wait(3);
        frames(3);
        noteCanvas();
    }
    // The engine's model emptied by a typed "switch" of the reset file, and the window typed
    // again.
    void probeEmptyModel() {
        probeConsoleLine("switch empty.dat", true);
        probeWindow();
    }
    // The lines typed one by one into the console's input line, each with its Return, as a user
    // types them: the engine, which waits for the next line in the menu the line before left it
    // in, takes each there. The probe reads the same lines from a file, so that its model is the
    // session's for the clicks that follow.
    void probeTypedLines(const std::string& lines) {
        probeClick("Command Console", "##input");
        for (const std::string& line : textLines(lines)) typing_.line(line);
        TempDir::write("probe.dat", lines + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("probe.dat");
        frames(3);
    }
    // Project > Save As with the name typed into the file dialog and its "OK" clicked (the probe
    // leaves the dialog by "Cancel").
    bool probeSaveAs(const std::string& name) {
        const char* saveAs = "Save As##FileDialog";
        if (!probeMenuItem("Project", "Save As")) return false;
        if (!probeType(saveAs, "##filename", name)) return false;
        const std::optional<ImVec2> ok = probeItem(saveAs, "OK");
        if (!ok) return false;
        typing_.click(int(std::lround(ok->x)), int(std::lround(ok->y))).wait(5);
        return clickItem(saveAs, "Cancel");
    }
    // The tool of the label chosen on the palette.
    bool probeTool(const char* label) {
        const std::string palette = gui().view->InputToolkit()->Name();
        return probeClick(palette.c_str(), label);
    }
    // "stop" typed: the session ends.
    void probeStop() {
        probeConsoleLine("stop", false, 20);
        typing_.quit();
    }
    // The recording played in a fresh view; the exit code, with what the console and the
    // messages showed on failure.
    void playAndExpectExitZero() {
        const int exitCode = playProbedSession();
        std::string shown;
        for (const std::string& line : consoleLines()) shown += line + "\n";
        for (const std::string& text : gui().view->PendingMessageTexts()) {
            shown += "message: " + text + "\n";
        }
        ASSERT_EQ(exitCode, 0) << shown;
    }
    // The file that the same lines, with the window typed first, save when "switch FILE" reads
    // them in a fresh view of the session's size.
    std::string savedFromSwitch(const std::string& lines, const std::string& name) {
        delete gui().view;
        gui().view = nullptr;
        start(sessionSettings());
        frames(3);
        gui().view->Console()->LoadFileIntoZYFON("empty.dat");
        TempDir::write("switched.dat", std::string(kWindow) + "\n" + lines + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("switched.dat");
        frames(3);
        EXPECT_TRUE(gui().arrays->WriteModelFile(name.c_str()).ok);
        return TempDir::read(name);
    }
};

// Small models, each typed line by line after the engine's model was emptied and saved through
// Project > Save As: a given area sink; two given area sinks, each by its command; two by
// one command and a multi-resistance one typed last; a string's head boundary condition typed in
// SD/CUREL after its STRING geometry; two given varels. Each saved file is the one the same lines
// give through "switch FILE", with every typed element in it; the engine's listings and heads
// before the save, the driver gives the saved file. Then a given varel placed with "+VA" after the
// typed ones leaves them in the engine and in the saved file.
TEST_F(TypedModelTest, ElementsTypedInEveryMenuAreSavedAsThoseOfASwitchedFile) {
    struct Case {
        std::string name;
        std::string lines;
        // The typed elements' labels (as the engine keeps them) and block lines of the saved file.
        std::vector<std::string> saved;
    };
    const std::string layer = kLayer;
    const std::string polygon =
        "polygon\ninput PV\n-1000 -1000\n1000 -1000\n1000 1000\n"
        "-1000 1000\nreturn\n";
    const std::vector<Case> cases = {
        {"given",
         layer + "arel\ntop\ngiven\n-500 -500 500 -500 500 500 -500 500 0.001 [g1]\n"
                 "return\n",
         {"arel", "  given", "[g1]"}},
        {"two_given",
         layer + "arel\ntop\ngiven\n-500 -500 500 -500 500 500 -500 500 0.001 [g1]\ngiven\n"
                 "-500 600 500 600 500 1600 -500 1600 0.002 [g2]\nreturn\n",
         {"[g1]", "[g2]"}},
        {"mres_last",
         layer + "arel\ntop\ngiven\n-500 -500 500 -500 500 500 -500 500 0.001 [g1]\n"
                 "-500 600 500 600 500 1600 -500 1600 0.002 [g2]\nmresistance\n"
                 "-500 -1550 500 -1550 500 -650 -500 -650 100 200 30 24 23 10 [am1]\nreturn\n",
         {"  mres", "[g1]", "[g2]", "[am1]"}},
        {"sd",
         layer + "string\nopen\ninput RIVX\ncu\n350 -600\n360 -300\n350 0\ncu\n360 300\n"
                 "350 600\nreturn\nreturn\ncurel\nlayer 1\nstring RIVX\nhead\n"
                 "boundary condition\n350 0 25 2 [sdx]\nreturn\nreturn\n",
         {"curel", "[sdx]"}},
        {"varel",
         layer + polygon +
             "varel\nlayer 1\ntop\npolygon PV\ngiven\n"
             "-200 0 0.0003 [VG1]\n300 100 0.0002 [VG2]\nreturn\n",
         {"varel", "[VG1]", "[VG2]"}},
    };
    TempDir::write("listings.dat", std::string(kSmallListings) + "switch\n  end\n");
    startTypedProbe();
    for (const Case& c : cases) {
        if (&c != &cases.front()) probeEmptyModel();
        probeTypedLines(c.lines);
        probeConsoleLine("switch listings.dat", false, 40);
        ASSERT_TRUE(probeSaveAs(c.name + ".dat"));
    }
    // The last model's typed varels, then one placed with "+VA" on their polygon, saved again.
    const char* given = "Given-Strength VAREL";
    ASSERT_TRUE(probeTool("+VA"));
    ASSERT_TRUE(probeClick("Add VARELs", "Add Given-Strength VARELs"));
    ASSERT_TRUE(probeClick("Add VARELs", "Close"));
    probeClickCanvas({-600.0, -600.0});
    ASSERT_TRUE(probeClick(given, "OK"));
    probeConsoleLine("switch listings.dat", false, 40);
    ASSERT_TRUE(probeSaveAs("varel_and_tool.dat"));
    probeStop();

    playAndExpectExitZero();
    // Each model's listings as the engine gave them before its save, in the order of the saves.
    std::vector<std::vector<std::string>> listings;
    std::vector<std::string> rest = consoleLines();
    for (;;) {
        rest = linesFrom(rest, "switch listings.dat");
        if (rest.empty()) break;
        rest.erase(rest.begin());
        const auto end = std::find_if(rest.begin(), rest.end(), [](const std::string& line) {
            return line.find("switch listings.dat") != std::string::npos;
        });
        listings.push_back(valueLines({rest.begin(), end}));
    }
    ASSERT_EQ(listings.size(), cases.size() + 1);

    // The varels typed before the tool's: in the engine, in the window and in the file.
    EXPECT_EQ(ENGNqvcountgiven(), 3);
    EXPECT_EQ(gui().arrays->Varels().GivenVAs().all.count, 3);
    const std::string mixed = TempDir::read("varel_and_tool.dat");
    EXPECT_THAT(mixed, HasSubstr("[VG1]"));
    EXPECT_THAT(mixed, HasSubstr("[VG2]"));
    const DriverRun mixedRun = runDriver("varel_and_tool.dat", kSmallListings);
    EXPECT_EQ(valueLines(driverListing(mixedRun)), listings.back());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string typed = TempDir::read(c.name + ".dat");
        for (const std::string& part : c.saved) {
            if (part.front() == '[') {
                EXPECT_THAT(typed, HasSubstr(part));
            } else {
                EXPECT_THAT(textLines(typed), ::testing::Contains(part));
            }
        }
        const DriverRun alone = runDriver(c.name + ".dat", "switch\n  end\n");
        EXPECT_EQ(alone.exitCode, 0);
        EXPECT_THAT(messageLines(alone.lines), ::testing::IsEmpty());
        const DriverRun run = runDriver(c.name + ".dat", kSmallListings);
        EXPECT_GT(listings[i].size(), 6u);
        EXPECT_EQ(valueLines(driverListing(run)), listings[i]);
        EXPECT_EQ(typed, savedFromSwitch(c.lines, c.name + "_switched.dat"));
    }
}

// Area sinks typed one by one in the AREL menu's input mode are window objects as soon as the
// engine waits for the next line, while it stays in that mode: the whole session is one engine
// run, in whose frames the window holds no area sink, then one, then two.
TEST_F(TypedModelTest, TypedAreaSinksAreObjectsWhileTheEngineWaitsForTheNextLine) {
    Typing typing;
    for (const std::string& line :
         textLines(std::string(kWindow) + "\n" + kLayer +
                   "arel\ntop\ngiven\n-500 -500 500 -500 500 500 -500 500 0.001 [g1]\n"
                   "-500 600 500 600 500 1600 -500 1600 0.002 [g2]\nreturn\n")) {
        typing.line(line);
    }
    typing.wait(3).line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    Settings settings = sessionSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    start(settings);
    int runs = 0;
    bool wasInside = false;
    std::vector<int>
        held;  // the area sinks the window held in the frames of a wait, as they changed
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        const bool inside = gui().view->Console()->IsInsideEngine();
        if (inside && !wasInside) ++runs;
        wasInside = inside;
        if (!gui().view->Console()->IsWaitingForUser()) return;
        int arels = 0;
        const auto& given = gui().arrays->Varels().GivenVAs().all;
        for (int i = 0; i < given.count; ++i) arels += given[i]->IsAREL() ? 1 : 0;
        if (held.empty() || held.back() != arels) held.push_back(arels);
    };
    gui().view->Run();
    ASSERT_EQ(gui().view->ExitCode(), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(held, (std::vector<int>{0, 1, 2}));
}

// The model of every family the window holds, every element kind of each, typed line by line:
// saved through Project > Save As it is the file that the same lines give through "switch FILE",
// and the driver gives it the CHECK listings of every element that the engine gave before the
// save. Then a head well placed with "+WL" and a given varel with "+VA", after the typed wells and
// varels: the engine keeps every typed element, the saved file holds them all, and the driver
// gives it the listings and the heads of the solve that the engine gave before the save.
TEST_F(TypedModelTest, EveryFamilyTypedLineByLineAndToolObjectsAfterItSaveWhatTheEngineHolds) {
    const std::string model = typedLinesOf(boundingPolygon() + kEveryKind);
    const std::string listings = kListings;
    // The listings alone, without the solve: the one solve of the model comes after the tools.
    const std::string checks = listings.substr(0, listings.find("solve\n"));
    TempDir::write("checks.dat", checks + "switch\n  end\n");
    TempDir::write("listings.dat", listings);
    startTypedProbe();
    probeTypedLines(model);
    probeConsoleLine("switch checks.dat", false, 20);
    ASSERT_TRUE(probeSaveAs("typed.dat"));

    ASSERT_TRUE(probeTool("+WL"));
    probeClickCanvas({0.0, -1500.0});
    ASSERT_TRUE(probeType("Head-Specified Well", "Head", "38.5"));
    ASSERT_TRUE(probeClick("Head-Specified Well", "OK"));
    ASSERT_TRUE(probeTool("+VA"));
    ASSERT_TRUE(probeClick("Add VARELs", "Add Given-Strength VARELs"));
    ASSERT_TRUE(probeClick("Add VARELs", "Close"));
    probeClickCanvas({1900.0, 1700.0});
    ASSERT_TRUE(probeClick("Given-Strength VAREL", "OK"));
    probeConsoleLine("switch listings.dat", false, 60);
    ASSERT_TRUE(probeSaveAs("mixed.dat"));
    probeStop();

    playAndExpectExitZero();
    const std::vector<std::string> fromChecks = linesFrom(consoleLines(), "switch checks.dat");
    const std::vector<std::string> afterTools = linesFrom(fromChecks, "switch listings.dat");
    ASSERT_FALSE(afterTools.empty());
    const std::vector<std::string> typedListing = valueLines(
        {fromChecks.begin(), fromChecks.end() - static_cast<std::ptrdiff_t>(afterTools.size())});
    const std::vector<std::string> mixedListing = valueLines(afterTools);
    EXPECT_GT(typedListing.size(), 200u);

    const DriverRun typedRun = runDriver("typed.dat", checks + "switch\n  end\n");
    EXPECT_EQ(valueLines(driverListing(typedRun)), typedListing);
    const DriverRun alone = runDriver("typed.dat", "switch\n  end\n");
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_THAT(messageLines(alone.lines), ::testing::IsEmpty());

    // The tools' objects joined the typed ones.
    EXPECT_EQ(ENGNwlnhead(), 3);
    EXPECT_EQ(ENGNqvcountgiven() + ENGNqvcountconst(), 5);
    const std::string mixed = TempDir::read("mixed.dat");
    for (const char* label : {"[H1]", "[H2]", "[VG1]", "[VG2]", "[VG3]", "[VC1]"}) {
        EXPECT_THAT(mixed, HasSubstr(label)) << label;
    }
    EXPECT_THAT(mixed, HasSubstr(" 38.500000 "));
    const DriverRun mixedRun = runDriver("mixed.dat", listings);
    EXPECT_GT(mixedListing.size(), typedListing.size());
    expectSameToTheLastPrintedDigit(withoutResiduals(valueLines(driverListing(mixedRun))),
                                    withoutResiduals(mixedListing));

    EXPECT_EQ(TempDir::read("typed.dat"), savedFromSwitch(model, "switched.dat"));
}

}  // namespace
}  // namespace aem::test
