// Where the engine reads a line: every call of a line reader in engine/, one site each.
//
// Every line the engine reads, it reads in one of five roles (linegate.h says what each does with
// a command file's line), and each role has its readers: a menu's prompt (lureadcommand), a line
// owed (lureaddue, lupassowed and, built on them, matchreadfirstchar, matchlinepoint,
// matchlinereal, passOwedLinesTo), a question's answer (lureadanswer; lfmatchyes,
// lfmatchreadletter, lfmatchreadyes), a go-ahead (lureadline) and a retry after a refused line
// (lureadretry, luasksagain). Each reader takes, as its first argument, the handle of the site
// that calls it, typed by the reader's role: lureaddue accepts only an OwedSite, so a call reads
// in the role its site was written down with, or does not compile. A reader built on another
// hands its caller's site on.
//
// Adding a read:
//   1. write its site below, in the role's group: the file that calls the reader, what is read,
//      for a prompt what its lines are (PromptLines), and, when no command file can reach it, why;
//   2. list the site in kReaderSites;
//   3. pass the site to the reader at the one call it stands for (a second call of the same
//      reader, even in the same function, is a site of its own, or goes through one helper);
//   4. when a command file reaches it, give it its cases in tests/batch/reader_sites_test.cpp,
//      which runs them through the driver and refuses a site without them: a question, go-ahead
//      or retry with a command after it, which runs; an owed line with its command refused before
//      it reads the line (or the reason none can be) and with a called file that ends there.
// scripts/check_readers.py, run by ./test.sh, refuses a site that is not listed, or not used
// exactly once, in the file its entry names; a reader called without a site; a site made anywhere
// but here; and a read past the readers (lulineio's mode 1, or the front end's console line
// outside the line gate).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zyfon {

enum class ReaderRole { kPrompt, kOwed, kQuestion, kGoAhead, kRetry };

// One site: the call of a reader in role in the file, what it reads, and why no command file
// reaches it (empty when one does).
struct ReaderSite {
    ReaderRole role;
    std::string_view file;
    std::string_view reads;
    std::string_view notFromFile;

    constexpr bool fromFile() const { return notFromFile.empty(); }
};

// A site of one role: what the readers of the role take.
template <ReaderRole Role>
struct RoleSite : ReaderSite {
    constexpr RoleSite(std::string_view file, std::string_view reads,
                       std::string_view notFromFile = {})
        : ReaderSite{Role, file, reads, notFromFile} {}
};

// What the lines read at a prompt are. The window's console ends its wait for a typed line when the
// user works elsewhere (a click on the map), and the engine then walks back to its main menu; the
// kind of the prompt says what that does there (linegate.h):
enum class PromptLines {
    kCommands,  // a menu's commands: the menu is left; the next typed line enters it again
    kElements,  // whole elements, each stored as it is read, up to a command: the loop is left
                // as at a command; the next typed line enters it again by the line that began it
    kEntry,     // the lines of one entry (a polygon's nodes, a string's records, a set of
                // points): the entry ends as at the end of the input, with nothing said; what
                // its lines stored as they were read stays, and a polygon, stored only at its
                // end, is dropped; the next typed line goes to the menu
};
struct PromptSite : RoleSite<ReaderRole::kPrompt> {
    constexpr PromptSite(std::string_view file, std::string_view reads, PromptLines lines,
                         std::string_view notFromFile = {})
        : RoleSite(file, reads, notFromFile), lines(lines) {}

    PromptLines lines;
};
struct OwedSite : RoleSite<ReaderRole::kOwed> {
    using RoleSite::RoleSite;
};
struct QuestionSite : RoleSite<ReaderRole::kQuestion> {
    using RoleSite::RoleSite;
};
struct GoAheadSite : RoleSite<ReaderRole::kGoAhead> {
    using RoleSite::RoleSite;
};
struct RetrySite : RoleSite<ReaderRole::kRetry> {
    using RoleSite::RoleSite;
};

inline constexpr std::string_view kEveryModuleBuilt = "every module is in the build";

// A menu's prompt.
inline constexpr PromptSite kSiteMenuCommand{
    "engine/command/menu.cpp",
    "the command line of every menu built on the menu runner (the main menu, the module, check "
    "and settings menus, SWITCH)",
    PromptLines::kCommands};
inline constexpr PromptSite kSiteMissingModuleLine{
    "engine/command/modules.cpp", "a line of a missing module's menu, passed over up to its RETURN",
    PromptLines::kCommands, kEveryModuleBuilt};
