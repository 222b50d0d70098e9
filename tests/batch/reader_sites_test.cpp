// The one rule of the lines a command file gives, run through the driver: every question, go-ahead
// and retry a command file can reach (the sites of kReaderSites, engine/command/reader_sites.h)
// with a command after it, which runs where its author wrote it: a question takes only an answer, a
// go-ahead reads nothing and a refused line is not asked for again. Then the places where the
// engine took a file's next command for something else, each with its outcome.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/command/reader_sites.h"
#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::reader_sites {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kSentinel = "nste 7\n";
const std::string kSentinelRan = "CURRENT NUMBER OF TIMESTEPS IS      7\n";
const std::string kIncomplete = "+++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++";

using ReaderSites = CommandFileTest;

using Site = const ReaderSite*;

// The sites a command file reaches whose role is one of the roles.
std::set<Site> reachableSites(const std::set<ReaderRole>& roles) {
    std::set<Site> sites;
    for (Site site : kReaderSites) {
        if (roles.contains(site->role) && site->fromFile()) sites.insert(site);
    }
    return sites;
}

// A site as a message names it: its file and what it reads.
std::string named(Site site) {
    return std::string(site->file) + " (" + std::string(site->reads) + ")";
}

// The solved one-well model with a grid over a window: PLOT has levels to ask for.
std::string gridModel() {
    return kOneWellModel + "window -1000 -1000 1000 1000\ngrid 20\n";
}

// TRACE with short steps records one pathline and a section along it in "view.str" (the tracing
// model of tests/trace), then leaves TRACE.
std::string sectionFile() {
    return kWellModel +
           "trace\nset\nmaxs 1\nmins 0.05\nterm loop 20 0.1\nreturn\nssave\nview.str\ncursor off\n"
           "start\n-100 30 trace 10\ntol 5\n-100 30 sect\nplot\n20 10 trace\nret\n";
}

struct Case {
    Site site;            // the site of the table
    std::string model;    // the lines before
    std::string reach;    // the lines up to the one that asks, draws or is refused
    std::string back;     // the lines after it that lead back to the main menu
    int exitCode;         // 3 where the file's line is no answer or is refused, else 0
    std::string message;  // what the error stream says of it (a question or a retry)
};

