/*
 * Runs the interactive tracing prompt, where a typed word with a clicked or typed point reports
 * model values or starts pathlines. trcursorprompt loops: it refreshes pens and header, reads a
 * line with readWithCursor or readWithoutCursor, checks that the active layer can give the value,
 * and hands the command number to runCursorCommand, whose result ends the loop or lets it go on.
 * trSession carries the cursor point, layer, word positions and section state between passes, and
 * the Match flags carry what went wrong to the next prompt. The section command leads into
 * sectionContinuation, where trsectionresume also enters.
 */
#include "engine/trace/trace_cursor.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/trace/trace_files.h"
#include "engine/trace/trace_format.h"
#include "engine/trace/trace_integrator.h"
#include "engine/trace/trace_module.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_section_view.h"
#include "engine/trace/trace_store.h"

namespace zyfon {

namespace {

// A command's number is its place in these lists, so they must keep the order of CursorCommand.
// Part 1 holds 18 words, which is where the offset comes from: MARK is word 1 of part 2 and
// becomes 1 + 18 = 19, the value of kMark.
constexpr std::string_view kPart1 =
    "BASE SURF COOR TRAC CONT MENU SECT TOL COMM POTE LAYE WGEN PERM THIC PORO HEAD DISC LEAK $";
constexpr std::string_view kPart2 =
    "MARK LKUP NDIS ENDD ERLE ERHE MHEA RRES LRES CURS HELP MRES MFHE CLEA RETU $";
constexpr std::int32_t kPart2Offset = 18;

// A new command needs its word at the same place in kPart1 or kPart2; adding one to part 1 also
// moves kPart2Offset. It then needs a case in needsPoint unless it works at a point, and one in
// valueInLayer if it reads model data.
enum CursorCommand : std::int32_t {
    kBase = 1,
    kSurf,
    kCoor,
    kTrac,
    kCont,
    kMenu,
    kSect,
    kTol,
    kComm,
    kPote,
    kLaye,
    kWgen,
    kPerm,
    kThic,
    kPoro,
    kHead,
    kDisc,
    kLeak,
    kMark,
    kLkup,
    kNdis,
    kEndd,
    kErle,
    kErhe,
    kMhea,
    kRres,
    kLres,
    kCurs,
    kCursorHelp,
    kMres,
    kMfhe,
    kClea,
    kRetu
};

const MenuMessages& messages() {
    static const MenuMessages m = MenuMessages::spaced("TRACE");
    return m;
}

// Used before a second attempt at the same line and where an absent word is allowed, so that an
// earlier match does not count as a failure.
void clearCursorFlags() {
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    Match.LEMPTY = kFalse;
}

// Anything not listed is taken to need a point. With the cursor on, such a command is refused
// without a clicked point; valueInLayer uses the same split.
bool needsPoint(std::int32_t command) {
    switch (command) {
        case kCont:
        case kMenu:
        case kTol:
        case kComm:
        case kLaye:
        case kMark:
        case kLkup:
        case kCurs:
        case kCursorHelp:
        case kClea:
        case kRetu:
            return false;
        default:
            return true;
    }
}

// What a command evaluates at the cursor point in the active layer: the model's data there (the
// aquifer's properties, the aquitards' resistances and heads, the measured heads) or a result of
// the solution; nothing for COOR, which shows the point, and SECT, which draws across the layers.
std::optional<LayerValue> valueInLayer(std::int32_t command) {
    if (!needsPoint(command) || command == kCoor || command == kSect) return std::nullopt;
    switch (command) {
        case kBase:
        case kPerm:
        case kThic:
        case kPoro:
        case kMhea:
        case kRres:
        case kLres:
        case kMres:
        case kMfhe:
            return LayerValue::kData;
        default:
            return LayerValue::kResult;
    }
}

void cursorHeader() {
    const std::string layer = format::integer(trSession.tracelayer, 4);
    const bool on = isTrue(QvTr.cursoron);
    if (isTrue(Grid.LTRACE)) {
        luwrite(kMessages,
                {on ? "\\\\\\  Module=TRACE (SECTION)     Level=1    Routine=INPUT             ///"
                    : "\\\\\\  Module=TRACE (SECTION - CURSOR OFF)   Level=1   Routine=INPUT   ///",
                 "<COOR><TRACE><MENU><COMMAND><RETURN>{TO BACKSPACE, PRESS < }"});
        return;
    }
    luwrite(kMessages, {on ? "\\\\\\  Module=TRACE; Layer=" + layer +
                                 "   Level=1    Routine=CURSOR INPUT      ///"
                           : "\\\\\\  Module=TRACE (CURSOR OFF);   Layer=" + layer +
                                 "    Routine=INPUT        ///",
                        "<LAYER>(NR)<HEAD><POTENTIAL><DISCHARGE><LEAK><ERLEAK><LKUP>(<ON>/<OFF>)",
                        "<PERM><THICKNESS><MHEAD><MFHEAD><ERHEAD><RRES><LRES><MRES><BASE><SURF>",
                        "<TRACE>[ELEV]<SECTION><WGENERATE>(# LINES)[ELEV]<CURSOR>(<ON>/<OFF>)",
                        "<COOR><NDIS>[ACC,MAX NR POINTS]<ENDDIS>[ACC, MAX NR POINTS]<CLEAR>",
                        "<MARKER>(<ON>/<OFF>)<TOL>[TOL]<MENU><COMMAND><RETURN><HELP>",
                        "{TO BACKSPACE, PRESS < }"});
}

// A typed or clicked point; in the section view its y is an elevation times VFAC.
ComplexF viewPoint(ComplexF p) {
    // With VFAC = 10 a y of 250 becomes the elevation 25, which traceCommand later reads from the
    // imaginary part.
    return isTrue(Grid.LTRACE) ? ComplexF(p.real(), p.imag() / Grid.VFAC) : p;
}

// Reads one line; false when the console's path mode changed across the read, or when the
// section input has just been completed and the console now feeds a path (the line is not used
// and the call goes back to the front end).
bool readCursorLine() {
    const bool before = isTrue(GUIFOLLOWSPATH());
    lureadcommand(kSiteCursorLine);
    // The flag serves for one read: sectionContinuation sets it and it is cleared here whatever
    // the outcome.
    const bool continued = isTrue(trSession.sectioncontinue);
    trSession.sectioncontinue = kFalse;
    const bool now = isTrue(GUIFOLLOWSPATH());
    return before == now && !(continued && now);
}

// Word 1 against part 1, then part 2; 0 when the flags are set.
std::int32_t matchCommand() {
    // A word unknown in part 1 is no error yet, so the flags are cleared before part 2 is tried.
    // On an empty line LEMPTY is left set, which the prompt tests to show the header again.
    clearCursorFlags();
    std::int32_t result = 0;
    matchkey(kPart1, 1, result);
    if (!isTrue(Match.LERROR)) return result;
    if (isTrue(Match.LEMPTY)) return 0;
    clearCursorFlags();
    matchkey(kPart2, 1, result);
    return trwordsfailed() || isTrue(Match.LEMPTY) ? 0 : result + kPart2Offset;
}

// --- Reports ------------------------------------------------------------------------------------

std::int32_t activeLayer() {
    return trSession.tracelayer;
}
Complex point() {
    return Complex(trSession.cursorpoint);
}
std::string xy() {
    return trfieldD135(trSession.cursorpoint.real()) + trfieldD135(trSession.cursorpoint.imag());
}
void layerReport(const char* label, double value) {
    luwrite(kOutput,
            {label + format::integer(activeLayer(), 4) + "  " + xy() + trfieldD135(value)});
}
bool upper() {
    return isTrue(lfmnleakupper());
}
// The pair of layers names the side: in layer 2 it is (2, 2) for the top and (2, 3) for the
// bottom.
std::int32_t secondLayer() {
    return upper() ? activeLayer() : activeLayer() + 1;
}
const char* sideLabel() {
    return upper() ? "(TOP)   " : "(BOTTOM)";
}

void leakReport() {
    double work = 0.0;
    const double leak = mnleakage(activeLayer(), secondLayer(), point(), work);
    luwrite(kOutput, {"LAYER,X,Y,LEAKAGE    :" + format::integer(activeLayer(), 4) + sideLabel() +
                      "  " + xy() + trfieldD135(leak)});
}

void leakErrorReport() {
    double work = 0.0;
    const double leak = mnleakage(activeLayer(), secondLayer(), point(), work);
    const double error = mnleakageerror(activeLayer(), secondLayer(), point(), work);
    luwrite(kOutput, {"  LAYER           X           Y           LEAK     TRUE-EXP LEAK:",
                      format::integer(activeLayer(), 2) + sideLabel() + " " + xy() +
                          trfieldD135(leak) + trfieldD135(error)});
}

// Confined when the head reaches the layer top, equality included, and the top is then the
// elevation shown. With a top of 20, a head of 25 prints 20 and a head of 18 prints 18 as the
// phreatic surface.
void surfaceReport() {
    const ComplexF p = trSession.cursorpoint;
    const float top = aqtopsp(activeLayer(), p);
    const float h = mnzoneheadsp(activeLayer(), p);
    const std::string values = trfieldE146(p.real()) + trfieldE146(p.imag());
    luwrite(kOutput, {top <= h ? "CONFINED:   X,Y, TOP ELEVATION   " + values + trfieldE146(top)
                               : "UNCONFINED: X,Y, PHREATIC SURFACE" + values + trfieldE146(h)});
}

// The interior points of a discharge segment are moved this fraction of its length to its left.
constexpr float kDischargeOffset = 1.0e-5f;

// One segment of the discharge line, from ndisstart to ndisend, with its report.
void dischargeSegment() {
    TrSession& t = trSession;
    dwlinecolor(2);
    dwlinetype(2);
    float accuracy = 0.0f;
    const float q = mnndischarge(activeLayer(), t.ndisstart, t.ndisend, kDischargeOffset,
                                 t.ndisaccuracy, accuracy, t.ndismaxpoints);
    // A segment with no flow (its message given) adds nothing and leaves the line where it was.
    if (std::isnan(q)) return;
    // Signed flows add up along the line: segments of 5 and -2 leave a cumulative discharge of 3.
    t.ndistotal += q;
    t.tracelinetype = 3;
    BEGINGUITRACES(3);
    trline(4, t.ndisstart, t.ndisend);
    ENDGUITRACES();
    const std::vector<std::string> notes =
        mnndischargenotes(activeLayer(), t.ndisstart, t.ndisend, kDischargeOffset);
    if (!notes.empty()) luwrite(kOutput, notes);
    // Where the flow has no value, there is no accuracy to give.
    const std::string accuracyText = notes.empty() ? " ACCURACY= " + format::e13(accuracy) : "";
    luwrite(kOutput, {"DISCHARGE COMPUTED BETWEEN (X1,Y1)= " + format::e13(t.ndisstart.real()) +
                          format::e13(t.ndisstart.imag()),
                      "AND                        (X2,Y2)= " + format::e13(t.ndisend.real()) +
                          format::e13(t.ndisend.imag()),
                      "DISCHARGE= " + format::e13(q) + accuracyText,
                      "CUMULATIVE DISCHARGE = " + format::e13(t.ndistotal)});
    // The next point continues from here, so consecutive NDIS points form one unbroken line.
    t.ndisstart = t.ndisend;
}

// ACC and MAX NR POINTS, read after the command word (so that "X Y NDIS ACC MAX" works with the
// cursor off); absent words keep their values. False, with nothing changed, when one does not
// read or ACC is one the integration cannot meet; a MAX NR POINTS it cannot keep is replaced by
// its nearest, as the ERROR stream says (mnndischargepasses).
bool readDischargeParameters() {
    // Both values are read into copies and stored together at the end, so an early return leaves
    // the session as it was.
    TrSession& t = trSession;
    float accuracy = t.ndisaccuracy;
    std::int32_t rounds = t.ndismaxpoints;
    // paramword is the second word after the command. It is 3 for a command in word 1, giving
    // words 2 and 3, and 5 after a typed point, giving words 4 and 5.
    matchsetreal(accuracy, t.paramword - 1);
    if (isTrue(Match.LMISSING)) clearCursorFlags();
    matchsetint(rounds, t.paramword);
    const bool roundsGiven = !isTrue(Match.LMISSING);
    if (isTrue(Match.LMISSING)) clearCursorFlags();
    if (trwordsfailed()) return false;
    if (!mnndischargetolerance(accuracy, "ACC", "DISCHARGE")) return false;
    t.ndisaccuracy = accuracy;
    t.ndismaxpoints = roundsGiven ? mnndischargepasses(rounds, "MAX NR POINTS") : rounds;
    return true;
}

// The first NDIS fixes the start and computes nothing; each later one adds a segment to the cursor
// point. ENDD leaves the end point as it is, runs dischargeSegment a last time and closes the
// line, so that the next NDIS begins again from zero.
void dischargeCommand(bool end) {
    TrSession& t = trSession;
    if (!readDischargeParameters()) return;
    if (!end && !isTrue(t.ndisactive)) {
        t.ndisactive = kTrue;
        t.ndisstart = t.ndisend = t.cursorpoint;
        t.ndistotal = 0.0f;
        luwrite(kOutput, {"INITIAL POINT (X1,Y1): " + trfieldE146(t.cursorpoint.real()) +
                          trfieldE146(t.cursorpoint.imag()) + " SET FOR NDISCHARGE"});
        return;
    }
    if (!end) t.ndisend = t.cursorpoint;
    dischargeSegment();
    if (end) {
        t.ndisactive = kFalse;
        t.ndistotal = 0.0f;
    }
}

// --- Pathline starts ----------------------------------------------------------------------------

// The elevation word, bounded to the aquifer base and the top of the saturated zone.
float bounded(float z) {
    // With a base of 5 and a surface of 20, 3 becomes 5, 25 becomes 20 and 12 is kept.
    const ComplexF p = trSession.cursorpoint;
    const float base = aqbasesp(activeLayer(), p);
    if (z < base) return base;
    const float surface = mnsurfacesp(activeLayer(), p);
    return z > surface ? surface : z;
}

// Starts one pathline at the cursor point. Time, plan point and elevation are settled first and
// stored in pathrecord, which trstartpathline advances to the end point; the reports before and
// after it read the same record.
void traceCommand() {
    TrSession& t = trSession;
    UPDATEGUIDISPLAY();
    dwlinecolor(2);
    dwlinetype(2);
    // In 100 200 TRAC 15 the command is word 3, paramword is 5 and the elevation is word 4; a bare
    // TRAC 15 has it in word 2. It is read before the start is changed, so an unreadable number
    // leaves the last start in place.
    const std::int32_t word = t.paramword - 1;
    float elevation = 0.0f;
    if (matchhasword(word)) {
        elevation = matchreal(word);
        if (trwordsfailed()) return;
    }
    t.pathstarttime = static_cast<float>(t.entrytime);
    // Set before the elevations below are evaluated, so that they belong to the starting time.
    tmsettimesp(t.pathstarttime);
    float startlength = 0.0f;
    const bool section = isTrue(Grid.LTRACE);
    // A section click gives distance and elevation rather than a plan point. With X2 = 1000, a
    // click at 300 in a backward view means 700 along the section.
    if (section) {
        // A point of the section: its along-section coordinate (mirrored back when the view is)
        // locates the plan point on the picked pathline.
        if (!isTrue(QvTr.settings.forward)) t.cursorpoint.real(Grid.X2 - t.cursorpoint.real());
        t.startelevation = t.cursorpoint.imag();
        const PathlineStore& store = trpathstore();
        std::int32_t error = 0;
        // Turns the distance along the picked pathline into a plan point, and gives the length at
        // which the new path starts. An error ends the command before the window is changed.
        trsectionstart(t.startpoint, store.xs, store.ys, kWorkLength, t.cursorpoint.real(),
                       startlength, error);
        if (error != 0) return;
        // Tracing runs in the plan window from here; trrestoresectionwindow below must pair with
        // this call.
        trrestoreplanwindow();
    } else {
        t.startpoint = t.cursorpoint;
        if (matchhasword(word)) {
            t.startelevation = bounded(elevation);
            // Makes a later WGEN without an elevation word start from startelevation instead of
            // the aquifer base.
            t.elevationgiven = kTrue;
        } else {
            t.startelevation = aqsurfacesp(activeLayer(), t.startpoint);
        }
    }
    t.pathrecord = {
        t.startpoint.real(), t.startpoint.imag(),         t.startelevation, startlength, 0.0f,
        t.pathstarttime,     QvTr.settings.concentration0};
    // A reference, so after trstartpathline it shows the end of the path rather than its start.
    const PathState& p = t.pathrecord;
    luwrite(
        kOutput,
        {isTrue(QvTr.settings.forward) ? "STARTING POINT OF PATHLINE:"
                                       : "STARTING POINT OF PATHLINE (TRACING BACKWARD IN TIME):",
         " X,Y,Z               :" + trfieldE146(p.x) + trfieldE146(p.y) + trfieldE146(p.z),
         " S0,S0(3D),TIME,CONC.:" + trfieldE146(p.s) + trfieldE146(p.s3d) + trfieldE146(p.t) +
             trfieldE146(p.c)});
    t.tracelinetype = 2;
    // Read once, so that the END call matches the BEGIN call even if the mode changes while
    // tracing.
    const bool sectionShown = isTrue(GETGUISECTIONMODE());
    if (sectionShown) {
        BEGINGUISECTION(2);
    } else {
        BEGINGUITRACES(2);
    }
    trstartpathline(t.pathrecord);
    if (sectionShown) {
        ENDGUISECTION();
    } else {
        ENDGUITRACES();
    }
    // A 3-D length still at zero means that the path did not advance, and there is no end point to
    // report.
    if (p.s3d != 0.0f) {
        // In a section the path starts at startlength, not at zero: with a start at 100 and p.s
        // ending at 350, the length shown is 250.
        luwrite(kOutput,
                {"ENDPOINT OF PATHLINE (TIME=TIME ELAPSED, LENGTH=LENGTH ALONG PATH):",
                 " X,Y,Z               :" + trfieldE146(p.x) + trfieldE146(p.y) + trfieldE146(p.z),
                 " LENGTH,S3D,TIME,CONC:" + trfieldE146(p.s - startlength) + trfieldE146(p.s3d) +
                     trfieldE146(p.t - t.pathstarttime) + trfieldE146(p.c)});
    }
    if (section) trrestoresectionwindow();
    trendpath(kPathSeparator);
    PREPAREGUIUPDATE();
}

// Traces a number of pathlines backward from the well at the cursor point. The well is found
// within picktolerance, and its own centre and radius, not the clicked point, are what trwellpaths
// receives.
void wellPathsCommand() {
    TrSession& t = trSession;
    UPDATEGUIDISPLAY();
    dwlinecolor(2);
    dwlinetype(2);
    const float radius = GETGUIPICKRADIUS();
    // A positive radius from the screen replaces the tolerance set by TOL and stays for later
    // picks.
    if (radius > 0.0f) t.picktolerance = radius;
    t.startpoint = t.cursorpoint;
    t.pathrecord.x = t.startpoint.real();
    t.pathrecord.y = t.startpoint.imag();
    const std::int32_t linesWord = t.paramword - 1;
    if (!matchhasword(linesWord)) {
        lurefuse(kOutput,
                 {"+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS NOT SPECIFIED+++"});
        PREPAREGUIUPDATE();
        return;
    }
    const std::int32_t lines = matchint(linesWord);
    float elevation = t.startelevation;
    if (matchhasword(t.paramword)) elevation = matchreal(t.paramword);
    if (trwordsfailed()) return;
    // The elevation comes from the word, else from startelevation if one was given earlier, else
    // from the base. The earlier one is bounded afresh, since base and surface can differ from
    // place to place.
    if (matchhasword(t.paramword)) {
        t.startelevation = bounded(elevation);
        t.elevationgiven = kTrue;
    } else if (isTrue(t.elevationgiven)) {
        t.startelevation = bounded(t.startelevation);
    } else {
        t.startelevation = aqbasesp(activeLayer(), t.startpoint);
    }
    std::int32_t well = 0;
    const TracePoint at{t.startpoint.real(), t.startpoint.imag(), t.startelevation};
    if (!isTrue(lftrpointwithin(at, well, t.picktolerance))) {
        lurefuse(kOutput,
                 {"+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT AT ANY WELL+++"});
    } else if (isTrue(QvTr.settings.forward)) {
        luwrite(kErrors, {"+++YOU MUST SET BACKWARD TRACING TO ON PRIOR TO ISSUING THIS' "
                          "COMMAND+++"});
    } else {
        const auto i = static_cast<std::size_t>(well);
        t.tracelinetype = 2;
        BEGINGUITRACES(2);
        trwellpaths(QvTr.points.pointx[i], QvTr.points.pointy[i], t.startelevation,
                    static_cast<float>(t.entrytime), QvTr.points.pointradius[i], lines);
        ENDGUITRACES();
    }
    PREPAREGUIUPDATE();
}

// --- The section view of a recorded pathline ---------------------------------------------------

// Picks the pathline near the cursor point from the file on the unit into the store.
bool pickPathline(std::int32_t unit) {
    TrSession& t = trSession;
    PathlineStore& store = trpathstore();
    // The search has to begin at the first path, wherever earlier reading or recording left the
    // file.
    unitio::rewind(unit);
    const float pixel = GETGUIPIXELTOLERANCE();
    if (pixel > 0.0f) t.picktolerance = pixel;
    t.tracelinetype = 3;
    PathPick pick{store.values, store.side, t.storecount,  store.xs,       store.ys,
                  kWorkLength,  unit,       t.cursorpoint, t.picktolerance};
    Logical found = kFalse;
    trreadpaths(pick, found);
    return isTrue(found);
}

// The section continuation: the submenu, then the picked pathline drawn into the section and the
// section-streamline file begun. An exit when the cursor menu is left.
std::optional<CursorExit> sectionContinuation() {
    TrSession& t = trSession;
    TraceRecording& b = QvTr.block2;
    Logical plotted = kFalse;
    Logical returned = kFalse;
    // Two answers steer the rest. Without plotted, while the console follows a path, tracing is
    // left at once; with returned, nothing is drawn or recorded and tracing is left at the end.
    trsectionmenu(t.sectionlowlayer, t.sectionhighlayer, t.sectionbackward, plotted, returned);
    if (!isTrue(plotted) && isTrue(GUIFOLLOWSPATH())) {
        trleavetrace();
        return CursorExit::LeaveTrace;
    }
    SETGUISECTIONINPUT(kFalse);
    t.sectioninput = kFalse;
    t.sectioncontinue = kTrue;
    const PathlineStore& store = trpathstore();
    if (!isTrue(returned)) {
        if (!isTrue(GUIFOLLOWSPATH())) cursorHeader();
        t.tracelinetype = 2;
        BEGINGUISECTION(2);
        trdrawstoredpath(store.values, t.storecount, t.sectionbackward);
        ENDGUISECTION();
    }
    // Saved before a path is started in this view, because traceCommand goes to the plan window
    // and then comes back to the section window.
    trsavesectionwindow();
    if (isTrue(t.sectionsaveopen) && !isTrue(returned)) {
        // The section file begins with the picked path. A failure ends and abandons the file, so
        // that recording does not go on in an incomplete one, and returns to the main menu.
        std::int32_t error = 0;
        trsavesection(store.values, t.storecount, t.sectionunit, kIoWrite, error);
        // A file still being recorded from the plan view is complete: it takes its name.
        if (isTrue(b.recording)) trcloserecordingfile(b.saveunit);
        // Off until the error has been looked at; it comes on again below with the section's unit
        // in saveunit.
        b.recording = kFalse;
        if (error != 0) {
            std::int32_t ended = 0;
            ioend(kIoWrite, t.sectionunit, ended);
            luwrite(kErrors, {"+++ I/O ERROR IN SAVING STREAMLINES IN SECTION +++"});
            trabandonrecordingfile(t.sectionunit);
            t.sectionsaveopen = kFalse;
            PREPAREGUIUPDATE();
            trleavecursor();
            return CursorExit::MainMenu;
        }
        b.recording = kTrue;
        b.saveunit = t.sectionunit;
        t.sectionrecording = kTrue;
        trcontinuerecording();
    }
    PREPAREGUIUPDATE();
    // The continue flag set above is withdrawn, since no cursor line is read here after this exit.
    if (isTrue(returned)) {
        t.sectioncontinue = kFalse;
        trleavetrace();
        return CursorExit::LeaveTrace;
    }
    return std::nullopt;
}

// Finds the pathline near the cursor point and turns the plan view into a section along it. It
// needs a path that has been constructed and a view that is not yet a section; each refusal
// returns nullopt and the prompt goes on.
std::optional<CursorExit> sectionCommand() {
    TrSession& t = trSession;
    TraceRecording& b = QvTr.block2;
    if (isTrue(GETGUISECTIONMODE())) {
        luwrite(kErrors, {"+++ THERE IS NO STREAMLINE TO BE PLOTTED IN SECTION +++"});
        return std::nullopt;
    }
    if (!isTrue(b.pathavailable)) {
        luwrite(kErrors, {"+++YOU MUST CONSTRUCT A PATHLINE PRIOR TO THIS COMMAND+++"});
        return std::nullopt;
    }
    UPDATEGUIDISPLAY();
    // The file being recorded gets its end mark before it is searched for the path.
    if (isTrue(b.recording)) trendpath(kPathFileEnd);
    Grid.LTRACE = kTrue;
    b.sectiontracing = kTrue;
    bool found = false;
    // A file opened for reading comes before the one being recorded. Either is given up once its
    // path is in the store; when nothing is found it stays open, for another try with a new
    // tolerance.
    if (isTrue(b.readfileopen)) {
        BEGINGUITRACES(3);
        found = pickPathline(b.readunit);
        ENDGUITRACES();
        if (found) {
            std::int32_t error = 0;
            lufreeunit(b.readunit, 1, error);
            b.readfileopen = kFalse;
        }
    } else if (isTrue(b.recording)) {
        BEGINGUISECTION(3);
        found = pickPathline(b.saveunit);
        ENDGUISECTION();
        if (found) {
            trcloserecordingfile(b.saveunit);
            b.recording = kFalse;
        }
    } else {
        luwrite(kErrors, {"+++ THERE IS NO STREAMLINE TO BE PLOTTED IN SECTION +++"});
    }
    if (!found) {
        luwrite(kErrors, {"+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++"});
        Grid.LTRACE = kFalse;
        b.sectiontracing = kFalse;
        dwlinecolor(2);
        dwlinetype(2);
        PREPAREGUIUPDATE();
        return std::nullopt;
    }
    dwresetpens();
    trlayerrange(trpathstore().values, t.storecount, t.sectionlowlayer, t.sectionhighlayer);
    // A pathline that never lies inside a layer is shown over the active layer.
    if (t.sectionlowlayer == 0) t.sectionlowlayer = t.sectionhighlayer = activeLayer();
    t.sectionbackward = toLogical(!isTrue(QvTr.settings.forward));
    SETGUISECTIONINPUT(kTrue);
    t.sectioninput = kTrue;
    trsectionnewview();
    // All that sectionContinuation reads is in trSession, the trace state and the path store by
    // now, which is what lets trsectionresume enter it without this command.
    return sectionContinuation();
}

// --- The commands -------------------------------------------------------------------------------

// Carries out a command; an exit when it leaves the menu.
std::optional<CursorExit> runCursorCommand(std::int32_t command) {
    // Returns an exit for the commands that leave the menu and nullopt for the rest. Problems with
    // a word are left in the Match flags, which the prompt reports on its next pass.
    TrSession& t = trSession;
    const ComplexF p = t.cursorpoint;
    switch (command) {
        case kBase:
            luwrite(kOutput, {"X, Y, BASE    " + trfieldE146(p.real()) + trfieldE146(p.imag()) +
                              trfieldE146(aqbasesp(activeLayer(), p))});
            break;
        case kSurf:
            surfaceReport();
            break;
        case kCoor:
            luwrite(kOutput,
                    {"CURSOR POSITION (X,Y): " + trfieldE146(p.real()) + trfieldE146(p.imag())});
            break;
        case kTrac:
            traceCommand();
            break;
        case kCont:
        case kMenu:
            trleavecursor();
            return CursorExit::MainMenu;
        case kSect:
            return sectionCommand();
        case kTol: {
            // v stays 0 without a word 2, so a bare TOL shows the tolerance; zero or negative
            // numbers change nothing either.
            float v = 0.0f;
            if (matchhasword(2)) v = matchreal(2);
            if (trwordsfailed()) break;
            if (v > 0.0f) t.picktolerance = v;
            luwrite(kMessages, {"RTOL=" + trfieldE146(t.picktolerance)});
            break;
        }
        case kComm:
            t.showheader = kTrue;
            break;
        case kPote: {
            const ComplexF omega = mnzonepotentialsp(activeLayer(), p);
            luwrite(kOutput, {"X, Y, PHI,PSI " + trfieldE146(p.real()) + trfieldE146(p.imag()) +
                              trfieldE146(omega.real()) + trfieldE146(omega.imag())});
            break;
        }
        case kLaye: {
            if (!matchhasword(2)) break;
            const std::int32_t layer = matchint(2);
            if (trwordsfailed()) break;
            const std::int32_t checked = aqchecklayer(layer);
            mnsetlayer(checked);
            t.tracelayer = mngetlayer();
            luwrite(kOutput, {"LAYER NUMBER SET TO " + format::integer(checked, 1)});
            break;
        }
        case kWgen:
            if (isTrue(Grid.LTRACE)) {
                lurefuse(kOutput, {"+++PATHLINE NOT GENERATED FROM WELL: WINDOW IS IN SECTION "
                                   "VIEW+++"});
                break;
            }
            wellPathsCommand();
            break;
        case kPerm:
            layerReport("LAYER,X,Y,HYDR.COND.:", aqpermeability(activeLayer(), point()));
            break;
        case kThic:
            layerReport("LAYER,X,Y,THICKNESS  :", aqthickness(activeLayer(), point()));
            break;
        case kPoro:
            layerReport("LAYER,X,Y,POROSITY   :", aqporosity(activeLayer(), point()));
            break;
        case kHead:
            layerReport("LAYER,X,Y,HEAD:      :", mnzonehead(activeLayer(), point()));
            break;
        case kDisc: {
            const std::optional<Complex> w = mnzonedischarge(activeLayer(), point());
            if (!w) {
                luwrite(kOutput, {kNoDischargeLimitNote, ""});
                break;
            }
            // The complex discharge is QX - i QY, hence the sign change: 3 - 2i prints QX = 3 and
            // QY = 2.
            luwrite(kOutput, {"LAYER,X,Y,QX,QY:" + format::integer(activeLayer(), 4) + "  " + xy() +
                                  trfieldD135(w->real()) + trfieldD135(-w->imag()),
                              ""});
            break;
        }
        case kLeak:
            leakReport();
            break;
        case kMark: {
            std::int32_t result = 0;
            const Logical on = lfmatchon(result, 2);
            if (trwordsfailed()) break;
            t.markerson = on;
            t.markernumber = 2;
            if (isTrue(on)) {
                // MARK asks for no point of its own, so the marker goes to the cursor point the
                // session holds.
                t.markerpoint = p;
                trmarker(t.markernumber, t.markerpoint);
                luwrite(kOutput, {"TRACE MARKERS TURNED ON"});
            } else {
                luwrite(kOutput, {"TRACE MARKERS TURNED OFF"});
            }
            break;
        }
        case kLkup: {
            std::int32_t result = 0;
            // Chooses the side that upper() reports, and with it the layer pair of the leakage and
            // resistance commands.
            mnsetleakboundary(lfmatchon(result, 2));
            break;
        }
        case kNdis:
        case kEndd:
            dischargeCommand(command == kEndd);
            break;
        case kErle:
            leakErrorReport();
            break;
        case kErhe:
            // The computed head less the value MHEA shows: 52 against 50 gives 2.
            layerReport("LAYER,X,Y,TRUE-EXP HEAD:", mnzonehead(activeLayer(), point()) -
                                                        mnheadcorrection(activeLayer(), point()));
            break;
        case kMhea:
            layerReport("LAYER,X,Y,MEASURED HEAD:", mnheadcorrection(activeLayer(), point()));
            break;
        case kRres:
            layerReport("LAYER,X,Y,RESIST. FOR HEAD:",
                        mnrresistance(activeLayer(), secondLayer(), point()));
            break;
        case kLres:
            layerReport("LAYER,X,Y,RESIST. FOR LEAK:",
                        mnlresistance(activeLayer(), secondLayer(), point()));
            break;
        case kCurs: {
            std::int32_t choice = 0;
            matchkey("ON OFF $", 2, choice);
            if (trwordsfailed()) break;
            QvTr.cursoron = toLogical(choice == 1);
            luwrite(kOutput,
                    {choice == 1 ? "CURSOR HAS BEEN TURNED ON" : "CURSOR HAS BEEN TURNED OFF"});
            break;
        }
        case kCursorHelp:
            showHelp("QvTrIn.hlp");
            break;
        case kMres:
            layerReport("LAYER,X,Y,RESIST. FOR MRES:",
                        mnmresistance(activeLayer(), secondLayer(), point()));
            break;
        case kMfhe:
            layerReport("LAYER,X,Y,HEAD FOR MRES   :",
                        mnmhead(activeLayer(), secondLayer(), point()));
            break;
        case kClea:
            CLEARGUITRACES();
            luwrite(kOutput, {"RESULTS ACTIVITY HAS BEEN CLEARED FROM SCREEN"});
            break;
        case kRetu:
            trleavetrace();
            return CursorExit::LeaveTrace;
        default:
            break;
    }
    return std::nullopt;
}

// Reads a command with the cursor on; 0 when no command runs (back to the prompt).
std::int32_t readWithCursor(bool& pathChanged) {
    // A line read across a change of path mode is not used here; pathChanged makes the prompt
    // return to its caller.
    pathChanged = !readCursorLine();
    if (pathChanged) return 0;
    matchsplit();
    const std::int32_t command = matchCommand();
    if (command == 0 || !needsPoint(command)) return command;
    if (!isTrue(GETGUITOOLPOINT())) {
        luwrite(kErrors, {"+++ THIS COMMAND REQUIRES A VALID POINT. PLEASE SELECT",
                          "A RESULTS TOOL AND USE IT TO CLICK ON A POINT +++"});
        return 0;
    }
    // The window test uses the raw view coordinates; the elevation scale is taken out afterwards.
    // A refused point leaves the earlier cursor point in place.
    const ComplexF clicked = GETGUICURSOR();
    if (!isTrue(lfgrinwindow(clicked))) {
        luwrite(kErrors, {"+++ THE POINT MUST BE INSIDE THE WINDOW. PLEASE USE",
                          "A RESULTS TOOL TO SELECT A NEW POINT +++"});
        return 0;
    }
    trSession.cursorpoint = viewPoint(clicked);
    return command;
}

// Reads a command with the cursor off; 0 when no command runs. leave is set when the read
// failed and the menu is left for the main menu.
std::int32_t readWithoutCursor(bool& pathChanged, bool& leave) {
    pathChanged = !readCursorLine();
    if (pathChanged) return 0;
    if (isTrue(Match.LERROR)) {
        leave = true;
        return 0;
    }
    matchsplit();
    clearCursorFlags();
    std::int32_t word = 0;
    std::int32_t result = 0;
    std::int32_t count = 0;
    // The keyword may stand behind a point, so it is searched for in the whole line: word is where
    // it was found, 0 if nowhere, and count is the number of words.
    matchfindkey(kPart1, word, result, count);
    if (word == 0 && !isTrue(Match.LEMPTY)) {
        clearCursorFlags();
        matchfindkey(kPart2, word, result, count);
        result += kPart2Offset;
    }
    if (isTrue(Match.LEMPTY)) return 0;
    clearCursorFlags();
    if (word == 0) {
        // Two words without a command are a point and just move the cursor; another count is an
        // error.
        if (count == 2) {
            const ComplexF typed = matchpoint(1);
            // A point beyond the coordinate bound is refused; the cursor stays.
            if (!trwordsfailed() && BoundsCheck().point(typed).passed()) {
                trSession.cursorpoint = viewPoint(typed);
            }
        } else {
            Match.LERROR = kTrue;
        }
        return 0;
    }
    // X Y COMMAND: the point must pass before the command runs, and the parameters then start
    // behind word 3, hence paramword 5.
    if (word == 3) {
        ComplexF typed = trSession.cursorpoint;
        matchsetpoint(typed, 1);
        if (trwordsfailed() || !BoundsCheck().point(typed).passed()) return 0;
        trSession.cursorpoint = viewPoint(typed);
        trSession.paramword = 5;
    } else if (word != 1) {
        // The command is neither first nor right behind two coordinates, so the point in front of
        // it is not complete.
        Match.LMISSING = kTrue;
        return 0;
    }
    return result;
}

}  // namespace

// Re-enters at the section submenu with the state that sectionCommand left, and goes on to a fresh
// prompt unless the section ends the menu.
CursorExit trsectionresume() {
    if (const auto exit = sectionContinuation()) return *exit;
    return trcursorprompt(false);
}

// resume skips the console set-up and the flag report on the first pass alone. The loop ends by an
// exit from a command, by a failed read with the cursor off, or by a change of path mode, which
// returns Caller.
CursorExit trcursorprompt(bool resume) {
    TrSession& t = trSession;
    for (bool first = true;; first = false) {
        if (!(resume && first)) {
            if (!isTrue(GUIFOLLOWSPATH())) {
                SETGUITRACEINPUT(kTrue);
                SETGUIENTRYPATH("", 0);
            }
            reportMenuFlags(messages());
        }
        t.tracelayer = mngetlayer();
        dwlinecolor(2);
        dwlinetype(2);
        t.tracelinetype = 2;
        BEGINGUITRACES(2);
        if (isTrue(t.markerson)) trmarker(t.markernumber, t.markerpoint);
        ENDGUITRACES();
        if (isTrue(Match.LEMPTY)) {
            t.showheader = kTrue;
            Match.LEMPTY = kFalse;
        }
        if (!isTrue(GUIFOLLOWSPATH()) && isTrue(t.showheader)) {
            cursorHeader();
            t.showheader = kFalse;
        }
        // Reset on each pass, because readWithoutCursor moves it to 5 when a point comes first.
        t.paramword = 3;
        // Reports use the time of the last pathline start, even if tracing moved the model time
        // on.
        tmsettimesp(t.pathstarttime);
        Match.ALINE.assign("");
        bool pathChanged = false;
        bool leave = false;
        const std::int32_t command = isTrue(QvTr.cursoron) ? readWithCursor(pathChanged)
                                                           : readWithoutCursor(pathChanged, leave);
        if (pathChanged) return CursorExit::Caller;
        if (leave) {
            trleavecursor();
            return CursorExit::MainMenu;
        }
        // 0 covers a plain point, an empty line and a refused one; flags still set are reported at
        // the top of the loop.
        if (command == 0) continue;
        const std::optional<LayerValue> value = valueInLayer(command);
        // One test for the commands that read a layer value, made before any of them evaluates. A
        // refusal goes back to the prompt.
        if (value && !isTrue(lfmnlayerevaluable(activeLayer(), *value))) continue;
        if (const auto exit = runCursorCommand(command)) return *exit;
    }
}

}  // namespace zyfon