inline constexpr PromptSite kSiteMeasuredHeads{
    "engine/model/aquifer_menu.cpp", "MHEAD's point lines, up to a command", PromptLines::kEntry};
inline constexpr PromptSite kSiteDensityPoints{"engine/model/density_menu.cpp",
                                               "VDEN's density point lines, up to a command",
                                               PromptLines::kElements};
inline constexpr PromptSite kSitePolygonNodes{"engine/model/polygon_menu.cpp",
                                              "POLYGON INPUT's node lines, up to a command",
                                              PromptLines::kEntry};
inline constexpr PromptSite kSitePondLines{"engine/elements/given/given_menu.cpp",
                                           "GIVEN POND's pond lines, up to a command",
                                           PromptLines::kElements};
inline constexpr PromptSite kSiteWellLines{"engine/elements/well/well_menu.cpp",
                                           "the well lines of an entry mode, up to a command",
                                           PromptLines::kElements};
inline constexpr PromptSite kSiteLineSinkLines{
    "engine/elements/linesink/linesink_menu.cpp",
    "the line-sink lines of an entry mode, up to a command", PromptLines::kElements};
inline constexpr PromptSite kSiteDoubletLines{"engine/elements/doublet/doublet_menu.cpp",
                                              "ELEMENT's doublet lines, up to a command",
                                              PromptLines::kElements};
inline constexpr PromptSite kSiteDoubleRootLines{
    "engine/elements/doubleroot/doubleroot_menu.cpp",
    "the element lines of a double-root kind, up to a command", PromptLines::kElements};
inline constexpr PromptSite kSiteAreaSinkLines{
    "engine/elements/areasink/areasink_menu.cpp",
    "the area-sink lines of an entry mode, up to a command", PromptLines::kElements};
inline constexpr PromptSite kSiteAquitardLines{
    "engine/elements/aquitard/aquitard_menu.cpp",
    "the aquitard data point lines and table rows, up to a command", PromptLines::kElements};
inline constexpr PromptSite kSiteVarelLines{"engine/elements/varel/varel_menu.cpp",
                                            "the varel point lines of a kind, up to a command",
                                            PromptLines::kEntry};
inline constexpr PromptSite kSiteStringRecords{"engine/elements/curvilinear/string_menu.cpp",
                                               "a string's records (TIP, CU, RETURN)",
                                               PromptLines::kEntry};
inline constexpr PromptSite kSiteCurvilinearLines{
    "engine/elements/curvilinear/curvilinear_menu.cpp",
    "a curvilinear string's ELEMENT lines and boundary conditions, up to BOUNDARY or RETURN",
    PromptLines::kEntry};
inline constexpr PromptSite kSiteSystemWellLines{"engine/elements/wellarea/wellarea_menu.cpp",
                                                 "WELL's system well lines, up to a command",
                                                 PromptLines::kElements};
inline constexpr PromptSite kSiteManualLines{"engine/elements/besselwell/besselwell_menu.cpp",
                                             "MANUAL's well and boundary lines, up to a command",
                                             PromptLines::kEntry};
inline constexpr PromptSite kSiteMapLines{"engine/output/map.cpp",
                                          "MAP's point and curve lines, up to a command",
                                          PromptLines::kElements};
inline constexpr PromptSite kSiteCursorLine{"engine/trace/trace_cursor.cpp",
                                            "the cursor menu's command or point line",
                                            PromptLines::kCommands};

// A line owed.
inline constexpr OwedSite kSiteMissingModuleOwed{
    "engine/command/modules.cpp",
    "the line a missing module's command would be owed (PLOT's levels, ITER's accuracy)",
    kEveryModuleBuilt};
inline constexpr OwedSite kSiteMissingModuleChoice{
    "engine/command/modules.cpp", "a missing IO module's SAVE or READ choice", kEveryModuleBuilt};
inline constexpr OwedSite kSiteMissingModuleFileName{
    "engine/command/modules.cpp", "a missing IO module's file name", kEveryModuleBuilt};
inline constexpr OwedSite kSiteTitle{"engine/commands/mainmenu.cpp", "TITLE's title line"};
inline constexpr OwedSite kSiteGridTitle{"engine/commands/gridmenu.cpp", "GRID TITLE's title line"};
inline constexpr OwedSite kSiteFileName{
    "engine/command/files.cpp",
    "the name at \"<FILENAME><R>{to abort}\" (CRFILE) or \"PLEASE ENTER FILENAME; <R> TO ABORT\" "
    "(OPFILU), also after NO to the delete question"};