// Every site with a command after it: the first line after the site (back, or the sentinel NSTE
// when the site is the main menu's) is the command its author wrote there, and only when it runs
// does the sentinel reach the main menu. Files named "old.sol" and "old.txt" exist and stay.
TEST_F(ReaderSites, ACommandAfterEveryQuestionGoAheadAndRetryRuns) {
    const std::string every = everyFamilyModel();
    const std::string notAnswered = "IS NOT ANSWERED BY THE COMMAND FILE'S NEXT LINE:";
    const std::string kept = "ALREADY EXISTS AND IS KEPT: THE COMMAND FILE'S NEXT LINE IS NOT";
    const auto reset = [&](Site site, const std::string& menu) {
        return Case{site, every, menu + "reset\n", "return\n", 3, notAnswered};
    };
    const auto layout = [&](Site site, const std::string& check) {
        return Case{site, every, "check\n" + check + "layout\n", "return\nreturn\n", 0, ""};
    };
    const Site familyCheck = &kSiteCheckLayoutGoAhead;
    const std::vector<Case> cases{
        // Questions: the line after is no answer.
        {&kSiteMainReset, kOneWellModel, "reset\n", "", 3, notAnswered},
        {&kSiteNewLayer, kOneWellModel, "layer 3\n", "", 3, notAnswered},
        reset(&kSiteAquiferReset, "aquifer\n"),
        reset(&kSiteDensityReset, "vden\n"),
        reset(&kSitePolygonReset, "polygon\n"),
        reset(&kSiteGivenReset, "given\n"),
        reset(&kSiteWellReset, "well\n"),
        reset(&kSiteLineSinkReset, "linesink\n"),
        reset(&kSiteDoubletReset, "doublet\n"),
        reset(&kSiteDoubleRootReset, "droo\n"),
        reset(&kSiteAreaSinkReset, "arel\n"),
        reset(&kSiteAquitardReset, "atar\n"),
        reset(&kSiteVarelReset, "qvar\n"),
        reset(&kSiteStringReset, "string\n"),
        reset(&kSiteCurvilinearReset, "sd\n"),
        reset(&kSiteWellAreaReset, "ware\n"),
        {&kSiteManualReset, every, "ware\nmanu\nreset\n", "return\nreturn\n", 3, notAnswered},
        reset(&kSiteTraceReset, "trace\n"),
        {&kSiteReplaceFile, kOneWellModel, "save\ns\nold.sol\n", "", 3, kept},
        {&kSiteSwitchDeleteFile, kOneWellModel, "switch\noutput old.txt\n", "return\n", 3, kept},
        {&kSitePlotManyLevels, gridModel(), "plot\n0 0.01\n", "", 3,
         "+++IF YOU WANT THESE PLOTTED (YES OR NO) IS NOT ANSWERED\nBY THE COMMAND FILE'S NEXT "
         "LINE:\nnste 7\nTHE LEVELS ARE NOT PLOTTED; THE LINE RUNS AS THE NEXT COMMAND+++\n"},
        // Go-aheads: nothing is read.
        {&kSiteLayoutGoAhead, kOneWellModel, "layout\n", "", 0, ""},
        layout(familyCheck, "well\n"),
        layout(familyCheck, "line\n"),
        layout(familyCheck, "arel\n"),
        layout(familyCheck, "atar\n"),
        layout(familyCheck, "droo\n"),
        layout(familyCheck, "cure\n"),
        layout(familyCheck, "qvar\n"),
        {familyCheck, every, "check\nware\nexac\nlayout\n", "return\nreturn\nreturn\n", 0, ""},
        layout(&kSiteStringCheckLayoutGoAhead, "string\n"),
        {&kSitePenChange, gridModel(), "pset\nmanc on\nreturn\nplot\nd\n", "", 0, ""},
        {&kSiteSectionPage, sectionFile(),
         "trace\nsread 2\nview.str\n"
         "start\n",
         "return\n", 0, ""},
        {&kSiteSectionDisplay, sectionFile(), "trace\nsread\nview.str\nstart\n", "return\n", 0, ""},
        // Retries: the refused line ends the command.
        {&kSiteWindowAgain, kOneWellModel, "window 0 0 0 100\n", "", 3,
         "+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++"},
        {&kSitePlotLevelsAgain, gridModel(), "plot\nabc\n", "", 3,
         "+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++"},
        {&kSitePlotAskedAgain, gridModel(), "plot\n\n", "", 3,
         "+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++"},
        {&kSiteFileNameAskedAgain, kOneWellModel, "save\ns\nmy dir/x.sol\n", "", 3,
         "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++"},
        {&kSiteFileNameAskedAgain, kOneWellModel, "read\ns\n\n", "", 3,
         "+++ ILLEGAL OR MISSING PARAMETERS IN OPFILU +++"},
        {&kSiteMissingFileAskedAgain, kOneWellModel, "read\ns\nnosuch.sol\n", "", 3,
         "FILE nosuch.sol\nDOES NOT EXIST; PLEASE ENTER NEW NAME"},
        {&kSiteSaveOrReadAskedAgain, kOneWellModel, "read\nx\n", "", 3,
         "+++ ILLEGAL COMMAND IN IO +++"},
        {&kSiteSaveOrReadChoiceAgain, kOneWellModel, "read\n\n", "", 3,
         "+++ILLEGAL OR MISSING PARAMETERS+++"},
        {&kSiteTraceSettingsStay, kOneWellModel + "window -1000 -1000 1000 1000\n",
         "trace\nset\nmins 500\nreturn\n", "return\n", 3,
         "+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET"},
    };

    const std::set<Site> sites =
        reachableSites({ReaderRole::kQuestion, ReaderRole::kGoAhead, ReaderRole::kRetry});
    ASSERT_GE(sites.size(), 30u);
    std::set<Site> covered;
    for (const Case& c : cases) covered.insert(c.site);
    for (Site site : sites) EXPECT_TRUE(covered.contains(site)) << named(site) << " has no case";
    for (Site site : covered) {
        EXPECT_TRUE(sites.contains(site)) << named(site) << " is no reachable site of the table";
    }

    for (const Case& c : cases) {
        const std::string what = named(c.site) + ": " + c.reach;
        // Each case in a directory of its own making.
        for (const auto& entry : std::filesystem::directory_iterator(dir())) {
            std::filesystem::remove_all(entry.path());
        }
        write("old.sol", "the old file");
        write("old.txt", "the old text");
        const BatchRun r = runFile(c.model + c.reach + c.back + kSentinel);
        EXPECT_EQ(r.exitCode, c.exitCode) << what << r.out;
        EXPECT_THAT(r.out, HasSubstr(kSentinelRan)) << what << ": the command after it ran\n"
                                                    << r.out;
        if (c.exitCode == 3) {
            EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << what;
            EXPECT_THAT(r.out, HasSubstr(c.message)) << what << r.out;
        }
        EXPECT_THAT(r.out, Not(HasSubstr(kIncomplete))) << what;
        EXPECT_EQ(read("old.sol"), "the old file") << what;
        EXPECT_EQ(read("old.txt"), "the old text") << what;
    }
}

// The one-well model of kOneWellModel, not solved: a reference head of 40 at (-3000, 0) and a
// well of 800 at the origin in a confined layer of transmissivity 200.
const std::string kUnsolvedWell =
    "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n-3000 0 40\nreturn\nwell\ngive\n"
    "0 0 800 0.3\nreturn\n";

// The owed lines that nothing refuses before they are read, with the reason.
const std::map<Site, std::string>& neverRefusedFirst() {
    static const std::map<Site, std::string> kSites = {
        {&kSiteTitle, "TITLE reads its line at once"},
        {&kSiteGridTitle, "GRID's TITLE reads its line at once"},
        {&kSiteTransientWellDischarge,
         "a transient well reads its discharge line before it judges its point line"},
        {&kSiteSaveOrReadChoice, "SAVE and READ read their choice first"},
        {&kSiteFileName,
         "a file's name is asked for before anything can refuse the command (of the five file "
         "units, four at most are ever held when a name is asked for, so one is free)"},
    };
    return kSites;
}

