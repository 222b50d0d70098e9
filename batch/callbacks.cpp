// The headless front end's bridge callbacks. Drawing and canvas calls go to the draw log, other
// front-end actions to the event list, console traffic to the headless console; questions the
// window would answer from a tool, a dialog or the model container get the answer the window
// gives when none is there.
#include <algorithm>
#include <string>
#include <string_view>

#include "batch/headless.h"
#include "engine/bridge/callbacks.h"

namespace {

using zyfon::batch::headless;

// The engine passes text as one integer per character with the length by address. Zero codes stay
// in the result, so a caller that wants the text to end at the first zero must cut it itself, as
// EWRITEGUIMODELLINE does.
std::string text(const int* codes, const int* length) {
    std::string s;
    // A negative length counts as zero; cast to std::size_t unchecked, it would ask reserve for an
    // enormous size.
    const int n = std::max(*length, 0);
    s.reserve(static_cast<std::size_t>(n));
    // The low byte of each code is kept: 321 (0x141) becomes 0x41, the letter A.
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(codes[i] & 0xFF));
    return s;
}

void draw(std::string_view name, std::vector<double> values = {}) {
    headless().drawLog().record(name, std::move(values));
}

void event(std::string_view name, std::vector<double> values = {}) {
    headless().event(name, std::move(values));
}

// The messages the window shows in a box with the title "Error".
constexpr std::string_view kFontMessage = "The command <FONT> is no longer supported";
constexpr std::string_view kLogSizeMessage = "It is no longer necessary to set the text log size.";
constexpr std::string_view kCursorMessage =
    "This command requires a coordinate. Please select a tool, for example the 'CR' (Cross) "
    "tool, and use it to select a point.";

}  // namespace

