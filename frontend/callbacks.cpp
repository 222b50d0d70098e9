// The bridge callbacks of every front end. Each converts what the engine passes and forwards to
// the installed front end or its console; the few whose answer is the same for every front end
// (display sizes, pick radius, abort, TRACE exit) answer here.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/bridge/callbacks.h"
#include "engine/commands/entry.h"
#include "frontend/console_protocol.h"
#include "frontend/front_end.h"

namespace {

using zyfon::frontend::ConsoleProtocol;
using zyfon::frontend::frontEnd;
using zyfon::frontend::intStringToString;
using zyfon::frontend::LineSet;
using zyfon::frontend::ModelPush;
using zyfon::frontend::ViewRequest;
using zyfon::frontend::WindowSlot;

// Looks the console up through the installed front end at each call, so no reference to it is kept
// here. The engine passes scalars by pointer and text as an array of integer codes with a separate
// length; the callbacks read these and hand text on as std::string, and yes/no answers go back as
// 1 or 0. Apart from the guard in EDUMPMODELANDSTOP this file holds no state: drawing and model
// calls act on the front end, while entry mode, console flags and error count live in the
// ConsoleProtocol.
ConsoleProtocol& console() {
    return frontEnd().console();
}

// The longest model-script line the engine's script writers hand over.
constexpr int kModelLineLength = 256;

}  // namespace