struct OwedCase {
    std::vector<Site> sites;  // the owed sites whose lines it refuses first
    std::string model;        // the lines before
    std::string refused;      // up to the line refused before it read what it owns
    std::string owed;         // the lines it owns; run as commands, each would be refused
    std::string back;         // the lines after them that lead back to the main menu
    std::string message;      // the refusal
    std::string absent = {};  // what the lines it owns would show, run as commands
};

// Every owed line a command file reaches, with the command refused before it reads the line: the
// lines it owns are passed over, and the line after them runs where its author wrote it. The
// refusal is the one error; a line it owns that ran as a command would be another, and would
// leave the menus so that the sentinel NSTE would not reach the main menu.
TEST_F(ReaderSites, ACommandRefusedBeforeItsOwedLinesPassesThemOver) {
    const std::string noGrid = kOneWellModel + "window -1000 -1000 1000 1000\n";
    // Layer 2 has neither aquifer properties nor a reference point.
    const std::string layerNotReady = kUnsolvedWell + "layer 2\nyes\n";
    const std::string notReady = "HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++";
    const std::string stringRefused = "+++ERROR IN STRING INPUT FILE;  INPUT IGNORED+++";
    const std::string square = "polygon\ninput SQ\n300 300\n400 300\n400 400\n300 400\nreturn\n";
    const std::vector<OwedCase> cases{
        {{&kSitePlotLevels, &kSitePlotRefusedLevels},
         noGrid,
         "plot\n",
         "d\n",
         "",
         "+++ MISSING GRID PARAMETERS +++"},
        {{&kSitePlotRefusedLevels},
         noGrid,
         "trace\nplot\n",
         "d\n",
         "return\n",
         "+++ MISSING GRID PARAMETERS +++"},
        {{&kSiteIterationAccuracy, &kSiteIterationRefusedAccuracy},
         layerNotReady,
         "iterate\n",
         "0.01 5\n",
         "",
         notReady},
        {{&kSiteIterationAccuracy, &kSiteIterationRefusedAccuracy},
         layerNotReady,
         "reit\n",
         "0.01 5\n",
         "",
         notReady},
        {{&kSiteIterationAccuracy, &kSiteIterationRefusedAccuracy},
         layerNotReady,
         "zsol\n",
         "0.01 5\n",
         "",
         notReady},
        {{&kSiteIterationAccuracy, &kSiteIterationRefusedAccuracy},
         layerNotReady,
         "tsol\n",
         "0.01 5\n",
         "",
         notReady},
        {{&kSiteIterationRefusedAccuracy},
         kUnsolvedWell + "nste 0\n",
         "tsol\n",
         "0.01 5\n",
         "",
         "+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++"},
        {{&kSiteLineSinkFurtherLines, &kSiteLineSinkRefusedLines},
         kUnsolvedWell,
         "linesink\nhead\n800 x\n",
         "800 200\n32\n",
         "return\n",
         "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++"},
        {{&kSiteLineSinkRefusedLines},
         kUnsolvedWell,
         "linesink\nresistance\n800 -200\n800 x\n",
         "10 32\n5\n",
         "return\n",
         "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++"},
        {{&kSiteLineSinkFurtherLines, &kSiteLineSinkRefusedChange},
         kUnsolvedWell,
         "linesink\nfchange 3\n",
         "800 -200 800 200 32\n",
         "return\n",
         "+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++"},
        {{&kSiteDoubletSecondEnd, &kSiteDoubletRefusedSecondEnd},
         kUnsolvedWell,
         "doublet\nelement\n1000 x\n",
         "1100 600\n",
         "return\n",
         "+++illegal or missing parameters in dbinput+++"},
        {{&kSiteAreaSinkFurtherLines, &kSiteAreaSinkRefusedLines},
         kUnsolvedWell,
         "arel\ngiven\n100 -500\n200 x\n",
         "200 -400\n100 -400\n0.0005\n",
         "return\n",
         "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++"},
        {{&kSiteAquitardRefusedTable},
         kUnsolvedWell + square,
         "atar\npoly SQ\nmres\n350 x\n",
         "100 10\n200 20\nreturn\n",
         "return\n",
         "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD+++",
         // The first row as a point at (100, 10) with a table of the second.
         "solving for mresistivity data points"},
        {{&kSiteStorageSeries, &kSiteStorageRefusedSeries},
         kUnsolvedWell + square + "nste 2\n",
         "qvar\npoly SQ\nstor\n1000 1000\n",
         "0.1 5\n0.1 5\n0.1 5\n",
         "return\n",
         "+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY"},
        {{&kSiteSectionRefusedFileName},
         kOneWellModel,
         "trace\nsread x\n",
         "sect.str\n",
         "return\n",
         "+++ ILLEGAL COMMAND IN TRACE +++"},
        {{&kSiteStringPoints, &kSiteStringRefusedLines},
         kUnsolvedWell,
         "string\ninput R\ncu\n0 0\nx y\n",
         "10 0\ncu\n20 10\n30 0\nreturn\n",
         "return\n",
         stringRefused},
        {{&kSiteStringRefusedLines},
         kUnsolvedWell,
         "string\ninput 1R\n",
         "tip\n0 0\n10 0\nreturn\n",
         "return\n",
         "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"},
        {{&kSiteStringRefusedLines},
         kUnsolvedWell,
         "string\ninput R\ntip\n0 0\n10 0\nreturn\ninput R\n",
         "tip\n0 0\n10 0\nreturn\n",
         "return\n",
         "IS A DUPLICATE;"},
        {{&kSiteStringRefusedLines},
         kUnsolvedWell,
         "string\ninput\n",
         "tip\n0 0\n10 0\nreturn\n",
         "return\n",
         "+++ILLEGAL OR MISSING PARAMETERS IN STRING+++"},
    };

    const std::set<Site> sites = reachableSites({ReaderRole::kOwed});
    ASSERT_GE(sites.size(), 15u);
    std::set<Site> covered;
    for (const OwedCase& c : cases) covered.insert(c.sites.begin(), c.sites.end());
    for (Site site : sites) {
        EXPECT_TRUE(covered.contains(site) || neverRefusedFirst().contains(site))
            << named(site) << " has no case with its command refused first";
    }
    for (Site site : covered) {
        EXPECT_TRUE(sites.contains(site)) << named(site) << " is no owed site of the table";
    }
    for (const auto& [site, reason] : neverRefusedFirst()) {
        EXPECT_TRUE(sites.contains(site)) << named(site) << " is no owed site of the table";
        EXPECT_FALSE(covered.contains(site)) << named(site) << " has a case after all";
    }

    for (const OwedCase& c : cases) {
        const std::string what = named(c.sites.front()) + ": " + c.refused;
        const BatchRun r = runFile(c.model + c.refused + c.owed + c.back + kSentinel);
        EXPECT_EQ(r.exitCode, 3) << what << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << what << r.out;
        EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << what << r.out;
        EXPECT_THAT(r.out, HasSubstr(kSentinelRan)) << what << ": the command after them ran\n"
                                                    << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr(kIncomplete))) << what;
        if (!c.absent.empty()) EXPECT_THAT(r.out, Not(HasSubstr(c.absent))) << what << r.out;
    }
}