inline constexpr OwedSite kSiteSaveOrReadChoice{"engine/files/io.cpp", "SAVE's or READ's choice"};
inline constexpr OwedSite kSiteTransientWellDischarge{"engine/elements/well/well_menu.cpp",
                                                      "a transient well's discharge line"};
inline constexpr OwedSite kSiteLineSinkFurtherLines{
    "engine/elements/linesink/linesink_menu.cpp",
    "the further lines of a line sink in the several-line form; FCHANGE's line"};
inline constexpr OwedSite kSiteLineSinkRefusedLines{
    "engine/elements/linesink/linesink_menu.cpp",
    "the further lines of a line sink in the several-line form refused before it read them (the "
    "limit, a bad line)"};
inline constexpr OwedSite kSiteLineSinkRefusedChange{
    "engine/elements/linesink/linesink_menu.cpp",
    "FCHANGE's line when FCHANGE is refused (a number out of range or none), unless it is a "
    "command"};
inline constexpr OwedSite kSiteDoubletSecondEnd{"engine/elements/doublet/doublet_menu.cpp",
                                                "a doublet's second end"};
inline constexpr OwedSite kSiteDoubletRefusedSecondEnd{
    "engine/elements/doublet/doublet_menu.cpp",
    "a doublet's second end when it is refused at its first (the limit, a bad first end)"};
inline constexpr OwedSite kSiteAreaSinkFurtherLines{
    "engine/elements/areasink/areasink_menu.cpp",
    "an area sink's further corners and its values in the several-line form"};
inline constexpr OwedSite kSiteAreaSinkRefusedLines{
    "engine/elements/areasink/areasink_menu.cpp",
    "an area sink's further corners and values in the several-line form when it is refused "
    "before it read them (the limit, a bad corner)"};
inline constexpr OwedSite kSiteAquitardRefusedTable{
    "engine/elements/aquitard/aquitard_menu.cpp",
    "the table rows up to their RETURN of a multi-resistance or multi-head data point refused at "
    "its point line (the limit, a bad value)"};
inline constexpr OwedSite kSiteStorageSeries{"engine/elements/varel/varel_menu.cpp",
                                             "a storage element's line per time step"};
inline constexpr OwedSite kSiteStorageRefusedSeries{
    "engine/elements/varel/varel_menu.cpp",
    "a storage element's lines of time steps when it is refused before it read them all"};
inline constexpr OwedSite kSiteStringPoints{"engine/elements/curvilinear/string_menu.cpp",
                                            "the points a string's record is owed"};
inline constexpr OwedSite kSiteStringRefusedLines{
    "engine/elements/curvilinear/string_menu.cpp",
    "a string's lines up to its RETURN when INPUT is refused (no key, a key that begins with a "
    "number, a key in use) or the string is dropped at a bad record or point"};
inline constexpr OwedSite kSitePlotLevels{"engine/output/contour.cpp", "PLOT's levels"};
inline constexpr OwedSite kSitePlotRefusedLevels{
    "engine/output/contour.cpp",
    "PLOT's levels (TRACE's PLOT too) when there is no grid, no window or no finite value"};
inline constexpr OwedSite kSiteIterationAccuracy{"engine/solver/iterate.cpp",
                                                 "ITER's accuracy line"};
inline constexpr OwedSite kSiteIterationRefusedAccuracy{
    "engine/solver/iterate.cpp",
    "the accuracy line of ITER, REIT, ZSOL or TSOL refused for a layer not ready, and of TSOL "
    "without time steps"};
inline constexpr OwedSite kSiteSectionRefusedFileName{
    "engine/trace/trace_module.cpp", "SREAD's file name when its VFAC is refused (no number)"};

// A question's answer.
inline constexpr QuestionSite kSiteMainReset{"engine/commands/mainmenu.cpp",
                                             "RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteNewLayer{
    "engine/model/mainstate.cpp", "the main menu's LAYER N for a new layer: ARE YOU SURE?"};
