// The reads a console can withdraw (engine/command/linegate.h): every read of the engine's
// inventory (engine/command/reader_sites.h) that is owed a typed line rather than reading a menu's
// command or the next of a loop's whole elements, each reached by typed lines from the main menu
// of one model. The driver's tests end the typed input there, the window's click on the map: the
// engine then drops what the line was owed to, writes nothing and counts no error, and its model
// is the model before the lines. The loops of whole elements are entered again by the line typed
// next, which is stored as it would have been without the withdrawal.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/command/reader_sites.h"

namespace zyfon::withdrawn {

// The model the lines are typed in: a solved layer with a well, the square P1 about the origin
// (the varels' polygon too), the string ABC, the Bessel wells' lambda, the density module's
// solution (its RETURN solves), two time steps and a grid.
// clang-format off
inline const std::vector<std::string> kModel = {
    "aquifer", "perm 10", "thic 20", "base 0", "poro 0.3", "return",
    "reference", "-900 -600 30", "return",
    "well", "give", "-400 300 800 0.3 [W1]", "return",
    "polygon", "input P1", "-200 -200", "200 -200", "200 200", "-200 200", "return",
    "string", "open", "input ABC", "cu", "-400 -600", "0 -450", "400 -600", "return", "return",
    "aquifer", "poly P1", "return",
    "qvar", "poly P1", "return",
    "ware", "manu", "lamb 20", "return", "return",
    "vden", "return",
    "nste 2", "solve", "window -1000 -750 1000 750", "grid 10"};
// clang-format on

// The model's listing, and its solution file saved under the name.
inline std::vector<std::string> listingAndSave(const std::string& file) {
    return {"check", "summary", "return", "save", "s", file};
}

struct Case {
    const char* name;
    std::vector<const ReaderSite*> sites;  // the sites it withdraws the read of, or reaches
    std::vector<std::string> lines;        // typed from the main menu up to the read
    std::vector<std::string> back;         // typed after it, back to the main menu
    int typedErrors = 0;                   // the errors the typed lines report before the read
};

inline const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // Lines owed.
        {"title", {&kSiteTitle}, {"title"}, {}},
        {"grid title", {&kSiteGridTitle}, {"grid", "title"}, {"return"}},
        {"save's choice", {&kSiteSaveOrReadChoice}, {"save"}, {}},
        {"save's file name", {&kSiteFileName}, {"save", "s"}, {}},
        {"transient well's discharge",
         {&kSiteTransientWellDischarge},
         {"well", "twell", "300 300 [T1]"},
         {"return"}},
        {"line sink's second end",
         {&kSiteLineSinkFurtherLines},
         {"linesink", "head", "800 -200"},
         {"return"}},
        {"doublet's second end",
         {&kSiteDoubletSecondEnd},
         {"doublet", "element", "0 0"},
         {"return"}},
        {"area sink's corner", {&kSiteAreaSinkFurtherLines}, {"arel", "given", "0 0"}, {"return"}},
        {"storage element's step", {&kSiteStorageSeries}, {"qvar", "stor", "0 0"}, {"return"}},
        {"string's point", {&kSiteStringPoints}, {"string", "input S2", "tip"}, {"return"}},
        {"plot's levels", {&kSitePlotLevels}, {"plot"}, {}},
        // ITER starts the solution before it reads its accuracy (and so it does for a refused one):
        // the lines after it solve and grid again.
        {"iteration's accuracy", {&kSiteIterationAccuracy}, {"iterate"}, {"solve", "grid 10"}},
        // The lines of one entry.
        {"polygon's nodes",
         {&kSitePolygonNodes},
         {"polygon", "input TRI", "600 600", "700 600", "700 700"},
         {"return"}},
        {"polygon's second node",
         {&kSitePolygonNodes},
         {"polygon", "input TR2", "600 600"},
         {"return"}},
        {"string's first record", {&kSiteStringRecords}, {"string", "input S3"}, {"return"}},
        {"varel's first point", {&kSiteVarelLines}, {"qvar", "give"}, {"return"}},
        {"measured heads", {&kSiteMeasuredHeads}, {"aquifer", "mhead"}, {"return"}},
        {"curvilinear elements",
         {&kSiteCurvilinearLines},
         {"sd", "string ABC", "head"},
         {"return"}},
        {"bessel well boundary",
         {&kSiteManualLines},
         {"ware", "manu", "boun", "-30 0"},
         {"return", "return"}},
        // Questions.
        {"main reset", {&kSiteMainReset}, {"reset"}, {}},
        {"new layer", {&kSiteNewLayer}, {"layer 2"}, {}},
        {"aquifer reset", {&kSiteAquiferReset}, {"aquifer", "reset"}, {"return"}},
        {"density reset", {&kSiteDensityReset}, {"vden", "reset"}, {"return"}},
        {"polygon reset", {&kSitePolygonReset}, {"polygon", "reset"}, {"return"}},
        {"given reset", {&kSiteGivenReset}, {"given", "reset"}, {"return"}},
        {"well reset", {&kSiteWellReset}, {"well", "reset"}, {"return"}},
        {"line sink reset", {&kSiteLineSinkReset}, {"linesink", "reset"}, {"return"}},
        {"doublet reset", {&kSiteDoubletReset}, {"doublet", "reset"}, {"return"}},
        {"double-root reset", {&kSiteDoubleRootReset}, {"droot", "reset"}, {"return"}},
        {"area sink reset", {&kSiteAreaSinkReset}, {"arel", "reset"}, {"return"}},
        {"aquitard reset", {&kSiteAquitardReset}, {"atar", "reset"}, {"return"}},
        {"varel reset", {&kSiteVarelReset}, {"qvar", "reset"}, {"return"}},
        {"string reset", {&kSiteStringReset}, {"string", "reset"}, {"return"}},
        {"curvilinear reset", {&kSiteCurvilinearReset}, {"sd", "reset"}, {"return"}},
        {"well area reset", {&kSiteWellAreaReset}, {"ware", "reset"}, {"return"}},
        {"bessel well reset", {&kSiteManualReset}, {"ware", "manu", "reset"}, {"return", "return"}},
        {"file replaced", {&kSiteReplaceFile}, {"save", "s", "old.sol"}, {}},
        {"switch's file replaced",
         {&kSiteSwitchDeleteFile},
         {"switch", "output old.txt"},
         {"return"}},
        {"many levels plotted", {&kSitePlotManyLevels}, {"plot", "0 0.0001"}, {}},
        // Go-aheads: nothing is owed to them.
        {"layout", {&kSiteLayoutGoAhead}, {"layout"}, {}},
        {"check layout",
         {&kSiteCheckLayoutGoAhead},
         {"check", "well", "layout"},
         {"return", "return"}},
        {"string check layout",
         {&kSiteStringCheckLayoutGoAhead},
         {"check", "string", "layout"},
         {"return", "return"}},
        // Retries after a refused line.
        {"file name again",
         {&kSiteFileNameAskedAgain, &kSiteFileNameAgain},
         {"save", "s", ""},
         {},
         1},
        {"missing file", {&kSiteMissingFileAskedAgain}, {"read", "s", "missing.sol"}, {}, 1},
        {"save's choice again",
         {&kSiteSaveOrReadChoiceAgain, &kSiteSaveOrReadAskedAgain},
         {"save", "x"},
         {},
         1},
        {"window of no extent", {&kSiteWindowAgain}, {"window 0 0 0 0"}, {}, 2},
        {"plot's levels again",
         {&kSitePlotLevelsAgain, &kSitePlotAskedAgain},
         {"plot", "x"},
         {},
         1},
    };
    return table;
}