// A file that ends among the lines a refused command owns leaves nothing more undone: the refusal
// is the one error, and nothing is said to be read incompletely.
TEST_F(ReaderSites, AFileThatEndsAmongTheLinesOfARefusedCommandIsComplete) {
    const std::string noGrid = kOneWellModel + "window -1000 -1000 1000 1000\n";
    for (const std::string& end : {"plot\n", "linesink\ngiven\n0 x\n", "doublet\nelement\n0 x\n",
                                   "string\ninput 1R\ntip\n0 0\n"}) {
        const BatchRun r = runFile(noGrid + end);
        EXPECT_EQ(r.exitCode, 3) << end << r.out;
        EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << end << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr(kIncomplete))) << end << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("WAS DUE"))) << end << r.out;
    }
}

// The model the called files of the next test build on: the unsolved one-well model with the
// square SQ, the string RIVER and two time steps.
const std::string kCallerModel =
    kUnsolvedWell +
    "polygon\ninput SQ\n300 300\n400 300\n400 400\n300 400\nreturn\n"
    "string\nopen\ninput RIVER\ncu\n0 800\n50 820\n100 800\nreturn\nreturn\nnste 2\n";

struct EndCase {
    std::vector<Site> sites;  // the owed sites it ends at, if any
    std::string called;       // the called file, which ends there
    int exitCode;             // 3 where a line was due or a line was refused, else 0
    std::string model = kCallerModel;
};

