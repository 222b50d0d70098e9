// The "+++" warnings of the ERROR stream that refuse no input line: the reports of a solve that
// failed or did not converge, and advice on input taken as it was. They are written there so that
// they show while a command file is read, where the MESSAGES stream is silent.
//
// This table is the one place that knows them: each warning says whether it reports a solve that
// failed or did not converge (a result the modeller must not take for a solution) or is advice.
// The front end's count of a loaded file's errors takes every call of the ERROR stream alike; a
// front end that must tell these apart asks for the warning a line it was shown begins
// (luwarningof). The engine's own count of the errors it reported (lferrorwrite, luerrorcount)
// leaves out the advice and the questions asked on the ERROR stream.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zyfon {

enum class Warning {
    kNotConverged,        // the solution limit came before the accuracy asked for
    kAccuracyOutOfReach,  // no family bettered its error for 50 solutions (no limit given)
    kStrengthNotFinite,   // a solve stopped: a strength is not a finite number
    kPoleControlPoints,   // DOUBLE-ROOT POLE: fewer control points than the poles need
    kCommandUnsupported,  // a plot command this program no longer carries out
    kTitleTruncated,      // TITLE, GRID TITLE: the title was cut to 16 characters
    kZonesCross,          // SOLVE: the sides of two aquifer polygons of a layer cross
    kSinglePrecision,     // SOLVE: single precision keeps an element's position too coarsely
    kWallsJoined,         // SOLVE: two walls meet, cross or end on one another
    kWallPassesWater,     // SOLVE: a closed wall left out of its check passes water
    kWallAcrossZoneSide,  // SOLVE: a wall crosses a side of an aquifer polygon between its nodes
    kWellNearSide,        // WARE EXACT: a well nearer to a side than APPROXIMATE mode takes
    kWellNoStorage,       // READ S: a transient well without a storage coefficient acts nowhere
};

struct WarningText {
    Warning warning;
    std::string_view start;   // the text every line 1 of the warning begins with
    bool reportsFailedSolve;  // a solve failed or did not converge
};

inline constexpr std::array kWarnings{
    WarningText{Warning::kNotConverged,
                "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++", true},
    WarningText{Warning::kAccuracyOutOfReach,
                "+++DESIRED ACCURACY CANNOT BE REACHED: NO IMPROVEMENT IN", true},
    WarningText{Warning::kStrengthNotFinite, "+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE",
                true},
    WarningText{Warning::kPoleControlPoints, "+++THE NUMBER OF CONTROL POINTS MUST BE >=", false},
    WarningText{Warning::kCommandUnsupported, "+++THIS COMMAND IS NO LONGER SUPPORTED+++", false},
    WarningText{Warning::kTitleTruncated,
                "++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++", false},
    WarningText{Warning::kZonesCross, "+++WARNING: THE SIDES OF TWO AQUIFER POLYGONS OF LAYER",
                false},
    WarningText{Warning::kSinglePrecision,
                "+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE PRECISION", false},
    WarningText{Warning::kWallsJoined,
                "+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY DO:", false},
    WarningText{Warning::kWallPassesWater,
                "+++WARNING: WATER PASSES THE CLOSED IMPERMEABLE WALL OF", false},
    WarningText{
        Warning::kWallAcrossZoneSide,
        "+++WARNING: A WALL CROSSES A SIDE OF AN AQUIFER POLYGON BETWEEN ITS NODES:", false},
    WarningText{Warning::kWellNearSide, "+++WARNING: A WELL OF A WELL AREA LIES NEAR A SIDE",
                false},
    WarningText{Warning::kWellNoStorage,
                "+++WARNING: A TRANSIENT WELL READ HAS NO STORAGE COEFFICIENT", false},
};

constexpr const WarningText& warningtext(Warning warning) {
    for (const WarningText& w : kWarnings) {
        if (w.warning == warning) return w;
    }
    return kWarnings[0];
}

// Whether the warning reports a solve that failed or did not converge.
constexpr bool lfwarningsolvefailed(Warning warning) {
    return warningtext(warning).reportsFailedSolve;
}

// Writes the warning on the ERROR stream: its lines, the first of which begins with its text
// (a warning without numbers in it may give none: its text alone is written).
void luwarning(Warning warning, std::initializer_list<std::string_view> lines = {});
void luwarning(Warning warning, std::span<const std::string> lines);

// The warning a line shown on the ERROR stream begins; nullopt for any other line.
std::optional<Warning> luwarningof(std::string_view line);

// A question's line asks for the answer with these words ("... DELETE? PLEASE ANSWER YES OR PRESS
// ENTER FOR NO", "ARE YOU SURE? PLEASE ANSWER YES OR NO"), on whatever stream it is written.
inline constexpr std::string_view kQuestionAsks = "PLEASE ANSWER";

// Writes a prompt on the ERROR stream (GRID TITLE asks for its title there): the lines ask for
// the next line of input and report no error.
void luask(std::initializer_list<std::string_view> lines);

// Whether a write of these lines on the ERROR stream, now, reports an error: not while a warning
// that is advice or a prompt (luask) is being written, nor when a line asks a question; every
// other write does.
bool lferrorwrite(std::span<const std::string_view> lines);

}  // namespace zyfon
