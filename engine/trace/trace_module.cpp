#include "engine/trace/trace_module.h"

#include <span>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/main_context.h"
#include "engine/command/match.h"
#include "engine/command/modules.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/command/switch.h"
#include "engine/command/unitio.h"
#include "engine/command/workspace.h"
#include "engine/draw/drawset.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/gridfile.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/output/contour.h"
#include "engine/output/map.h"
#include "engine/trace/trace_cursor.h"
#include "engine/trace/trace_files.h"
#include "engine/trace/trace_format.h"
#include "engine/trace/trace_lists.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_settings_menu.h"
#include "engine/trace/trace_store.h"

namespace zyfon {

TrSession trSession;

namespace {

std::span<float> traceGridStorage() {
    return mnworkspace().grid;
}

void recomputeTolerance() {
    trSession.picktolerance = 10.0f * trSession.relativetolerance * (Grid.X2 - Grid.X1);
}

// Gives a pool unit back, keeping its file.
void giveBack(std::int32_t unit) {
    std::int32_t error = 0;
    lufreeunit(unit, 1, error);
}

// Ends the recording transfer and gives its unit back; the file takes its name.
void closeRecording() {
    TraceRecording& b = QvTr.block2;
    if (!isTrue(b.recording)) return;
    trendpath(kPathFileEnd);
    trcloserecordingfile(b.saveunit);
    b.recording = kFalse;
}

// The section-streamline file of SSAVE, unless it has become the recording file (which the
// recording closes).
void closeSectionSave() {
    TrSession& t = trSession;
    if (isTrue(t.sectionsaveopen) && !isTrue(t.sectionrecording)) {
        trcloserecordingfile(t.sectionunit);
    }
    t.sectionsaveopen = kFalse;
    t.sectionrecording = kFalse;
}

// The section-streamline file of SREAD.
void closeSectionRead() {
    TrSession& t = trSession;
    if (isTrue(t.sectionreadopen)) giveBack(t.sectionunit);
    t.sectionreadopen = kFalse;
}

// The READ file.
void closeReadFile() {
    TraceRecording& b = QvTr.block2;
    if (isTrue(b.readfileopen)) giveBack(b.readunit);
    b.readfileopen = kFalse;
}

// The grid back from the file the set-up saved it in (not when that save failed, so that an older
// file never replaces the grid).
void restoreGrid() {
    if (!isTrue(trSession.gridsaved)) return;
    grsavewindow();
    Match.AFILE.assign("QVDFLT.GRD");
    std::int32_t error = 0;
    griofile(griogrid, traceGridStorage(), kGridSide, kIoRead, error, kPrefixSave);
    grrestorewindow();
}

// Set-up of trinput.
void setUp() {
    TrSession& t = trSession;
    TraceRecording& b = QvTr.block2;
    t.entrytime = tmgettime();
    t.tracelayer = mngetlayer();
    trscalesteps();
    b.pathavailable = kFalse;
    DwMn.tracing = kTrue;
    t.opendefaultfile = kTrue;
    // Files a previous call left open (the front end took over while TRACE was open).
    closeSectionSave();
    closeRecording();
    closeReadFile();
    closeSectionRead();
    Match.AFILE.assign("QVDFLT.GRD");
    DRAWIN();
    dwresetpens();
    t.sectionvfac = -1.0f;
    // A model without a grid has nothing to bring back, and the file of an earlier grid stays
    // as it was.
    t.gridsaved = kFalse;
    if (!isTrue(lfgrnogrid())) {
        std::int32_t error = 0;
        griofile(griogrid, traceGridStorage(), kGridSide, kIoWrite, error, kPrefixSave);
        t.gridsaved = toLogical(error == 0);
    }
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

// Leaving the module (RETURN). True when the module is closed, false when the front end feeds a
// path and keeps the module open.
void leaveModule() {
    TrSession& t = trSession;
    if (isTrue(GUIFOLLOWSPATH()) && !isTrue(GETGUITRACEEXIT())) return;
    SETGUITRACEINPUT(kFalse);
    closeReadFile();
    closeSectionSave();
    closeRecording();
    // A section input left unfinished: the console stops routing lines to it and the plan
    // window comes back in place of the one built for the section.
    if (isTrue(t.sectioninput)) {
        SETGUISECTIONINPUT(kFalse);
        t.sectioninput = kFalse;
        Grid.LTRACE = kFalse;
        trrestoreplanwindow();
        if (!isTrue(GUIFOLLOWSPATH())) grsetwindow();
    }
    if (isTrue(GETGUISECTIONMODE())) {
        RESETGUITOOL();
        SETGUISECTIONMODE(kFalse);
        CLEARGUISECTION();
        SHOWGUICONTOURS(kTrue);
        CLEARGUITRACES();
        SHOWGUITRACES(kTrue);
        trrestoreplanwindow();
        if (!isTrue(GUIFOLLOWSPATH())) {
            grsetwindow();
            RESTOREGUISECTIONWINDOW();
        }
    }
    tmsettime(t.entrytime);
    DwMn.tracing = kFalse;
    if (!isTrue(GUIFOLLOWSPATH())) SETGUIENTRYPATH("ret#", 4);
}

}  // namespace

// Leaving the cursor menu for the main menu (CONTINUE, MENU, and after a failed start).
void trleavecursor() {
    TrSession& t = trSession;
    TraceRecording& b = QvTr.block2;
    if (isTrue(GUIFOLLOWSPATH()) && !isTrue(GETGUITRACEEXIT())) return;
    SETGUITRACEINPUT(kFalse);
    dwresetpens();
    if (isTrue(b.recording) && (!isTrue(Grid.LTRACE) || isTrue(t.sectionsaveopen))) {
        trendpath(kPathFileEnd);
    }
    restoreGrid();
    closeReadFile();
    closeSectionSave();
    closeRecording();
    t.opendefaultfile = kTrue;
}

// Leaving TRACE from the cursor menu (RETURN).
void trleavetrace() {
    if (!(isTrue(GUIFOLLOWSPATH()) && !isTrue(GETGUITRACEEXIT()))) {
        dwresetpens();
        closeRecording();
        restoreGrid();
        CLEARGUITRACES();
    }
    leaveModule();
}

void trfinishfiles() {
    closeRecording();
    closeSectionSave();
    closeReadFile();
    closeSectionRead();
}

namespace {

// The SREAD file is displayed instead of opening the cursor menu; the grid comes back after
// one input line.
void displaySectionFile() {
    TrSession& t = trSession;
    PathlineStore& store = trpathstore();
    std::int32_t error = 0;
    trreadsection(store.values, store.side, t.sectionunit, error, t.sectionvfac);
    closeSectionRead();
    SAVEGUISECTIONWINDOW();
    grsavewindow();
    if (isTrue(t.gridsaved)) {
        Match.AFILE.assign("QVDFLT.GRD");
        griofile(griogrid, traceGridStorage(), kGridSide, kIoRead, error, kPrefixSave);
    }
    lureadline(kSiteSectionDisplay);
    grrestorewindow();
    dwresetpens();
}

// The pick tolerance of the front end, where it has one.
void takePixelTolerance() {
    const float pixel = GETGUIPIXELTOLERANCE();
    if (pixel > 0.0f) trSession.picktolerance = pixel;
}

// Start of the cursor menu (LAYOUT, PLOT, START): the save file, the element lists, the prompt.
CursorExit startCursorMenu() {
    TrSession& t = trSession;
    TraceRecording& b = QvTr.block2;
    std::int32_t error = 0;
    if (isTrue(t.sectionreadopen)) {
        displaySectionFile();
        return CursorExit::MainMenu;
    }
    // Pathlines traced in the cursor menu are results: the note on the solution comes before
    // them, and not when TRACE is entered for its settings only (a model file's "trace" block).
    mnresultnote();
    if (isTrue(b.readfileopen)) {
        takePixelTolerance();
        PathlineStore& store = trpathstore();
        PathPick pick{store.values, store.side, t.storecount,  store.xs,       store.ys,
                      kWorkLength,  b.readunit, t.cursorpoint, t.picktolerance};
        Logical found = kFalse;
        trdrawpaths(pick, found);
        // Nothing is recorded while a pathline file is shown: a save file named before keeps
        // its old contents.
        if (isTrue(b.recording)) trabandonrecordingfile(b.saveunit);
        b.recording = kFalse;
        t.opendefaultfile = kFalse;
    } else {
        if (!isTrue(b.recording) && isTrue(t.opendefaultfile)) {
            Match.AFILE.assign("QVDFLT.PTH");
            const std::int32_t unit = tropenrecordingfile(RecordingName::Given);
            if (unit == 0) return CursorExit::MainMenu;
            b.saveunit = unit;
            b.recording = kTrue;
        }
        if (isTrue(b.recording)) {
            t.opendefaultfile = kFalse;
            trbeginrecording(error);
            if (error != 0) {
                std::int32_t ended = 0;
                ioend(kIoWrite, b.saveunit, ended);
                trabandonrecordingfile(b.saveunit);
                b.recording = kFalse;
                return CursorExit::MainMenu;
            }
        }
    }
    std::int32_t filled = kTraceListsFilled;
    TRFILL(filled);
    if (filled != kTraceListsFilled) {
        if (filled == kTraceListsTooLarge) trstoragemessage();
        trleavecursor();
        return CursorExit::MainMenu;
    }
    dwlinecolor(2);
    dwlinetype(2);
    t.cursorpoint = {0.5f * (Grid.X1 + Grid.X2), 0.5f * (Grid.Y1 + Grid.Y2)};
    recomputeTolerance();
    t.showheader = toLogical(!isTrue(GUIFOLLOWSPATH()));
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    return trcursorprompt(false);
}

MenuStep afterCursor(CursorExit exit) {
    return exit == CursorExit::MainMenu ? MenuStep::Stay : MenuStep::Leave;
}

MenuStep toleranceCommand() {
    TrSession& t = trSession;
    if (!matchhasword(2)) {
        luwrite(kMessages,
                {"THE CURRENT VALUE OF THE TOLERANCE IS : " + trfieldE146(t.picktolerance)});
        return MenuStep::Stay;
    }
    const float v = matchreal(2);
    if (trwordsfailed()) return MenuStep::Stay;
    t.picktolerance = v;
    t.relativetolerance = v / (10.0f * (Grid.X2 - Grid.X1));
    return MenuStep::Stay;
}

MenuStep timeCommand() {
    if (!matchhasword(2)) {
        luwrite(kMessages,
                {"STARTING TIME FOR ALL PATHLINES SET TO " + trfieldE146(tmgettimesp2())});
        return MenuStep::Stay;
    }
    const float v = matchreal(2);
    if (trwordsfailed()) return MenuStep::Stay;
    tmsetstarttime(v);
    trSession.entrytime = tmgettime();
    return MenuStep::Stay;
}

MenuStep saveCommand() {
    TraceRecording& b = QvTr.block2;
    // A save file named before gives its unit back (its file kept): the new name replaces it.
    closeRecording();
    const std::int32_t unit = tropenrecordingfile(RecordingName::Ask);
    if (unit == 0) return MenuStep::Stay;
    b.saveunit = unit;
    b.recording = kTrue;
    return MenuStep::Stay;
}

// An existing binary file on a pool unit (READ prefix); 0 when none was opened.
std::int32_t openExisting() {
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return 0;
    luopenold(unit, 1, error, kPrefixRead);
    if (error == 0) return unit;
    giveBack(unit);
    return 0;
}

MenuStep readCommand() {
    TraceRecording& b = QvTr.block2;
    closeReadFile();
    b.readunit = openExisting();
    b.readfileopen = toLogical(b.readunit != 0);
    b.pathavailable = kTrue;
    return MenuStep::Stay;
}

// SSAVE and SREAD share the section unit: naming one file gives the other back.
MenuStep sectionSaveCommand() {
    TrSession& t = trSession;
    closeSectionSave();
    closeSectionRead();
    t.sectionunit = tropenrecordingfile(RecordingName::Ask);
    t.sectionsaveopen = toLogical(t.sectionunit != 0);
    return MenuStep::Stay;
}

MenuStep sectionReadCommand() {
    TrSession& t = trSession;
    float vfac = -1.0f;
    if (matchhasword(2)) {
        vfac = matchreal(2);
        if (trwordsfailed()) {
            // Refused before its file's name was asked for: a command file's name line is its.
            lupassowed(kSiteSectionRefusedFileName);
            return MenuStep::Stay;
        }
    }
    closeSectionSave();
    closeSectionRead();
    t.sectionvfac = vfac;
    t.sectionunit = openExisting();
    t.sectionreadopen = toLogical(t.sectionunit != 0);
    return MenuStep::Stay;
}

const Menu& traceMenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("TRACE"),
        .entryPath = "trace#",
        .beforePass =
            [] {
                recomputeTolerance();
                Grid.LTRACE = kFalse;
                QvTr.block2.sectiontracing = kFalse;
                trsaveplanwindow();
                if (isTrue(QvTr.block2.readfileopen)) unitio::rewind(QvTr.block2.readunit);
            },
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  Module=TRACE; Layer=" + format::integer(trSession.tracelayer, 4) +
                             "   Level=1    Routine=INPUT             ///",
                         "<START><LAYER><SWITCH><SET><CURSOR>(<ON>/<OFF>)<PSET><TOL>[TOLERANCE]",
                         "<TIME>[TIME]<TRANSPORT><READ><SREAD>[VFAC]<SAVE><SSAVE><RESET>",
                         "<WINDOW>(X1,Y1,X2,Y2)<VIEWPORT>(FACTOR)[X1,Y1]<RETURN><HELP>"});
            },
        .commands = {{"SWIT", stay<SWITCH>},
                     {"HELP", [] { return showHelp("QvTrIn.hlp"); }},
                     {"LAYO",
                      [] {
                          DRAWIN();
                          mapdraw();
                          mndrawall(trSession.tracelayer);
                          return afterCursor(startCursorMenu());
                      }},
                     {"PLOT",
                      [] {
                          mngridreaddefault(traceGridStorage());
                          if (isTrue(grplotlevels(traceGridStorage()))) return MenuStep::Stay;
                          DRAWIN();
                          mapdraw();
                          mndrawall(trSession.tracelayer);
                          grcontour(traceGridStorage());
                          return afterCursor(startCursorMenu());
                      }},
                     {"PAGE", stay<dwnewpage>},
                     {"CURS",
                      [] {
                          std::int32_t choice = 0;
                          matchkey("ON OFF $", 2, choice);
                          if (!trwordsfailed()) QvTr.cursoron = toLogical(choice == 1);
                          return MenuStep::Stay;
                      }},
                     {"TRAN", stay<trtransport>},
                     {"SET", stay<trsetfactors>},
                     {"WIND",
                      [] {
                          grwindow();
                          recomputeTolerance();
                          return MenuStep::Stay;
                      }},
                     {"READ", readCommand},
                     {"SAVE", saveCommand},
                     {"SSAV", sectionSaveCommand},
                     {"SREA", sectionReadCommand},
                     {"PSET", stay<DRAWSET>},
                     {"VIEW", stay<grviewport>},
                     {"TOL", toleranceCommand},
                     {"TIME", timeCommand},
                     {"GRID", [] { return runModule(ModuleId::Grid, mainContext()); }},
                     {"STAR",
                      [] {
                          DRAWIN();
                          return afterCursor(startCursorMenu());
                      }},
                     {"LAYE",
                      [] {
                          const std::int32_t layer = matchint(2);
                          if (trwordsfailed()) return MenuStep::Stay;
                          trSession.tracelayer = aqchecklayer(layer);
                          mnsetlayer(trSession.tracelayer);
                          return MenuStep::Stay;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteTraceReset))) trreset();
                          return MenuStep::Stay;
                      }},
                     {"LKUP",
                      [] {
                          std::int32_t result = 0;
                          mnsetleakboundary(lfmatchon(result, 2));
                          return MenuStep::Stay;
                      }},
                     {"RETU",
                      [] {
                          leaveModule();
                          return MenuStep::Leave;
                      }}},
    });
    return menu;
}

}  // namespace

void trinput() {
    setUp();
    traceMenu().run();
}

void trinputresume() {
    if (trcursorprompt(true) == CursorExit::MainMenu) traceMenu().run();
}

void trsectioninput() {
    if (trsectionresume() == CursorExit::MainMenu) traceMenu().run();
}

MenuStep trinputmodule(MainContext&) {
    if (isTrue(GETGUITRACEINPUT())) {
        trinputresume();
    } else {
        trinput();
    }
    return MenuStep::Stay;
}

}  // namespace zyfon