// A called file that ends anywhere, at every owed line of the table and among the lines of an
// element of every family (one, two and three menus deep), leaves what it left unfinished and
// every menu it opened: the caller's next lines run in the menu the CALL was made from, the main
// menu (the sentinel NSTE) or TRACE (TOL and RETURN are TRACE's, and NSTE runs after them only
// when they did). Where a line was due, the file's end says so and is an error.
TEST_F(ReaderSites, ACalledFileThatEndsLeavesTheMenusItOpened) {
    const std::string layerNotReady = kCallerModel + "layer 2\nyes\n";
    const std::vector<EndCase> cases{
        // Owed lines.
        {{&kSiteTitle}, "title\n", 3},
        {{&kSiteGridTitle}, "grid\ntitle\n", 3},
        {{&kSiteTransientWellDischarge}, "well\ntwell\n100 100\n", 3},
        {{&kSiteLineSinkFurtherLines}, "linesink\nhead\n800 -200\n", 3},
        {{&kSiteLineSinkFurtherLines}, "linesink\nhead\n800 -200\n800 200\n", 3},
        {{&kSiteLineSinkFurtherLines}, "linesink\nhead\n800 -200 800 200 32\nfchange 1\n", 3},
        {{&kSiteLineSinkRefusedLines}, "linesink\nhead\n800 x\n", 3},
        {{&kSiteLineSinkRefusedChange}, "linesink\nfchange 3\n", 3},
        {{&kSiteDoubletSecondEnd}, "doublet\nelement\n1000 500\n", 3},
        {{&kSiteDoubletRefusedSecondEnd}, "doublet\nelement\n1000 x\n", 3},
        {{&kSiteAreaSinkFurtherLines}, "arel\ngiven\n100 -500\n", 3},
        {{&kSiteAreaSinkFurtherLines}, "arel\ngiven\n100 -500\n200 -500\n200 -400\n100 -400\n", 3},
        {{&kSiteAreaSinkRefusedLines}, "arel\ngiven\n100 -500\n200 x\n", 3},
        {{&kSiteAquitardRefusedTable}, "atar\npoly SQ\nmres\n350 x\n", 3},
        {{&kSiteStorageSeries}, "qvar\npoly SQ\nstor\n350 350\n", 3},
        {{&kSiteStorageSeries}, "qvar\npoly SQ\nstor\n350 350\n0.1 5\n", 3},
        {{&kSiteStorageRefusedSeries}, "qvar\npoly SQ\nstor\n1000 1000\n", 3},
        {{&kSiteSectionRefusedFileName}, "trace\nsread x\n", 3},
        {{&kSiteStringPoints}, "string\ninput R\ncu\n0 0\n", 3},
        {{&kSiteStringRefusedLines}, "string\ninput 1R\ntip\n0 0\n", 3},
        {{&kSiteFileName}, "save\ns\n", 3},
        {{&kSiteSaveOrReadChoice}, "save\n", 3},
        {{&kSitePlotLevels}, "window -1000 -1000 1000 1000\ngrid 4\nplot\n", 3},
        {{&kSitePlotRefusedLevels}, "window -1000 -1000 1000 1000\nplot\n", 3},
        {{&kSitePlotRefusedLevels}, "window -1000 -1000 1000 1000\ntrace\nplot\n", 3},
        {{&kSiteIterationAccuracy}, "iterate\n", 3},
        {{&kSiteIterationRefusedAccuracy}, "iterate\n", 3, layerNotReady},
        // Among the lines of an element, one or more menus deep.
        {{}, "well\ngive\n1 1 10 0.3\n", 0},
        {{}, "given\npond\n500 500 50 0.001\n", 0},
        {{}, "linesink\nhead\n800 -200 800 200 32\n", 0},
        {{}, "doublet\nelement\n1000 500\n1100 600\n", 0},
        {{}, "droo\ncrack\n-300 -800 -200 -800 1000 1 0.3\n", 0},
        {{}, "arel\ngiven\n100 -500 200 -500 200 -400 100 -400 0.0005\n", 0},
        {{}, "atar\npoly SQ\nrres\n350 350 100\n", 0},
        {{}, "atar\npoly SQ\nmres\n350 350\n100 10\n", 0},
        {{}, "qvar\npoly SQ\ngive\n325 325 0.001\n375 325 0.002\n", 0},
        {{}, "string\nopen\ninput R2\ncu\n0 0\n10 0\n20 0\n", 0},
        {{}, "sd\nstring RIVER\nhead\n", 3},
        {{}, "sd\nstring RIVER\nhead\nboundary\n", 3},
        {{}, "sd\nstring RIVER\nhead\nboundary\n0 800 30 1\n", 0},
        {{}, "ware\npoly SQ\nwell\n350 350 100 0.3\nresi 100\nboun 1\n", 0},
        {{}, "ware\nmanu\nlamb 20\nboun\n-30 0\n30 0\n0 40\n", 0},
        {{}, "aquifer\npolygon SQ\nmhead\n350 350 19.5\n", 0},
        {{}, "polygon\ninput P2\n0 0\n10 0\n10 10\n", 0},
        {{}, "vden\ninpu\n0 0 -10 1005\n", 0},
        {{}, "map\ncurve\n0 0\n10 10\n", 0},
        {{}, "trace\nset\nmaxs 1\n", 0},
        {{}, "trace\ncursor off\n", 0},
        {{}, "check\nwell\n", 0},
        {{}, "reference\n", 0},
        {{}, "supe\n", 0},
        // Ended by SWITCH's BACK or END, in the SWITCH of TRACE or of MAP: as at its last line.
        // The SWITCH the caller's lines are read in is the one its CALL was made from, and
        // NSTE 99 is never read.
        {{}, "trace\nset\nmaxs 10\nreturn\nswitch\nback\nnste 99\n", 0},
        {{}, "trace\nset\nmaxs 10\nreturn\nswitch\nend\nnste 99\n", 0},
        {{}, "map\nswitch\nback\nnste 99\n", 0},
        {{}, "map\nswitch\nend\nnste 99\n", 0},
        // Replaced by `switch FILE` in TRACE: the file that replaces it is read in TRACE, and
        // its end is the end of both.
        {{}, "trace\nswitch replaced.dat\nnste 99\n", 0},
    };

    const std::set<Site> sites = reachableSites({ReaderRole::kOwed});
    std::set<Site> covered;
    for (const EndCase& c : cases) covered.insert(c.sites.begin(), c.sites.end());
    for (Site site : sites) {
        EXPECT_TRUE(covered.contains(site))
            << named(site) << " has no case of a called file ending there";
    }
    for (Site site : covered) {
        EXPECT_TRUE(sites.contains(site)) << named(site) << " is no owed site of the table";
    }

    const std::string due = "WAS DUE+++";
    write("replaced.dat", "set\nmaxs 1\n");
    for (const EndCase& c : cases) {
        write("inner.dat", c.called);
        // Called from the main menu: NSTE is the main menu's.
        const BatchRun main = runFile(c.model + "switch\ncall inner.dat\nreturn\n" + kSentinel);
        EXPECT_EQ(main.exitCode, c.exitCode) << c.called << main.out;
        EXPECT_THAT(main.out, HasSubstr(kSentinelRan)) << c.called << main.out;
        EXPECT_THAT(main.out, Not(HasSubstr("ILLEGAL COMMAND IN MAIN"))) << c.called << main.out;
        EXPECT_THAT(main.out, Not(HasSubstr("TIMESTEPS IS     99"))) << c.called << main.out;
        // Where a line was due and nothing refused the command first, the end says so.
        const bool owedLine = !c.sites.empty() && main.out.find(due) != std::string::npos;
        if (owedLine) EXPECT_THAT(main.out, HasSubstr(kIncomplete)) << c.called;
    }

    // Called from TRACE, the file's lines are TRACE's; TOL and RETURN after the CALL are too, and
    // none of them is refused (SREAD X is, by its own menu).
    struct TraceCase {
        std::string called;
        int exitCode;
        int illegal;  // lines refused as illegal commands
    };
    const std::vector<TraceCase> fromTrace{
        {"grid\ntitle\n", 3, 0}, {"sread x\n", 3, 1},    {"plot\n", 3, 0},
        {"set\nmaxs 1\n", 0, 0}, {"cursor off\n", 0, 0},
    };
    for (const TraceCase& c : fromTrace) {
        write("inner.dat", c.called);
        const BatchRun trace = runFile(kCallerModel +
                                       "window -1000 -1000 1000 1000\ntrace\nswitch\n"
                                       "call inner.dat\nreturn\ntol 5\nreturn\n" +
                                       kSentinel);
        EXPECT_EQ(trace.exitCode, c.exitCode) << c.called << trace.out;
        EXPECT_THAT(trace.out, HasSubstr(kSentinelRan)) << c.called << trace.out;
        EXPECT_EQ(occurrences(trace.out, "ILLEGAL COMMAND IN"), c.illegal) << c.called << trace.out;
    }
}