inline constexpr QuestionSite kSiteAquiferReset{"engine/model/aquifer_menu.cpp",
                                                "AQUIFER RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteDensityReset{"engine/model/density_menu.cpp",
                                                "VDEN RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSitePolygonReset{"engine/model/polygon_menu.cpp",
                                                "POLYGON RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteGivenReset{"engine/elements/given/given_menu.cpp",
                                              "GIVEN RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteWellReset{"engine/elements/well/well_menu.cpp",
                                             "WELL RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteLineSinkReset{"engine/elements/linesink/linesink_menu.cpp",
                                                 "LINESINK RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteDoubletReset{"engine/elements/doublet/doublet_menu.cpp",
                                                "DOUBLET RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteDoubleRootReset{"engine/elements/doubleroot/doubleroot_menu.cpp",
                                                   "DROOT RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteAreaSinkReset{"engine/elements/areasink/areasink_menu.cpp",
                                                 "AREL RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteAquitardReset{"engine/elements/aquitard/aquitard_menu.cpp",
                                                 "ATAR RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteVarelReset{"engine/elements/varel/varel_menu.cpp",
                                              "QVAR RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteStringReset{"engine/elements/curvilinear/string_menu.cpp",
                                               "STRING RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteCurvilinearReset{
    "engine/elements/curvilinear/curvilinear_menu.cpp", "SD RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteWellAreaReset{"engine/elements/wellarea/wellarea_menu.cpp",
                                                 "WARE RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteManualReset{"engine/elements/besselwell/besselwell_menu.cpp",
                                               "WARE MANUAL RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteTraceReset{"engine/trace/trace_module.cpp",
                                              "TRACE RESET's ARE YOU SURE?"};
inline constexpr QuestionSite kSiteReplaceFile{
    "engine/command/files.cpp",
    "the answer to \"ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO\" (CRFILE)"};
inline constexpr QuestionSite kSiteSwitchDeleteFile{
    "engine/command/redirect.cpp",
    "the answer to SWITCH's \"FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO\""};
inline constexpr QuestionSite kSitePlotManyLevels{
    "engine/output/contour.cpp",
    "the answer to \"IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER\" (more than 100 "
    "levels)"};

// A go-ahead or a pause.
inline constexpr GoAheadSite kSiteMissingLayoutGoAhead{
    "engine/command/modules.cpp", "a missing LAYOUT's go-ahead", kEveryModuleBuilt};
inline constexpr GoAheadSite kSiteLayoutGoAhead{"engine/commands/output_commands.cpp",
                                                "LAYOUT's go-ahead after the drawing"};
inline constexpr GoAheadSite kSiteCheckLayoutGoAhead{
    "engine/check/check_actions.cpp", "the go-ahead after a family check menu's LAYOUT drawing"};
inline constexpr GoAheadSite kSiteStringCheckLayoutGoAhead{
    "engine/elements/curvilinear/string_check.cpp",
    "STRING-CHECK LAYOUT's go-ahead after the drawing"};
inline constexpr GoAheadSite kSitePenChange{
    "engine/draw/pens.cpp",
    "the go-ahead after \"CHANGE PEN (COLOR TYPE= ...), THEN PRESS ENTER\" (PSET MANCOLOR ON)"};
inline constexpr GoAheadSite kSiteSectionDisplay{
    "engine/trace/trace_module.cpp", "the go-ahead after SREAD's section-streamline display"};
inline constexpr GoAheadSite kSiteSectionPage{
    "engine/trace/trace_files.cpp",
    "the pause before the section page of SREAD's display (plot setting PAGE)"};

// A retry after a refused line.
inline constexpr RetrySite kSiteMissingModuleChoiceAgain{
    "engine/command/modules.cpp", "a missing IO module's choice after an empty line",
    kEveryModuleBuilt};
inline constexpr RetrySite kSiteFileNameAskedAgain{
    "engine/command/files.cpp",
    "whether a name prompt asks again after a refused name (\"+++ ILLEGAL OR MISSING PARAMETERS "
    "IN CRFILE +++\", \"IN OPFILU\", or a file to read that does not exist)"};
inline constexpr RetrySite kSiteFileNameAgain{
    "engine/command/files.cpp", "the name asked for again after a refused one",
    "a command file's refused name has ended the prompt before (kSiteFileNameAskedAgain)"};
inline constexpr RetrySite kSiteMissingFileAskedAgain{
    "engine/command/files.cpp",
    "whether \"FILE ... DOES NOT EXIST; PLEASE ENTER NEW NAME\" asks again"};
inline constexpr RetrySite kSiteSaveOrReadChoiceAgain{
    "engine/files/io.cpp",
    "SAVE's or READ's choice after an empty line (\"+++ILLEGAL OR MISSING PARAMETERS+++\")"};
inline constexpr RetrySite kSiteSaveOrReadAskedAgain{
    "engine/files/io.cpp",
    "whether the choice is asked again after a refused one or a failed transfer"};
inline constexpr RetrySite kSiteWindowAgain{
    "engine/draw/window.cpp",
    "the window after \"+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++\" or \"ZERO HEIGHT\""};
inline constexpr RetrySite kSitePlotLevelsAgain{
    "engine/output/contour.cpp",
    "PLOT's levels after a refused reply (\"+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++\")"};