// The sites no case reaches, each for its reason.
inline bool unreachable(const ReaderSite* site) {
    static const std::set<const ReaderSite*> sites = {
        // A missing module's: every module is in the build.
        &kSiteMissingModuleOwed, &kSiteMissingModuleChoice, &kSiteMissingModuleFileName,
        &kSiteMissingLayoutGoAhead, &kSiteMissingModuleChoiceAgain,
        // Lines passed over only in a command file (lupassowed): at the console nothing is read.
        &kSiteLineSinkRefusedLines, &kSiteLineSinkRefusedChange, &kSiteDoubletRefusedSecondEnd,
        &kSiteAreaSinkRefusedLines, &kSiteAquitardRefusedTable, &kSiteStorageRefusedSeries,
        &kSiteStringRefusedLines, &kSitePlotRefusedLevels, &kSiteIterationRefusedAccuracy,
        &kSiteSectionRefusedFileName,
        // TRACE's: its section input and its settings are the Results tools' in the window.
        &kSiteTraceReset, &kSiteSectionDisplay, &kSiteSectionPage, &kSiteTraceSettingsStay,
        // The pen change asks between the pens of a drawing only with PSET's MANCOLOR on, which
        // the saved model keeps.
        &kSitePenChange};
    return sites.contains(site);
}

// The reads a case is owed for: every site but a menu's command and a loop of whole elements.
inline bool owed(const ReaderSite* site) {
    if (site->role != ReaderRole::kPrompt) return true;
    return static_cast<const PromptSite*>(site)->lines == PromptLines::kEntry;
}

// A loop of whole elements: the lines that enter it from the main menu, the lines of one element
// of it, and the lines back to the main menu.
struct Loop {
    const char* name;
    const PromptSite* site;
    std::vector<std::string> lines;
    std::vector<std::string> element;
    std::vector<std::string> back;
};

inline const std::vector<Loop>& loops() {
    static const std::vector<Loop> table = {
        {"well given", &kSiteWellLines, {"well", "give"}, {"100 0 800 0.3"}, {"return"}},
        {"well head", &kSiteWellLines, {"well", "head"}, {"100 -100 12 0.3 [H1]"}, {"return"}},
        {"pond", &kSitePondLines, {"given", "pond"}, {"500 500 100 0.001"}, {"return"}},
        {"line sink",
         &kSiteLineSinkLines,
         {"linesink", "given"},
         {"-500 300 -300 300 5"},
         {"return"}},
        {"doublet",
         &kSiteDoubletLines,
         {"doublet", "element"},
         {"600 -200", "600 200"},
         {"return"}},
        {"double root",
         &kSiteDoubleRootLines,
         {"droot", "drain"},
         {"-700 -200 -700 200"},
         {"return"}},
        {"area sink",
         &kSiteAreaSinkLines,
         {"arel", "given"},
         {"600 200 900 200 900 500 600 500 0.0005"},
         {"return"}},
        {"aquitard",
         &kSiteAquitardLines,
         {"atar", "poly P1", "rres"},
         {"50 50 100 [R1]"},
         {"return"}},
        {"well area well",
         &kSiteSystemWellLines,
         {"ware", "poly P1", "well"},
         {"0 0 100 0.3", "resi 100", "boun 1", "return"},
         {"return"}},
        {"density", &kSiteDensityPoints, {"vden", "input"}, {"100 -200 -10 1025"}, {"return"}},
        {"map", &kSiteMapLines, {"map", "point"}, {"-600 500"}, {"return"}},
    };
    return table;
}

}  // namespace zyfon::withdrawn