// A called file that ends by BACK or END, with TRACE and its SWITCH or MAP and its SWITCH open:
// the caller's lines after the CALL are the SWITCH lines of the menu the CALL was made from
// (PREFIX, RETURN), and its lines after them run in the main menu, CHECK's head too: the well's
// h = 40 + Q / (2 pi T) ln(r / 3000). A CALL among those SWITCH lines is made from the main menu
// as well: its NSTE runs there.
TEST_F(ReaderSites, ACalledFileEndedByBackOrEndLeavesTheMenusItOpened) {
    const double expected =
        40.0 + 800.0 / (2.0 * std::numbers::pi * 200.0) * std::log(300.0 / 3000.0);
    const std::string row = "  1  3.00000E+02  0.00000E+00";
    for (const std::string opened : {"trace\nset\nmaxstep 10\nreturn\n", "map\n"}) {
        for (const std::string ending : {"back\n", "end\n"}) {
            const std::string called = opened + "switch\n" + ending + "nste 99\n";
            write("b.dat", called);
            const BatchRun r = runFile(kOneWellModel +
                                       "switch\ncall b.dat\nprefix\nreturn\nnste 7\ncheck\n"
                                       "head 300 0\nreturn\n");
            EXPECT_EQ(r.exitCode, 0) << called << r.out;
            EXPECT_THAT(r.out, HasSubstr(kSentinelRan)) << called << r.out;
            EXPECT_THAT(r.out, Not(HasSubstr("ILLEGAL"))) << called << r.out;
            EXPECT_THAT(r.out, Not(HasSubstr("TIMESTEPS IS     99"))) << called << r.out;
            const std::size_t at = r.out.find(row);
            ASSERT_NE(at, std::string::npos) << called << r.out;
            EXPECT_NEAR(std::stod(r.out.substr(at + row.size(), 13)), expected, 1e-5 * expected);

            write("c.dat", "nste 8\n");
            const BatchRun next = runFile("switch\ncall b.dat\ncall c.dat\nreturn\n" + kSentinel);
            EXPECT_EQ(next.exitCode, 0) << called << next.out;
            EXPECT_THAT(next.out, HasSubstr("CURRENT NUMBER OF TIMESTEPS IS      8\n"))
                << called << next.out;
            EXPECT_THAT(next.out, HasSubstr(kSentinelRan)) << called << next.out;
        }
    }
}