inline constexpr RetrySite kSitePlotAskedAgain{"engine/output/contour.cpp",
                                               "whether PLOT asks again after an empty reply"};
inline constexpr RetrySite kSiteTraceSettingsStay{
    "engine/trace/trace_settings_menu.cpp",
    "whether SET FACTORS stays after a RETURN refused with \"+++THE CONDITION MAXSTEP>MINSTEP IS "
    "NOT MET\""};

// Every site, each once.
inline constexpr auto kReaderSites = std::to_array<const ReaderSite*>({
    &kSiteMenuCommand,
    &kSiteMissingModuleLine,
    &kSiteMeasuredHeads,
    &kSiteDensityPoints,
    &kSitePolygonNodes,
    &kSitePondLines,
    &kSiteWellLines,
    &kSiteLineSinkLines,
    &kSiteDoubletLines,
    &kSiteDoubleRootLines,
    &kSiteAreaSinkLines,
    &kSiteAquitardLines,
    &kSiteVarelLines,
    &kSiteStringRecords,
    &kSiteCurvilinearLines,
    &kSiteSystemWellLines,
    &kSiteManualLines,
    &kSiteMapLines,
    &kSiteCursorLine,
    &kSiteMissingModuleOwed,
    &kSiteMissingModuleChoice,
    &kSiteMissingModuleFileName,
    &kSiteTitle,
    &kSiteGridTitle,
    &kSiteFileName,
    &kSiteSaveOrReadChoice,
    &kSiteTransientWellDischarge,
    &kSiteLineSinkFurtherLines,
    &kSiteLineSinkRefusedLines,
    &kSiteLineSinkRefusedChange,
    &kSiteDoubletSecondEnd,
    &kSiteDoubletRefusedSecondEnd,
    &kSiteAreaSinkFurtherLines,
    &kSiteAreaSinkRefusedLines,
    &kSiteAquitardRefusedTable,
    &kSiteStorageSeries,
    &kSiteStorageRefusedSeries,
    &kSiteStringPoints,
    &kSiteStringRefusedLines,
    &kSitePlotLevels,
    &kSitePlotRefusedLevels,
    &kSiteIterationAccuracy,
    &kSiteIterationRefusedAccuracy,
    &kSiteSectionRefusedFileName,
    &kSiteMainReset,
    &kSiteNewLayer,
    &kSiteAquiferReset,
    &kSiteDensityReset,
    &kSitePolygonReset,
    &kSiteGivenReset,
    &kSiteWellReset,
    &kSiteLineSinkReset,
    &kSiteDoubletReset,
    &kSiteDoubleRootReset,
    &kSiteAreaSinkReset,
    &kSiteAquitardReset,
    &kSiteVarelReset,
    &kSiteStringReset,
    &kSiteCurvilinearReset,
    &kSiteWellAreaReset,
    &kSiteManualReset,
    &kSiteTraceReset,
    &kSiteReplaceFile,
    &kSiteSwitchDeleteFile,
    &kSitePlotManyLevels,
    &kSiteMissingLayoutGoAhead,
    &kSiteLayoutGoAhead,
    &kSiteCheckLayoutGoAhead,
    &kSiteStringCheckLayoutGoAhead,
    &kSitePenChange,
    &kSiteSectionDisplay,
    &kSiteSectionPage,
    &kSiteMissingModuleChoiceAgain,
    &kSiteFileNameAskedAgain,
    &kSiteFileNameAgain,
    &kSiteMissingFileAskedAgain,
    &kSiteSaveOrReadChoiceAgain,
    &kSiteSaveOrReadAskedAgain,
    &kSiteWindowAgain,
    &kSitePlotLevelsAgain,
    &kSitePlotAskedAgain,
    &kSiteTraceSettingsStay,
});

// No site is listed twice, and no two sites of a file read the same: each is told apart by what
// it reads. (Compared by their texts, not their addresses: the addresses of two objects are not
// compared in a constant expression when the build checks addresses.)
consteval bool eachSiteOnce() {
    for (std::size_t i = 0; i < kReaderSites.size(); ++i) {
        for (std::size_t j = i + 1; j < kReaderSites.size(); ++j) {
            if (kReaderSites[i]->file == kReaderSites[j]->file &&
                kReaderSites[i]->reads == kReaderSites[j]->reads) {
                return false;
            }
        }
    }
    return true;
}
static_assert(eachSiteOnce(), "a reader site is listed twice in kReaderSites");

}  // namespace zyfon