extern "C" {

// Display.

void EOPENGUIDISPLAY() {
    draw("OPENGUIDISPLAY");
}

// Both arguments stay as the caller set them, since no size is written back.
void EGETGUIDISPLAYSIZE(int*, int*) {}

void ESETGUIDISPLAYLIMITS(int*, int*) {}

void ESETGUIPENCOLOR(int* color) {
    // The explicit double() is required: inside a braced list, int to double is a narrowing
    // conversion and does not compile. Float values need no cast.
    draw("SETGUIPENCOLOR", {double(*color)});
}

void EDRAWGUIMARKER(std::complex<double>* point, int* size, int* marker) {
    // The marker is cut to its low byte, so 299 (0x12B) is recorded as 43.
    draw("DRAWGUIMARKER", {point->real(), point->imag(), double(*size), double(*marker & 0xFF)});
}

// The centre comes as two floats, not as a complex number like the other points. Widening keeps
// the single-precision value, so a radius of 0.1f appears in a text dump as 0.10000000149011612.
void EDRAWGUICIRCLE(float* centre, float* radius) {
    draw("DRAWGUICIRCLE", {centre[0], centre[1], *radius});
}

void EGETGUIPIXELSIZE(int* x, int* y) {
    *x = 1;
    *y = 1;
}

void EFLUSHGUIDISPLAY() {}

void ECLOSEGUIDISPLAY() {
    draw("CLOSEGUIDISPLAY");
}

void EMOVEGUIPEN(std::complex<double>* point) {
    draw("MOVEGUIPEN", {point->real(), point->imag()});
}

// The entry holds one point and not the other end of the line, so the order of entries in the draw
// log matters to whoever reads it.
void EDRAWGUILINE(std::complex<double>* point) {
    draw("DRAWGUILINE", {point->real(), point->imag()});
}

void ESETGUILAYOUTKIND(int* kind) {
    draw("SETGUILAYOUTKIND", {double(*kind)});
}

void ESETGUICANVASFLAG(int* flag) {
    draw("SETGUICANVASFLAG", {double(*flag)});
}

// Line sets.

void ESHOWGUICONTOURS(int* show) {
    draw("SHOWGUICONTOURS", {double(*show)});
}

// Pen and line entries do not name a line set. Their place between this entry and the matching end
// entry is what ties them to the contours.
void EBEGINGUICONTOURS(int* lineType) {
    draw("BEGINGUICONTOURS", {double(*lineType)});
}

void EENDGUICONTOURS() {
    draw("ENDGUICONTOURS");
}

void ECLEARGUICONTOURS() {
    draw("CLEARGUICONTOURS");
}

void ESHOWGUITRACES(int* show) {
    draw("SHOWGUITRACES", {double(*show)});
}

void EBEGINGUITRACES(int* lineType) {
    draw("BEGINGUITRACES", {double(*lineType)});
}

void EENDGUITRACES() {
    draw("ENDGUITRACES");
}

void ECLEARGUITRACES() {
    draw("CLEARGUITRACES");
}

void EBEGINGUISECTION(int* lineType) {
    draw("BEGINGUISECTION", {double(*lineType)});
}

void EENDGUISECTION() {
    draw("ENDGUISECTION");
}

void ECLEARGUISECTION() {
    draw("CLEARGUISECTION");
}

// Canvas window. There is no canvas whose window could be handed back to the engine, so fitting
// leaves the engine's own window as it is.

void ESETGUIWINDOW(float* x1, float* y1, float* x2, float* y2) {
    draw("SETGUIWINDOW", {*x1, *y1, *x2, *y2});
}

void EFITGUIWINDOW() {
    draw("FITGUIWINDOW");
}

// Just the call is logged. No window is stored, so the matching restore has nothing to give back.
void ESAVEGUIWINDOW() {
    draw("SAVEGUIWINDOW");
}

void ERESTOREGUIWINDOW() {
    draw("RESTOREGUIWINDOW");
}

void ESAVEGUISECTIONWINDOW() {
    draw("SAVEGUISECTIONWINDOW");
}

void ERESTOREGUISECTIONWINDOW() {
    draw("RESTOREGUISECTIONWINDOW");
}

// Console flags.

void ESETGUITRACEINPUT(int* inTrace) {
    // Any nonzero value sets the flag, and EGETGUITRACEINPUT reads it back as 1: after setting 5,
    // the engine gets 1.
    headless().inTrace = *inTrace != 0;
}

int EGETGUITRACEINPUT() {
    return headless().inTrace ? 1 : 0;
}

int EGETGUITRACEEXIT() {
    return 0;
}

int EGETGUIFILELOADING() {
    return headless().loadingFile ? 1 : 0;
}

void EGETGUIFILENAME() {
    headless().sendPendingFilePath();
}

void ESETGUISECTIONMODE(int* inSectionMode) {
    headless().inSectionMode = *inSectionMode != 0;
}

int EGETGUISECTIONMODE() {
    return headless().inSectionMode ? 1 : 0;
}

void ESETGUISECTIONINPUT(int* inSectionInput) {
    headless().inSectionInput = *inSectionInput != 0;
}

int ECOUNTGUIERROR() {
    return headless().countError();
}

// Input.

void EREADGUIALINE(int* codes, int* length) {
    const std::size_t capacity = static_cast<std::size_t>(std::max(*length, 0));
    const std::vector<std::int32_t> line =
        headless().toIntString(headless().pullAndPrepareCommand(), capacity);
    // The copy makes no check of its own; it relies on toIntString keeping the line within the
    // capacity passed to it.
    std::copy(line.begin(), line.end(), codes);
    *length = static_cast<int>(line.size());
}

void ESETGUIENTRYPATH(int* codes, int* length) {
    headless().setEntryPath(text(codes, length));
}

void EGUIFOLLOWSPATH(int* follows) {
    *follows = headless().followsPath() ? 1 : 0;
}

// The coordinates are set to zero after the message, so the engine continues with defined values
// although no point was picked.
void EGETGUICURSOR(float* xy) {
    headless().showMessage(kCursorMessage);
    xy[0] = 0.0f;
    xy[1] = 0.0f;
}

float EGETGUIPICKRADIUS() {
    return 0.0f;
}

float EGETGUIPIXELTOLERANCE() {
    return 0.0f;
}

int EGETGUITOOLPOINT() {
    return 0;
}

void ERESETGUITOOL() {}

// Output.

void EWRITEGUIOUTPUT(int* codes, int* length) {
    headless().addEngineLine(text(codes, length));
}

void EECHOGUICOMMAND(int* codes, int* length) {
    headless().echoCommand(text(codes, length));
}

void EPUTGUICHAR(int* code) {
    headless().appendCharacter(*code);
}

void ECLEARGUICONSOLE() {
    event("CLEARGUICONSOLE");
}

void EWRITEGUIMODELLINE(int* codes, int* length) {
    constexpr int kModelLineLength = 256;
    // At most 256 codes are read, so a length of 300 gives 256. A negative length passes through
    // here and becomes zero in text().
    const int n = std::min(*length, kModelLineLength);
    std::string line = text(codes, &n);
    // The line ends at its first zero code: five codes with a zero in third place leave two
    // characters. Without a zero, find returns npos, the largest size, and the minimum keeps the
    // whole line.
    line.resize(std::min(line.size(), line.find('\0')));
    headless().writeModelLine(line);
}

// View state.

void EPREPAREGUIUPDATE() {}

void EUPDATEGUIDISPLAY() {
    event("UPDATEGUIDISPLAY");
}

void ENOTIFYGUILAYER() {
    event("NOTIFYGUILAYER");
}

int EGETGUICALCULATING() {
    // The counter is a nesting depth, so a solve inside a file load (depth 2) still answers 1.
    return headless().calculating > 0 ? 1 : 0;
}

int EGUIREADY() {
    return headless().ready ? 1 : 0;
}

void EGUIREFRESHDONE() {}

int EGETGUIBOUNDARYCHECK() {
    return 0;
}

int EGETGUIHASBOUNDARY() {
    return 0;
}

int EGETGUISTOPPING() {
    return headless().stopRequested() ? 1 : 0;
}

// Model synchronisation: there are no front-end objects to push.

void EPUSHGUIATARDS() {}

void EPUSHGUIVARELS() {}

void EPUSHGUICURVES() {}

void EPUSHGUIDENSITY() {}

void EPUSHGUIWARELS() {}

void EPUSHGUIMODEL() {}

// The event's values are the count, the flag, x and y of each node, then the key's character
// codes. The key length is not stored: the key starts at index 2 + 2 * count, so with two nodes it
// starts at index 6.
void ESETGUIBOUNDINGPOLYGON(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                            int* flag) {
    std::vector<double> values{double(*count), double(*flag)};
    for (int i = 0; i < *count; ++i) {
        values.push_back(nodes[i].real());
        values.push_back(nodes[i].imag());
    }
    // Going through unsigned char keeps codes above 127 positive: 0xE9 is recorded as 233, not as
    // -23 where char is signed.
    for (char c : text(key, keyLength)) values.push_back(static_cast<unsigned char>(c));
    event("SETGUIBOUNDINGPOLYGON", std::move(values));
}

// No model container holds a bounding polygon.
void EGETGUIBOUNDINGPOLYGON(std::complex<double>*, int* count, int*, int* keyLength, int* flag) {
    *count = 0;
    *keyLength = 0;
    *flag = 0;
}

void ERESETGUIMODEL() {
    event("RESETGUIMODEL");
}

// Progress.

void EBEGINGUICALCULATION() {
    // Calls made before the front end is ready are not counted, so the set-up pass leaves the
    // depth alone.
    if (headless().ready) ++headless().calculating;
}

void EENDGUICALCULATION() {
    // The test for a positive depth matters when a begin was skipped before the front end was
    // ready and its end arrives afterwards: the depth stays 0 instead of becoming -1.
    if (headless().ready && headless().calculating > 0) --headless().calculating;
}

void EYIELDTONOTIFIER() {
    if (headless().ready) headless().countYield();
}

// Function keys and stop.

void ECAPTUREGUIFRAME() {
    event("CAPTUREGUIFRAME");
}

void ETOGUIINPUTMODE() {
    event("TOGUIINPUTMODE");
}

void ETOGUIRESULTSMODE() {
    event("TOGUIRESULTSMODE");
}

void ETOGGLEGUILAYERDIALOG() {
    event("TOGGLEGUILAYERDIALOG");
}

void ETOGGLEGUICONSOLE() {
    event("TOGGLEGUICONSOLE");
}

void ETOGGLEGUISHORTCUTS() {
    event("TOGGLEGUISHORTCUTS");
}

void ETOGGLEGUIDEMO() {
    event("TOGGLEGUIDEMO");
}

void ETOGGLEGUIBASEMAP() {
    event("TOGGLEGUIBASEMAP");
}

void ETOGGLEGUIMENUBAR() {
    event("TOGGLEGUIMENUBAR");
}

void EHIDEGUIWINDOWS() {
    event("HIDEGUIWINDOWS");
}

void EHIDEGUIALL() {
    event("HIDEGUIALL");
}

// This returns to the engine, because requestStop just sets a flag. The flag takes effect when the
// engine asks EGETGUISTOPPING, when the console next wants a user line, or when another file or
// set of lines is to be run.
void ESTOPGUI() {
    event("STOPGUI");
    headless().requestStop();
}

// Aquifer settings.

int EGETGUIAQAUTO() {
    return headless().aqAuto ? 1 : 0;
}

void ESETGUIAQAUTO(int* automatic) {
    headless().aqAuto = *automatic != 0;
}

int EGETGUIAQORDER() {
    return headless().aqOrder;
}

void ESETGUIAQORDER(int* order) {
    headless().aqOrder = *order;
}

int EGETGUIAQOVERSPEC() {
    return headless().aqOverspec;
}

void ESETGUIAQOVERSPEC(int* overspecification) {
    headless().aqOverspec = *overspecification;
}

// Dialogs.

void ESETGUIGRIDTYPE(int* gridType) {
    headless().gridType = *gridType;
}

void ESETGUIGRIDSIZE(int* gridSize) {
    headless().gridSize = *gridSize;
}

// Messages and errors.

void ESHOWGUIERROR(int* codes, int* length) {
    // Before the front end is ready the text is dropped and does not reach the transcript either.
    // The fatal stop below has no such condition.
    if (headless().ready) headless().showMessage(text(codes, length));
}

// Control does not come back from here: fatalStop either throws FatalStop through the engine's
// calls or ends the process with exit code 1.
void EDUMPMODELANDSTOP(int* codes, int* length) {
    headless().fatalStop(text(codes, length));
}

int EGETGUIDIALOGCOMMAND() {
    return 0;
}

void EGUIFONT() {
    headless().showMessage(kFontMessage);
}

void EGUILOGSIZE() {
    headless().showMessage(kLogSizeMessage);
}

int EGETGUIABORT() {
    return 0;
}

// Called by engine routines directly.

void EGUIGRIDCHANGED() {
    event("GUIGRIDCHANGED");
}

void EGUISOLVED() {
    event("GUISOLVED");
}

void ESETGUICONTOURS(int* useDefaults, int* count, float* minimum, float* increment,
                     float* maximum) {
    // The values keep the order of the arguments, and HeadlessFrontEnd::setContours records the
    // same five, so both routes give events of the same form.
    event("SETGUICONTOURS", {double(*useDefaults), double(*count), *minimum, *increment, *maximum});
}

}  // extern "C"