// The model: a transient well whose file ends before its discharge line is dropped, and
// the caller's line sink is a line sink. The head at (100, 0) is the one the same lines give
// without the CALL, where the line sink is all there is besides the model.
TEST_F(ReaderSites, ACalledFileEndingInsideAWellChangesNothingTheCallerEnters) {
    const std::string after =
        "linesink\nhead\n800 -200 800 200 32\nreturn\nsolve\ncheck\n"
        "head 100 0\nreturn\n";
    write("inner.dat", "well\ntwell\n100 100\n");
    const BatchRun called = runFile(kUnsolvedWell + "switch\ncall inner.dat\nreturn\n" + after);
    const BatchRun plain = runFile(kUnsolvedWell + after);
    EXPECT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_EQ(called.exitCode, 3) << called.out;
    EXPECT_THAT(called.out, HasSubstr("+++COMMAND FILE ENDED WHERE THE DISCHARGE LINE OF A "
                                      "TRANSIENT WELL WAS DUE+++"));
    EXPECT_THAT(called.out, Not(HasSubstr("ILLEGAL COMMAND IN WELL")));
    EXPECT_THAT(called.out, Not(HasSubstr("WORDS NOT READ")));
    const std::string row = "  1  1.00000E+02  0.00000E+00";
    const std::size_t at = called.out.find(row);
    const std::size_t plainAt = plain.out.find(row);
    ASSERT_NE(at, std::string::npos) << called.out;
    ASSERT_NE(plainAt, std::string::npos) << plain.out;
    EXPECT_EQ(called.out.substr(at, row.size() + 13), plain.out.substr(plainAt, row.size() + 13));
}

// A menu that refuses to be left keeps the input at a called file's end as it keeps a RETURN:
// AQUIFER with layer 2's base above layer 1's. The caller's correction and RETURN are AQUIFER's
// lines, and the sentinel runs in the main menu after them.
TEST_F(ReaderSites, ACalledFileEndingInAMenuThatRefusesToBeLeftLeavesTheInputThere) {
    write("inner.dat", "aquifer\nthic 20\nbase 0\nlayer 2\nbase 10\n");
    const BatchRun r = runFile("switch\ncall inner.dat\nreturn\nbase -100\nreturn\n" + kSentinel);
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN"));
    EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << r.out;
    EXPECT_THAT(r.out, HasSubstr(kSentinelRan)) << r.out;
}

// FCHANGE runs a line that begins with a letter as a command, and so does a refused FCHANGE: the
// RETURN after it leaves the menu.
TEST_F(ReaderSites, ARefusedChangeOfAHeadLineSinkLeavesACommandToTheMenu) {
    const BatchRun r = runFile(kUnsolvedWell + "linesink\nfchange 3\nreturn\n" + kSentinel);
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << r.out;
    EXPECT_THAT(r.out, HasSubstr(kSentinelRan)) << r.out;
}

// LAYOUT in a file reads no go-ahead: the SOLVE after it solves, and CHECK's head is the solved
// model's, h = 40 + Q / (2 pi T) ln(r / 3000).
TEST_F(ReaderSites, TheLineAfterALayoutRunsAsACommand) {
    const BatchRun r = runFile(kUnsolvedWell + "layout\nsolve\ncheck\nhead 100 0\nreturn\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++")));
    const std::string row = "  1  1.00000E+02  0.00000E+00";
    const std::size_t at = r.out.find(row);
    ASSERT_NE(at, std::string::npos) << r.out;
    const double head = std::stod(r.out.substr(at + row.size(), 13));
    const double expected =
        40.0 + 800.0 / (2.0 * std::numbers::pi * 200.0) * std::log(100.0 / 3000.0);
    EXPECT_NEAR(head, expected, 1e-5 * expected) << r.out;
}

