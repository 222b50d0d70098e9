// The engine-side stubs: each converts its arguments and calls its one front-end callback.
// Callbacks take non-const pointers; values the stub only reads are copied into locals first, so
// the caller's constants are never handed out for writing.
#include "engine/bridge/stubs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/base/text.h"
#include "engine/bridge/callbacks.h"
#include "engine/bridge/conversions.h"

namespace zyfon {

namespace {

// Engine logical to the front end's 1/0.
int toFrontEnd(Logical value) {
    // isTrue() tests the lowest bit, so the engine's -1 crosses as 1, and 0 stays 0.
    return isTrue(value) ? 1 : 0;
}

// The front end's nonzero/zero answer to an engine logical.
Logical fromFrontEnd(int value) {
    // Normalising matters because the engine tests the lowest bit: an answer of 2 would read as
    // false if it were passed on unchanged, but becomes -1 here and reads as true.
    return value != 0 ? kTrue : kFalse;
}

// A line-type or other integer argument handed on by pointer.
template <void (*Callback)(int*)>
void passInteger(const std::int32_t& value) {
    // The callback gets the address of this local, so anything it writes there ends with the call
    // and never reaches the engine's variable.
    int copy = value;
    Callback(&copy);
}

// The callback is a template argument, so each stub names its target at compile time. Use this
// form rather than passInteger for a logical, since passInteger would hand over -1 where the front
// end expects 1.
template <void (*Callback)(int*)>
void passLogical(const Logical& value) {
    int copy = toFrontEnd(value);
    Callback(&copy);
}

// Engine text through CONVERTASTRINGTOISTRING into a callback that takes an integer string.
template <void (*Callback)(int*, int*)>
void passText(std::string_view text) {
    // Each call has its own 1000 codes (4000 bytes of stack). A shared buffer would be overwritten
    // when the conversion itself reports an error through SHOWGUIERROR, which comes back through
    // this function before the outer text is delivered.
    std::array<std::int32_t, kBridgeTextCapacity> codes;
    // Goes into the conversion as the room in `codes`; the same variable is then handed to the
    // callback as the length of the text.
    std::int32_t count = kBridgeTextCapacity;
    CONVERTASTRINGTOISTRING(text, codes.data(), count);
    Callback(codes.data(), &count);
}

}  // namespace

// The format is not checked against its arguments here, so it must take at most two integer
// conversions such as "%d", in the order a, b.
FixedText<kBridgeMessageLength> messageText(const char* format, std::int32_t a, std::int32_t b) {
    // One character more than the message leaves room for the terminator: snprintf cuts a longer
    // text to 200 characters, and the zero fill keeps the buffer terminated in any case.
    std::array<char, kBridgeMessageLength + 1> formatted{};
    std::snprintf(formatted.data(), formatted.size(), format, a, b);
    return FixedText<kBridgeMessageLength>(formatted.data());
}

// Display.

void OPENGUIDISPLAY() {
    EOPENGUIDISPLAY();
}

// The results are written straight into the caller's variables. This relies on std::int32_t being
// int, as do the other stubs that hand over the address of an engine integer.
void GETGUIDISPLAYSIZE(std::int32_t& width, std::int32_t& height) {
    EGETGUIDISPLAYSIZE(&width, &height);
}

void SETGUIDISPLAYLIMITS(const std::int32_t& first, const std::int32_t& second) {
    int a = first;
    int b = second;
    ESETGUIDISPLAYLIMITS(&a, &b);
}

void SETGUIPENCOLOR(const std::int32_t& color) {
    passInteger<ESETGUIPENCOLOR>(color);
}

void DRAWGUIMARKER(const Complex& point, const std::int32_t& size, const std::int32_t& marker) {
    Complex p = point;
    int s = size;
    int m = marker;
    EDRAWGUIMARKER(&p, &s, &m);
}

// The front end takes the centre as two consecutive floats, x then y, so the complex value is
// unpacked into an array. GETGUICURSOR packs the same layout the other way.
void DRAWGUICIRCLE(const ComplexF& centre, const float& radius) {
    float xy[2] = {centre.real(), centre.imag()};
    float r = radius;
    EDRAWGUICIRCLE(xy, &r);
}

void GETGUIPIXELSIZE(std::int32_t& x, std::int32_t& y) {
    EGETGUIPIXELSIZE(&x, &y);
}

void FLUSHGUIDISPLAY() {
    EFLUSHGUIDISPLAY();
}

void CLOSEGUIDISPLAY() {
    ECLOSEGUIDISPLAY();
}

void MOVEGUIPEN(const Complex& point) {
    Complex p = point;
    EMOVEGUIPEN(&p);
}

void DRAWGUILINE(const Complex& point) {
    Complex p = point;
    EDRAWGUILINE(&p);
}

void SETGUILAYOUTKIND(const std::int32_t& kind) {
    passInteger<ESETGUILAYOUTKIND>(kind);
}

void SETGUICANVASFLAG(const std::int32_t& flag) {
    passInteger<ESETGUICANVASFLAG>(flag);
}

// Line sets.

void SHOWGUICONTOURS(const Logical& show) {
    passLogical<ESHOWGUICONTOURS>(show);
}

void BEGINGUICONTOURS(const std::int32_t& lineType) {
    passInteger<EBEGINGUICONTOURS>(lineType);
}

void ENDGUICONTOURS() {
    EENDGUICONTOURS();
}

void CLEARGUICONTOURS() {
    ECLEARGUICONTOURS();
}

// Only the flag changes its form on the way (-1 to 1); the count and the three levels cross as
// they are, with no check that they agree with one another.
void SETGUICONTOURS(const Logical& useDefaults, const std::int32_t& count, const float& first,
                    const float& increment, const float& last) {
    int defaults = isTrue(useDefaults) ? 1 : 0;
    int n = count;
    float minimum = first;
    float step = increment;
    float maximum = last;
    ESETGUICONTOURS(&defaults, &n, &minimum, &step, &maximum);
}

void SHOWGUITRACES(const Logical& show) {
    passLogical<ESHOWGUITRACES>(show);
}

void BEGINGUITRACES(const std::int32_t& lineType) {
    passInteger<EBEGINGUITRACES>(lineType);
}

void ENDGUITRACES() {
    EENDGUITRACES();
}

void CLEARGUITRACES() {
    ECLEARGUITRACES();
}

void BEGINGUISECTION(const std::int32_t& lineType) {
    passInteger<EBEGINGUISECTION>(lineType);
}

void ENDGUISECTION() {
    EENDGUISECTION();
}

void CLEARGUISECTION() {
    ECLEARGUISECTION();
}

// Canvas window.

void SETGUIWINDOW(const float& x1, const float& y1, const float& x2, const float& y2) {
    float a = x1;
    float b = y1;
    float c = x2;
    float d = y2;
    ESETGUIWINDOW(&a, &b, &c, &d);
}

void FITGUIWINDOW() {
    EFITGUIWINDOW();
}

void SAVEGUIWINDOW() {
    ESAVEGUIWINDOW();
}

void RESTOREGUIWINDOW() {
    ERESTOREGUIWINDOW();
}

void SAVEGUISECTIONWINDOW() {
    ESAVEGUISECTIONWINDOW();
}

void RESTOREGUISECTIONWINDOW() {
    ERESTOREGUISECTIONWINDOW();
}

// Console flags.

void SETGUITRACEINPUT(const Logical& inTrace) {
    passLogical<ESETGUITRACEINPUT>(inTrace);
}

Logical GETGUITRACEINPUT() {
    return fromFrontEnd(EGETGUITRACEINPUT());
}

Logical GETGUITRACEEXIT() {
    return fromFrontEnd(EGETGUITRACEEXIT());
}

Logical GETGUIFILELOADING() {
    return fromFrontEnd(EGETGUIFILELOADING());
}

void GETGUIFILENAME() {
    EGETGUIFILENAME();
}

void SETGUISECTIONMODE(const Logical& inSectionMode) {
    passLogical<ESETGUISECTIONMODE>(inSectionMode);
}

Logical GETGUISECTIONMODE() {
    return fromFrontEnd(EGETGUISECTIONMODE());
}

void SETGUISECTIONINPUT(const Logical& inSectionInput) {
    passLogical<ESETGUISECTIONINPUT>(inSectionInput);
}

std::int32_t COUNTGUIERROR() {
    return ECOUNTGUIERROR();
}

// Input.

void READGUIALINE(std::span<char> line, std::int32_t& length) {
    // This must come before the callback, which receives `length` as the room it may fill: a
    // larger value would let it write past the 80 codes below. The fatal stop does not return, so
    // the rest runs with exactly 80.
    if (length != kLineLength) {
        // The view points into a temporary message, which lives until the end of this full
        // statement and so outlasts the call.
        DUMPMODELANDSTOP(messageText("ALINE length not consistent with ILINE in READGUIALINE:"
                                     " ILINE = %d, expected %d",
                                     length, kLineLength)
                             .view());
    }
    std::array<std::int32_t, kLineLength> codes{};
    // `length` changes its meaning here: 80 going in, the number of characters read coming out.
    EREADGUIALINE(codes.data(), &length);
    // The caller's variable may be shorter than 80, so the smaller size bounds both the conversion
    // and the blank fill.
    const std::int32_t room = std::min(kLineLength, static_cast<std::int32_t>(line.size()));
    // The returned count is not relied on: with a 60-character `line`, an answer of 75 becomes 60,
    // and a negative one becomes 0, which gives an all-blank line.
    length = std::clamp(length, 0, room);
    CONVERTISTRINGTOASTRING(codes.data(), line, length);
    // Clears what an earlier, longer line left behind. In a variable longer than 80 characters,
    // the part beyond 80 keeps its old content.
    std::fill(line.begin() + length, line.begin() + room, ' ');
}

void SETGUIENTRYPATH(std::string_view path, const std::int32_t& length) {
    // Limits the count to the characters `path` really has, and keeps it from going negative,
    // which the cast below would turn into a huge size.
    int n = std::clamp(length, 0, static_cast<std::int32_t>(path.size()));
    // Sized to the path itself, so the 1000-character limit of passText does not apply here. For
    // an empty path data() may be null, and the callback is given a count of 0.
    std::vector<std::int32_t> codes(static_cast<std::size_t>(n));
    matchtoistring(path, codes, n);
    ESETGUIENTRYPATH(codes.data(), &n);
}

void GUIENTRYDROPPED() {
    EGUIENTRYDROPPED();
}

Logical GUIFOLLOWSPATH() {
    // Stays false if the callback leaves it unset.
    int follows = 0;
    EGUIFOLLOWSPATH(&follows);
    return follows;
}

ComplexF GETGUICURSOR() {
    float xy[2] = {0.0f, 0.0f};
    EGETGUICURSOR(xy);
    return {xy[0], xy[1]};
}

float GETGUIPICKRADIUS() {
    return EGETGUIPICKRADIUS();
}

float GETGUIPIXELTOLERANCE() {
    return EGETGUIPIXELTOLERANCE();
}

Logical GETGUITOOLPOINT() {
    // True arrives as 1, not -1, so callers must test it with isTrue() and not compare it with
    // kTrue. The same holds for the other stubs that return the callback's answer directly.
    return EGETGUITOOLPOINT();
}

void RESETGUITOOL() {
    ERESETGUITOOL();
}

Logical READGUIREAL(std::string_view text, double& value) {
    // Left uninitialised on purpose: the first n codes are filled below, and n tells the callback
    // where to stop.
    std::array<std::int32_t, kLineLength> codes;
    int n = std::min(static_cast<std::int32_t>(text.size()), kLineLength);
    // Without the cast, a character above 127 could become a negative code where char is signed:
    // byte 0xE9 crosses as 233 rather than -23.
    for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(text[i]);
    return fromFrontEnd(EREADGUIREAL(codes.data(), &n, &value));
}

// Output.

void WRITEGUIOUTPUT(const std::int32_t* codes, const std::int32_t& length) {
    // The length is copied but the codes are not: the callback sees the engine's own array, which
    // must stay valid until it returns.
    int n = length;
    // The callback only reads the text.
    EWRITEGUIOUTPUT(const_cast<std::int32_t*>(codes), &n);
}

void ECHOGUICOMMAND(const std::int32_t* codes, const std::int32_t& length) {
    int n = length;
    // The callback only reads the text.
    EECHOGUICOMMAND(const_cast<std::int32_t*>(codes), &n);
}

void PUTGUICHAR(const std::int32_t& code) {
    passInteger<EPUTGUICHAR>(code);
}

void CLEARGUICONSOLE() {
    ECLEARGUICONSOLE();
}

// Takes the passText route, so the line is subject to its trimming and 1000-character limit,
// unlike WRITEGUIOUTPUT, which sends codes the engine has already converted.
void WRITEGUIMODELLINE(std::string_view text) {
    passText<EWRITEGUIMODELLINE>(text);
}

// View state.

void PREPAREGUIUPDATE() {
    EPREPAREGUIUPDATE();
}

void UPDATEGUIDISPLAY() {
    EUPDATEGUIDISPLAY();
}

void GUIGRIDCHANGED() {
    EGUIGRIDCHANGED();
}

void GUISOLVED() {
    EGUISOLVED();
}

void NOTIFYGUILAYER() {
    ENOTIFYGUILAYER();
}

Logical GETGUICALCULATING() {
    return fromFrontEnd(EGETGUICALCULATING());
}

Logical GUIREADY() {
    return EGUIREADY();
}

void GUIREFRESHDONE() {
    EGUIREFRESHDONE();
}

Logical GETGUIBOUNDARYCHECK() {
    return EGETGUIBOUNDARYCHECK();
}

Logical GETGUIHASBOUNDARY() {
    return EGETGUIHASBOUNDARY();
}

Logical GETGUISTOPPING() {
    return fromFrontEnd(EGETGUISTOPPING());
}

// Model synchronisation.

void PUSHGUIATARDS() {
    EPUSHGUIATARDS();
}

void PUSHGUIVARELS() {
    EPUSHGUIVARELS();
}

void PUSHGUICURVES() {
    EPUSHGUICURVES();
}

void PUSHGUIDENSITY() {
    EPUSHGUIDENSITY();
}

void PUSHGUIWARELS() {
    EPUSHGUIWARELS();
}

void PUSHGUIMODEL() {
    EPUSHGUIMODEL();
}

void SETGUIBOUNDINGPOLYGON(const Complex* nodes, const std::int32_t& count, const std::int32_t* key,
                           const std::int32_t& keyLength, const std::int32_t& flag) {
    // The three integers are copied, while the node and key arrays are passed in place to avoid
    // copying a whole polygon.
    int n = count;
    int m = keyLength;
    int f = flag;
    // The callback only reads the nodes and the key.
    ESETGUIBOUNDINGPOLYGON(const_cast<Complex*>(nodes), &n, const_cast<std::int32_t*>(key), &m, &f);
}

void GETGUIBOUNDINGPOLYGON(Complex* nodes, std::int32_t& count, std::int32_t* key,
                           std::int32_t& keyLength, std::int32_t& flag) {
    // All five arguments are the caller's own storage. No bound is applied here, so the caller
    // must provide arrays large enough for the polygon and its key.
    EGETGUIBOUNDINGPOLYGON(nodes, &count, key, &keyLength, &flag);
}

void RESETGUIMODEL() {
    ERESETGUIMODEL();
}

// Progress.

void BEGINGUICALCULATION() {
    EBEGINGUICALCULATION();
}

void ENDGUICALCULATION() {
    EENDGUICALCULATION();
}

void YIELDTONOTIFIER() {
    EYIELDTONOTIFIER();
}

// Function keys and stop.

void CAPTUREGUIFRAME() {
    ECAPTUREGUIFRAME();
}

void TOGUIINPUTMODE() {
    ETOGUIINPUTMODE();
}

void TOGUIRESULTSMODE() {
    ETOGUIRESULTSMODE();
}

void TOGGLEGUILAYERDIALOG() {
    ETOGGLEGUILAYERDIALOG();
}

void TOGGLEGUICONSOLE() {
    ETOGGLEGUICONSOLE();
}

void TOGGLEGUISHORTCUTS() {
    ETOGGLEGUISHORTCUTS();
}

void TOGGLEGUIDEMO() {
    ETOGGLEGUIDEMO();
}

void TOGGLEGUIBASEMAP() {
    ETOGGLEGUIBASEMAP();
}

void TOGGLEGUIMENUBAR() {
    ETOGGLEGUIMENUBAR();
}

void HIDEGUIWINDOWS() {
    EHIDEGUIWINDOWS();
}

void HIDEGUIALL() {
    EHIDEGUIALL();
}

void STOPGUI() {
    ESTOPGUI();
}

// Aquifer settings.

Logical GETGUIAQAUTO() {
    return fromFrontEnd(EGETGUIAQAUTO());
}

// Together with GETGUIAQAUTO this makes a round trip: -1 is stored as 1 and comes back as -1.
void SETGUIAQAUTO(const Logical& automatic) {
    passLogical<ESETGUIAQAUTO>(automatic);
}

std::int32_t GETGUIAQORDER() {
    return EGETGUIAQORDER();
}

void SETGUIAQORDER(const std::int32_t& order) {
    passInteger<ESETGUIAQORDER>(order);
}

std::int32_t GETGUIAQOVERSPEC() {
    return EGETGUIAQOVERSPEC();
}

void SETGUIAQOVERSPEC(const std::int32_t& overspecification) {
    passInteger<ESETGUIAQOVERSPEC>(overspecification);
}

// Dialogs.

void SETGUIGRIDTYPE(const std::int32_t& gridType) {
    passInteger<ESETGUIGRIDTYPE>(gridType);
}

void SETGUIGRIDSIZE(const std::int32_t& gridSize) {
    passInteger<ESETGUIGRIDSIZE>(gridSize);
}

// Messages and errors.

void SHOWGUIERROR(std::string_view text) {
    // Also reached from inside a conversion when a text does not fit, so it can run while another
    // passText is still on the stack.
    passText<ESHOWGUIERROR>(text);
}

// The text is delivered before the process ends. The exit is also what keeps the [[noreturn]]
// promise, on which READGUIALINE relies after its length check. It does not unwind the stack, so
// destructors of the callers' locals do not run.
void DUMPMODELANDSTOP(std::string_view text) {
    passText<EDUMPMODELANDSTOP>(text);
    // The front end's fatal path does not come back; should one ever return, the stop still
    // happens here.
    std::exit(1);
}

Logical GETGUIDIALOGCOMMAND() {
    return EGETGUIDIALOGCOMMAND();
}

void GUIFONT() {
    EGUIFONT();
}

void GUILOGSIZE() {
    EGUILOGSIZE();
}

// Comparisons.

Logical EQUALGUIREAL5(const float& a, const float& b) {
    // Equality of printed text is not a tolerance: under "%.5le", 1.000001 and 1.000002 both print
    // 1.00000e+00 and are equal, while the closer pair 1.0000049 and 1.0000051 falls on two sides
    // of a rounding step and differs.
    float x = a;
    float y = b;
    return EEQUALGUIREAL5(&x, &y);
}

Logical EQUALGUIDOUBLE15(const double& a, const double& b) {
    // At "%.15le" even neighbouring doubles can be equal: 1 and the next double, about 2.2e-16
    // above it, print alike.
    double x = a;
    double y = b;
    return EEQUALGUIDOUBLE15(&x, &y);
}

Logical EQUALGUIPOINT(const Complex& a, const Complex& b) {
    Complex x = a;
    Complex y = b;
    return EEQUALGUIPOINT(&x, &y);
}

// Miscellaneous and files.

Logical GUIACTIVE() {
    return kTrue;
}

std::int32_t GETGUIOPSYS() {
    // Starts as 0, which is neither system code; if it is left unset, the engine builds paths with
    // slashes, as for any value other than 1.
    int code = 0;
    EGETGUIOPSYS(&code);
    return code;
}

Logical GETGUIABORT() {
    return EGETGUIABORT();
}

}  // namespace zyfon