extern "C" {

// Display.

void EOPENGUIDISPLAY() {
    frontEnd().openDisplay();
}

// Leaves both integers as the caller set them.
void EGETGUIDISPLAYSIZE(int*, int*) {}

void ESETGUIDISPLAYLIMITS(int*, int*) {}

void ESETGUIPENCOLOR(int* color) {
    frontEnd().setPenColor(*color);
}

// Only the low byte of the marker code goes on: 321 arrives as 65, and -1 as 255.
void EDRAWGUIMARKER(std::complex<double>* point, int* size, int* marker) {
    frontEnd().drawMarker(*point, *size, *marker & 0xFF);
}

// The centre comes as two consecutive floats, x then y, unlike the complex points of the marker
// and pen calls.
void EDRAWGUICIRCLE(float* centre, float* radius) {
    frontEnd().drawCircle({double{centre[0]}, double{centre[1]}}, double{*radius});
}

void EGETGUIPIXELSIZE(int* x, int* y) {
    *x = 1;
    *y = 1;
}

void EFLUSHGUIDISPLAY() {}

void ECLOSEGUIDISPLAY() {
    frontEnd().closeDisplay();
}

// The pen calls name no line set; only the begin, end, show and clear calls do.
void EMOVEGUIPEN(std::complex<double>* point) {
    frontEnd().movePen(*point);
}

void EDRAWGUILINE(std::complex<double>* point) {
    frontEnd().drawLine(*point);
}

void ESETGUILAYOUTKIND(int* kind) {
    frontEnd().setLayoutKind(*kind);
}

void ESETGUICANVASFLAG(int* flag) {
    frontEnd().setCanvasFlag(*flag);
}

// Line sets.

void ESHOWGUICONTOURS(int* show) {
    frontEnd().showLines(LineSet::Contours, *show);
}

void EBEGINGUICONTOURS(int* lineType) {
    frontEnd().beginLines(LineSet::Contours, *lineType);
}

void EENDGUICONTOURS() {
    frontEnd().endLines(LineSet::Contours);
}

void ECLEARGUICONTOURS() {
    frontEnd().clearLines(LineSet::Contours);
}

void ESHOWGUITRACES(int* show) {
    frontEnd().showLines(LineSet::Traces, *show);
}

void EBEGINGUITRACES(int* lineType) {
    frontEnd().beginLines(LineSet::Traces, *lineType);
}

void EENDGUITRACES() {
    frontEnd().endLines(LineSet::Traces);
}

void ECLEARGUITRACES() {
    frontEnd().clearLines(LineSet::Traces);
}

// Sections are begun, ended and cleared like the other two sets, but have no show callback.
void EBEGINGUISECTION(int* lineType) {
    frontEnd().beginLines(LineSet::Section, *lineType);
}

void EENDGUISECTION() {
    frontEnd().endLines(LineSet::Section);
}

void ECLEARGUISECTION() {
    frontEnd().clearLines(LineSet::Section);
}

// Canvas window.

void ESETGUIWINDOW(float* x1, float* y1, float* x2, float* y2) {
    frontEnd().setWindow(*x1, *y1, *x2, *y2);
}

void EFITGUIWINDOW() {
    frontEnd().fitWindow();
}

void ESAVEGUIWINDOW() {
    frontEnd().saveWindow(WindowSlot::Plot);
}

void ERESTOREGUIWINDOW() {
    frontEnd().restoreWindow(WindowSlot::Plot);
}

// A restore must name the slot its save used, hence a separate pair of callbacks for the section
// window.
void ESAVEGUISECTIONWINDOW() {
    frontEnd().saveWindow(WindowSlot::Section);
}

void ERESTOREGUISECTIONWINDOW() {
    frontEnd().restoreWindow(WindowSlot::Section);
}

// Console flags.

void ESETGUITRACEINPUT(int* inTrace) {
    console().inTrace = *inTrace != 0;
}

int EGETGUITRACEINPUT() {
    return console().inTrace ? 1 : 0;
}

// Nothing asks TRACE to return on its own: the console leaves TRACE with a "return" command.
int EGETGUITRACEEXIT() {
    return 0;
}

// True from beginFileLoad to endFileLoad. In that span a read that finds no stored command does
// not wait for the user but starts the return path.
int EGETGUIFILELOADING() {
    return console().loadingFile ? 1 : 0;
}

// The answer does not come back through this call: the console hands the path of the latest
// beginFileLoad to matchsetfile, cut to kFileNameLength with an error message if it is longer.
void EGETGUIFILENAME() {
    console().sendPendingFilePath();
}

void ESETGUISECTIONMODE(int* inSectionMode) {
    console().inSectionMode = *inSectionMode != 0;
}

int EGETGUISECTIONMODE() {
    return console().inSectionMode ? 1 : 0;
}

// Goes through a virtual setter, not straight to the field as the other flags do, so that a
// console can react to the change.
void ESETGUISECTIONINPUT(int* inSectionInput) {
    console().setInSectionInput(*inSectionInput != 0);
}

// Returns the count with this error included: the first one after a reset gives 1.
int ECOUNTGUIERROR() {
    return console().countError();
}

// Input.

void EREADGUIALINE(int* codes, int* length) {
    // On entry length is the room in codes, on return the number of codes written. A negative room
    // counts as 0; cast unclamped it would become a huge capacity.
    const std::size_t capacity = static_cast<std::size_t>(std::max(*length, 0));
    // The read may block here until the user enters a line. Bytes above 127 become negative codes
    // (0xE9 gives -23), which intStringToString turns back into the same byte.
    const std::vector<std::int32_t> line =
        zyfon::frontend::stringToIntString(console().pullAndPrepareCommand(), capacity);
    // Codes past the line's end are left untouched, so the engine must go by length: "ret" into 80
    // places writes 114, 101, 116 and sets length to 3.
    std::copy(line.begin(), line.end(), codes);
    *length = static_cast<int>(line.size());
}

// Replaces the stored path only; the entry mode and the position in the path stay as they are
// until setEntry. Fed from the start, "check#well#" moves the position from 0 to 6 to 11, its
// size, and the next read switches to User.
void ESETGUIENTRYPATH(int* codes, int* length) {
    console().setEntryPath(intStringToString(codes, *length));
}

// Still 1 after a path's last token is handed out, because the mode changes only at the next
// updateGuiEntry.
void EGUIFOLLOWSPATH(int* follows) {
    *follows = console().followsPath() ? 1 : 0;
}

void EGUIENTRYDROPPED() {
    console().entryDropped();
}

void EGETGUICURSOR(float* xy) {
    // Without a tool point the engine still gets a defined position, (0, 0), after the message.
    if (frontEnd().toolPoint(xy[0], xy[1])) return;
    frontEnd().showError(zyfon::frontend::kCursorMessage);
    xy[0] = 0.0f;
    xy[1] = 0.0f;
}

float EGETGUIPICKRADIUS() {
    return 0.0f;
}

float EGETGUIPIXELTOLERANCE() {
    return frontEnd().pixelTolerance();
}

int EGETGUITOOLPOINT() {
    return frontEnd().hasToolPoint() ? 1 : 0;
}

void ERESETGUITOOL() {
    frontEnd().resetTool();
}

// Output.

void EWRITEGUIOUTPUT(int* codes, int* length) {
    // A line that is shown also clears the console's need for a new prompt; a line dropped while a
    // path is fed leaves it set.
    console().addEngineLine(intStringToString(codes, *length));
}

// Feeds the error side of the console: the line is kept in errorLines even when its display is
// suppressed, and it appears while a path is fed, when output lines do not.
void EECHOGUICOMMAND(int* codes, int* length) {
    console().echoCommand(intStringToString(codes, *length));
}

void EPUTGUICHAR(int* code) {
    console().putCharacter(*code);
}

void ECLEARGUICONSOLE() {
    frontEnd().clearConsole();
}

void EWRITEGUIMODELLINE(int* codes, int* length) {
    // A negative length gives an empty line, since intStringToString clamps it to 0.
    std::string line = intStringToString(codes, std::min(*length, kModelLineLength));
    // Cuts at the first NUL: "well" followed by two NULs shrinks from 6 to 4 characters. Without a
    // NUL, find returns npos, the largest size_t, and the minimum keeps the full size.
    line.resize(std::min(line.size(), line.find('\0')));
    frontEnd().writeModelLine(line);
}

// View state.

void EPREPAREGUIUPDATE() {}

void EUPDATEGUIDISPLAY() {
    frontEnd().updateDisplay();
}

void ENOTIFYGUILAYER() {
    frontEnd().notifyLayer();
}

int EGETGUICALCULATING() {
    return frontEnd().isCalculating() ? 1 : 0;
}

int EGUIREADY() {
    return frontEnd().isReady() ? 1 : 0;
}

void EGUIREFRESHDONE() {}

int EGETGUIBOUNDARYCHECK() {
    return frontEnd().boundaryCheck() ? 1 : 0;
}

int EGETGUIHASBOUNDARY() {
    return frontEnd().hasBoundary() ? 1 : 0;
}

int EGETGUISTOPPING() {
    return frontEnd().stopping() ? 1 : 0;
}

// Model synchronisation.

void EPUSHGUIATARDS() {
    // The push calls carry only which part of the model changed hands, not its data.
    frontEnd().pushModel(ModelPush::Aquitards);
}

void EPUSHGUIVARELS() {
    frontEnd().pushModel(ModelPush::Varels);
}

void EPUSHGUICURVES() {
    frontEnd().pushModel(ModelPush::Curves);
}

void EPUSHGUIDENSITY() {
    frontEnd().pushModel(ModelPush::Density);
}

void EPUSHGUIWARELS() {
    frontEnd().pushModel(ModelPush::WellAreas);
}

void EPUSHGUIMODEL() {
    frontEnd().pushModel(ModelPush::Model);
}

void ESETGUIBOUNDINGPOLYGON(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                            int* flag) {
    // The nodes are copied out of the engine's array. A negative count is taken as 0, as it would
    // otherwise give assign a reversed range.
    zyfon::frontend::BoundingPolygon polygon;
    polygon.nodes.assign(nodes, nodes + std::max(*count, 0));
    polygon.key = intStringToString(key, *keyLength);
    polygon.flag = *flag;
    frontEnd().setBoundingPolygon(polygon);
}

void EGETGUIBOUNDINGPOLYGON(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                            int* flag) {
    // Works on its own copy of the polygon. Here count and keyLength are outputs only, so the
    // engine's arrays must have room for every node and key character.
    const zyfon::frontend::BoundingPolygon polygon = frontEnd().boundingPolygon();
    std::copy(polygon.nodes.begin(), polygon.nodes.end(), nodes);
    *count = static_cast<int>(polygon.nodes.size());
    // The cast through unsigned char keeps the codes in 0 to 255, where stringToIntString would
    // give negative ones for bytes above 127.
    std::transform(polygon.key.begin(), polygon.key.end(), key,
                   [](char c) { return static_cast<int>(static_cast<unsigned char>(c)); });
    *keyLength = static_cast<int>(polygon.key.size());
    *flag = polygon.flag;
}

void ERESETGUIMODEL() {
    frontEnd().resetModel();
}

// Progress.

void EBEGINGUICALCULATION() {
    frontEnd().beginCalculation();
}

void EENDGUICALCULATION() {
    frontEnd().endCalculation();
}

void EYIELDTONOTIFIER() {
    frontEnd().yieldToNotifier();
}

// Function keys and stop.

void ECAPTUREGUIFRAME() {
    // This call and those down to ESTOPGUI differ only in the request they pass, and none returns
    // an answer to the engine.
    frontEnd().request(ViewRequest::CaptureFrame);
}

void ETOGUIINPUTMODE() {
    frontEnd().request(ViewRequest::ToInputMode);
}

void ETOGUIRESULTSMODE() {
    frontEnd().request(ViewRequest::ToResultsMode);
}

void ETOGGLEGUILAYERDIALOG() {
    frontEnd().request(ViewRequest::ToggleLayerDialog);
}

void ETOGGLEGUICONSOLE() {
    frontEnd().request(ViewRequest::ToggleConsole);
}

void ETOGGLEGUISHORTCUTS() {
    frontEnd().request(ViewRequest::ToggleShortcuts);
}

void ETOGGLEGUIDEMO() {
    frontEnd().request(ViewRequest::ToggleDemo);
}

void ETOGGLEGUIBASEMAP() {
    frontEnd().request(ViewRequest::ToggleBasemap);
}

void ETOGGLEGUIMENUBAR() {
    frontEnd().request(ViewRequest::ToggleMenuBar);
}

void EHIDEGUIWINDOWS() {
    frontEnd().request(ViewRequest::HideWindows);
}

void EHIDEGUIALL() {
    frontEnd().request(ViewRequest::HideAll);
}

void ESTOPGUI() {
    frontEnd().request(ViewRequest::Stop);
}

// Aquifer settings.

int EGETGUIAQAUTO() {
    return frontEnd().aqAutomatic() ? 1 : 0;
}

void ESETGUIAQAUTO(int* automatic) {
    frontEnd().setAqAutomatic(*automatic != 0);
}

int EGETGUIAQORDER() {
    return frontEnd().aqOrderSetting();
}

void ESETGUIAQORDER(int* order) {
    frontEnd().setAqOrderSetting(*order);
}

int EGETGUIAQOVERSPEC() {
    return frontEnd().aqOverspecification();
}

void ESETGUIAQOVERSPEC(int* overspecification) {
    frontEnd().setAqOverspecification(*overspecification);
}

// Dialogs.

void ESETGUIGRIDTYPE(int* gridType) {
    frontEnd().setGridType(*gridType);
}

void ESETGUIGRIDSIZE(int* gridSize) {
    frontEnd().setGridSize(*gridSize);
}

// Messages and errors.

void ESHOWGUIERROR(int* codes, int* length) {
    // Before the front end is ready the message is dropped, not queued.
    if (frontEnd().isReady()) frontEnd().showError(intStringToString(codes, *length));
}

void EDUMPMODELANDSTOP(int* codes, int* length) {
    // Converted before guiend runs, so the text no longer depends on the engine's buffer.
    const std::string text = intStringToString(codes, *length);
    // The run ends here: the files the engine keeps open are finished first (once, should that
    // meet a fatal stop of its own).
    static bool ending = false;
    // If guiend itself stops fatally, the nested call finds the flag set, skips this block and
    // goes straight to the dump.
    if (!ending) {
        // The destructor clears the flag even when an exception leaves guiend.
        struct Ending {
            Ending() { ending = true; }
            Ending(const Ending&) = delete;
            Ending& operator=(const Ending&) = delete;
            ~Ending() { ending = false; }
        } scope;
        zyfon::guiend();
    }
    frontEnd().dumpModelAndStop(text);
}

int EGETGUIDIALOGCOMMAND() {
    return frontEnd().dialogCommand() ? 1 : 0;
}

void EGUIFONT() {
    frontEnd().showError(zyfon::frontend::kFontMessage);
}

void EGUILOGSIZE() {
    frontEnd().showError(zyfon::frontend::kLogSizeMessage);
}

int EGETGUIABORT() {
    return 0;
}

// Called by engine routines directly.

void EGUIGRIDCHANGED() {
    frontEnd().gridChanged();
}

void EGUISOLVED() {
    frontEnd().solved();
}

// useDefaults goes on as the raw integer, and the contour values are passed whatever it says, so
// the choice between them is the front end's.
void ESETGUICONTOURS(int* useDefaults, int* count, float* minimum, float* increment,
                     float* maximum) {
    frontEnd().setContours(*useDefaults, *count, *minimum, *increment, *maximum);
}

}  // extern "C"