// SWITCH onto a file that exists asks whether to delete it; a next line that is no answer keeps
// the file and the stream where it was, and runs as the next SWITCH command.
TEST_F(ReaderSites, SwitchOntoAFileThatExistsTakesOnlyAnAnswer) {
    write("res.txt", "the results");
    const BatchRun r = runFile("switch\noutput res.txt\nerror errs.txt\nreturn\nnste 7\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_EQ(read("res.txt"), "the results");
    EXPECT_THAT(r.out, HasSubstr("+++FILE res.txt\nALREADY EXISTS AND IS KEPT")) << r.out;
    EXPECT_THAT(r.out, HasSubstr(kSentinelRan)) << "the output stayed where it was";
    EXPECT_TRUE(std::filesystem::exists(dir() / "errs.txt")) << "the ERROR line ran";
    // Answered: YES replaces the file, NO keeps it and its stream.
    BatchRun yes = runFile("switch\noutput res.txt\nyes\nreturn\nnste 7\n");
    EXPECT_EQ(yes.exitCode, 0) << yes.out;
    EXPECT_THAT(read("res.txt"), HasSubstr(kSentinelRan));
    write("res.txt", "the results");
    BatchRun no = runFile("switch\noutput res.txt\nno\nreturn\nnste 7\n");
    EXPECT_EQ(no.exitCode, 0) << no.out;
    EXPECT_EQ(read("res.txt"), "the results");
    EXPECT_THAT(no.out, HasSubstr(kSentinelRan));
}

// PLOT asks before it plots more than 100 levels: the WINDOW line after the levels is no answer,
// so nothing is plotted and the window is the one the line gives. An answer NO asks for the
// levels again, as at the console.
TEST_F(ReaderSites, PlotTakesOnlyAnAnswerToItsQuestion) {
    const std::string messages = "switch\noverwritefiles on\nmessages msgs.txt\nreturn\n";
    const BatchRun r =
        runFile(messages + gridModel() + "plot\n0 0.01\nwindow -500 -500 500 500\nwindow\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("BY THE COMMAND FILE'S NEXT LINE:\nwindow -500 -500 500 500\n"));
    EXPECT_THAT(read("msgs.txt"),
                HasSubstr("WINDOW X1 Y1 X2 Y2 = -5.00000E+02 -5.00000E+02  5.00000E+02  "
                          "5.00000E+02"));
    const BatchRun no = runFile(messages + gridModel() + "plot\n0 0.01\nno\nd\n" + kSentinel);
    EXPECT_EQ(no.exitCode, 0) << no.out;
    EXPECT_THAT(read("msgs.txt"), HasSubstr("PLOTTED START LEVEL")) << "D gave the levels";
    EXPECT_THAT(no.out, HasSubstr(kSentinelRan));
}

// A refused WINDOW or PLOT reply is not asked for again in a file: the next line (GRID, SOLVE)
// runs as the command it is.
TEST_F(ReaderSites, ARefusedWindowOrLevelLineEndsTheCommand) {
    const std::string messages = "switch\noverwritefiles on\nmessages msgs.txt\nreturn\n";
    const BatchRun window = runFile(messages + kOneWellModel +
                                    "window -50 -50 50 50\nwindow 0 0 0 100\ngrid 4\n"
                                    "window\n");
    EXPECT_EQ(window.exitCode, 3) << window.out;
    EXPECT_THAT(window.out, HasSubstr(errorCount(1)));
    EXPECT_THAT(read("msgs.txt"), HasSubstr("WINDOW X1 Y1 X2 Y2 = -5.00000E+01 -5.00000E+01  "
                                            "5.00000E+01  5.00000E+01"))
        << "the window stays; GRID 4 was no window";
    const BatchRun plot = runFile(gridModel() +
                                  "well\ngive\n500 0 100 0.3\nreturn\nplot\nabc\n"
                                  "solve\ncheck\nhead 100 0\nreturn\n");
    EXPECT_EQ(plot.exitCode, 3) << plot.out;
    EXPECT_THAT(plot.out, HasSubstr(errorCount(1)));
    EXPECT_THAT(plot.out, Not(HasSubstr("+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++")))
        << "SOLVE ran: " << plot.out;
}

// A CALL that cannot be followed (a file that calls itself while it is read) goes on with the
// calling file's next line, as a CALL of a file that does not exist does.
TEST_F(ReaderSites, ACallThatCannotBeFollowedGoesOnWithTheNextLine) {
    write("self.dat", "switch\ncall self.dat\nreturn\n" + kSentinel);
    const BatchRun r = run("self.dat", "");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("+++ERROR IN OPENING FILE:self.dat"));
    EXPECT_THAT(r.out, HasSubstr(kSentinelRan));
    EXPECT_THAT(r.out, HasSubstr(errorCount(1)));
}

// The end of a file says input was read incompletely only where it was: where a line was due.
TEST_F(ReaderSites, OnlyAFileCutShortIsSaidToBeReadIncompletely) {
    const std::string end = "+++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++";
    for (const char* complete : {"nste 7\n", "well\n", "switch\n", "layout\n"}) {
        const BatchRun r = runFile(kOneWellModel + complete);
        EXPECT_EQ(r.exitCode, 0) << complete << r.out;
        EXPECT_EQ(occurrences(r.out, end), 1) << complete;
        EXPECT_THAT(r.out, Not(HasSubstr(kIncomplete))) << complete;
    }
    const BatchRun cut = runFile(kOneWellModel + "save\ns\n");
    EXPECT_EQ(cut.exitCode, 3) << cut.out;
    EXPECT_THAT(cut.out, HasSubstr(end + "\n\n  " + kIncomplete +
                                   "\n+++COMMAND FILE ENDED WHERE THE NAME OF THE FILE TO WRITE "
                                   "WAS DUE+++\n"));
    // Nested files: only the one cut short says so.
    write("inner.dat", "save\ns\n");
    const BatchRun nested = runFile("switch\ncall inner.dat\nreturn\n" + kSentinel);
    EXPECT_EQ(occurrences(nested.out, end), 2) << nested.out;
    EXPECT_EQ(occurrences(nested.out, kIncomplete), 1) << nested.out;
    EXPECT_THAT(nested.out, HasSubstr(kSentinelRan));
}

}  // namespace
}  // namespace zyfon::batch::reader_sites
