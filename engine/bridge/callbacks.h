// The front end's side of the bridge: every function the engine calls in the front end.
//
// Each engine-side stub (stubs.h) converts its arguments and calls exactly one of these, named
// `E` + the stub's name; engine code outside engine/bridge/stubs.cpp never calls them. Every
// argument is a pointer to the caller's variable. Logical values
// arrive as 1 or 0 and logical results are returned as 1 or 0. Text arrives as an integer string:
// one character code per `int`, with its exact length.
//
// They are defined once, in frontend/callbacks.cpp, for both front ends, the window (gui/) and the
// headless front end (batch/): each converts what the engine passes and forwards to the front end
// installed there (frontend/front_end.h), which each front end implements. The callbacks whose
// answer does not depend on the front end (number parsing, the 5- and 15-digit comparisons and the
// operating-system code) are defined in engine/bridge/ (numbers.cpp) instead.
#pragma once

#include <complex>

#include "engine/bridge/varel_items.h"

static_assert(sizeof(int) == 4 && sizeof(float) == 4 && sizeof(double) == 8,
              "the bridge passes 32-bit integers and reals and 64-bit doubles");
static_assert(sizeof(std::complex<double>) == 16, "a double complex point is two doubles");

extern "C" {

// Display.
void EOPENGUIDISPLAY();
void EGETGUIDISPLAYSIZE(int* width, int* height);
void ESETGUIDISPLAYLIMITS(int* first, int* second);
void ESETGUIPENCOLOR(int* color);
void EDRAWGUIMARKER(std::complex<double>* point, int* size, int* marker);
void EDRAWGUICIRCLE(float* centre, float* radius);  // centre: x, y
void EGETGUIPIXELSIZE(int* x, int* y);
void EFLUSHGUIDISPLAY();
void ECLOSEGUIDISPLAY();
void EMOVEGUIPEN(std::complex<double>* point);
void EDRAWGUILINE(std::complex<double>* point);
void ESETGUILAYOUTKIND(int* kind);
void ESETGUICANVASFLAG(int* flag);

// Line sets of the canvas.
void ESHOWGUICONTOURS(int* show);
void EBEGINGUICONTOURS(int* lineType);
void EENDGUICONTOURS();
void ECLEARGUICONTOURS();
void ESHOWGUITRACES(int* show);
void EBEGINGUITRACES(int* lineType);
void EENDGUITRACES();
void ECLEARGUITRACES();
void EBEGINGUISECTION(int* lineType);
void EENDGUISECTION();
void ECLEARGUISECTION();

// Canvas window.
void ESETGUIWINDOW(float* x1, float* y1, float* x2, float* y2);
void EFITGUIWINDOW();
void ESAVEGUIWINDOW();
void ERESTOREGUIWINDOW();
void ESAVEGUISECTIONWINDOW();
void ERESTOREGUISECTIONWINDOW();

// Console flags.
void ESETGUITRACEINPUT(int* inTrace);
int EGETGUITRACEINPUT();
int EGETGUITRACEEXIT();
int EGETGUIFILELOADING();
void EGETGUIFILENAME();
void ESETGUISECTIONMODE(int* inSectionMode);
int EGETGUISECTIONMODE();
void ESETGUISECTIONINPUT(int* inSectionInput);
int ECOUNTGUIERROR();

// Input.
void EREADGUIALINE(int* codes, int* length);  // length: capacity in, line length out
void ESETGUIENTRYPATH(int* codes, int* length);
void EGUIFOLLOWSPATH(int* follows);
void EGUIENTRYDROPPED();
void EGETGUICURSOR(float* xy);
float EGETGUIPICKRADIUS();
float EGETGUIPIXELTOLERANCE();
int EGETGUITOOLPOINT();
void ERESETGUITOOL();
int EREADGUIREAL(int* codes, int* length, double* value);  // engine/bridge/numbers.cpp

// Output.
void EWRITEGUIOUTPUT(int* codes, int* length);
void EECHOGUICOMMAND(int* codes, int* length);
void EPUTGUICHAR(int* code);
void ECLEARGUICONSOLE();
void EWRITEGUIMODELLINE(int* codes, int* length);

// View state.
void EPREPAREGUIUPDATE();
void EUPDATEGUIDISPLAY();
void ENOTIFYGUILAYER();
int EGETGUICALCULATING();
int EGUIREADY();
void EGUIREFRESHDONE();
int EGETGUIBOUNDARYCHECK();
int EGETGUIHASBOUNDARY();
int EGETGUISTOPPING();

// Model synchronisation.
void EPUSHGUIATARDS();
void EPUSHGUIVARELS();
void EPUSHGUICURVES();
void EPUSHGUIDENSITY();
void EPUSHGUIWARELS();
void EPUSHGUIMODEL();
void ESETGUIBOUNDINGPOLYGON(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                            int* flag);
void EGETGUIBOUNDINGPOLYGON(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                            int* flag);
void ERESETGUIMODEL();

// Progress.
void EBEGINGUICALCULATION();
void EENDGUICALCULATION();
void EYIELDTONOTIFIER();

// Function keys and stop.
void ECAPTUREGUIFRAME();
void ETOGUIINPUTMODE();
void ETOGUIRESULTSMODE();
void ETOGGLEGUILAYERDIALOG();
void ETOGGLEGUICONSOLE();
void ETOGGLEGUISHORTCUTS();
void ETOGGLEGUIDEMO();
void ETOGGLEGUIBASEMAP();
void ETOGGLEGUIMENUBAR();
void EHIDEGUIWINDOWS();
void EHIDEGUIALL();
void ESTOPGUI();

// Aquifer settings held by the front end.
int EGETGUIAQAUTO();
void ESETGUIAQAUTO(int* automatic);
int EGETGUIAQORDER();
void ESETGUIAQORDER(int* order);
int EGETGUIAQOVERSPEC();
void ESETGUIAQOVERSPEC(int* overspecification);

// Dialogs.
void ESETGUIGRIDTYPE(int* gridType);
void ESETGUIGRIDSIZE(int* gridSize);

// Messages and errors.
void ESHOWGUIERROR(int* codes, int* length);
void EDUMPMODELANDSTOP(int* codes, int* length);  // must not return
int EGETGUIDIALOGCOMMAND();
void EGUIFONT();
void EGUILOGSIZE();

// Comparisons (engine/bridge/numbers.cpp).
int EEQUALGUIREAL5(float* a, float* b);
int EEQUALGUIDOUBLE15(double* a, double* b);
int EEQUALGUIPOINT(std::complex<double>* a, std::complex<double>* b);

// Miscellaneous.
void EGETGUIOPSYS(int* code);  // engine/bridge/numbers.cpp
int EGETGUIABORT();

// The grid, the solution and the contour levels changed (stubs GUIGRIDCHANGED, GUISOLVED and
// SETGUICONTOURS).
void EGUIGRIDCHANGED();
void EGUISOLVED();
void ESETGUICONTOURS(int* useDefaults, int* count, float* minimum, float* increment,
                     float* maximum);

// The curvilinear store: the real and complex arrays of the curvilinear elements, a getter and a
// setter per item (engine/bridge/curvilinear_items.h lists them), defined once for every front
// end in frontend/curvilinear_store.cpp. A getter grows the item's array
// to the index and returns the value there (0 for a place never stored); a setter stores and
// returns 1, or 0 when the array failed to grow. A selector of 1 picks the first array of a
// pair, any other value the second.
double CUStorageGet_elstraightlength(int* i);
int CUStoragePut_elstraightlength(int* i, double* value);
double CUStorageGet_elslope(int* i);
int CUStoragePut_elslope(int* i, double* value);
double CUStorageGet_eldymima(int* i);
int CUStoragePut_eldymima(int* i, double* value);
double CUStorageGet_realpool(int* i);
int CUStoragePut_realpool(int* i, double* value);
double CUStorageGet_strtotaldischarge(int* i);
int CUStoragePut_strtotaldischarge(int* i, double* value);
double CUStorageGet_dparclength(int* i);
int CUStoragePut_dparclength(int* i, double* value);
double CUStorageGet_dpwidth(int* i);
int CUStoragePut_dpwidth(int* i, double* value);
double CUStorageGet_dpporosity(int* i);
int CUStoragePut_dpporosity(int* i, double* value);
double CUStorageGet_dptrans(int* i);
int CUStoragePut_dptrans(int* i, double* value);
double CUStorageGet_dpdischarge(int* i);
int CUStoragePut_dpdischarge(int* i, double* value);
double CUStorageGet_dphead(int* i);
int CUStoragePut_dphead(int* i, double* value);
double CUStorageGet_dpspare(int* i);
int CUStoragePut_dpspare(int* i, double* value);
double CUStorageGet_dpsephead(int* i);
int CUStoragePut_dpsephead(int* i, double* value);
double CUStorageGet_cparclength(int* i);
int CUStoragePut_cparclength(int* i, double* value);
double CUStorageGet_cpwidth(int* i);
int CUStoragePut_cpwidth(int* i, double* value);
double CUStorageGet_cpporosity(int* i);
int CUStoragePut_cpporosity(int* i, double* value);
double CUStorageGet_cptrans(int* i);
int CUStoragePut_cptrans(int* i, double* value);
double CUStorageGet_cpdischarge(int* i);
int CUStoragePut_cpdischarge(int* i, double* value);
double CUStorageGet_cphead(int* i);
int CUStoragePut_cphead(int* i, double* value);
double CUStorageGet_cpheadused(int* i);
int CUStoragePut_cpheadused(int* i, double* value);
double CUStorageGet_cpsephead(int* i);
int CUStoragePut_cpsephead(int* i, double* value);
std::complex<double> CUStorageGet_elbigg(int* i);
int CUStoragePut_elbigg(int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_complexpool(int* i);
int CUStoragePut_complexpool(int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_elz(int* i);
int CUStoragePut_elz(int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_elanchor(int* i);
int CUStoragePut_elanchor(int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_dpz(int* i);
int CUStoragePut_dpz(int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_cpz(int* i);
int CUStoragePut_cpz(int* i, std::complex<double>* value);
double CUStorageGet_nodestrength(int* selector, int* i);
int CUStoragePut_nodestrength(int* selector, int* i, double* value);
double CUStorageGet_dpres(int* i, int* selector);
int CUStoragePut_dpres(int* i, int* selector, double* value);
double CUStorageGet_cpres(int* i, int* selector);
int CUStoragePut_cpres(int* i, int* selector, double* value);
double CUStorageGet_elfnear(int* k, int* selector, int* i);
int CUStoragePut_elfnear(int* k, int* selector, int* i, double* value);
double CUStorageGet_elgnear(int* k, int* selector, int* i);
int CUStoragePut_elgnear(int* k, int* selector, int* i, double* value);
std::complex<double> CUStorageGet_elffcorr(int* k, int* selector, int* i);
int CUStoragePut_elffcorr(int* k, int* selector, int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_elffexp(int* k, int* selector, int* i);
int CUStoragePut_elffexp(int* k, int* selector, int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_elgfcorr(int* k, int* selector, int* i);
int CUStoragePut_elgfcorr(int* k, int* selector, int* i, std::complex<double>* value);
std::complex<double> CUStorageGet_elgfexp(int* k, int* selector, int* i);
int CUStoragePut_elgfexp(int* k, int* selector, int* i, std::complex<double>* value);
double CUStorageGet_elcoef(int* order, int* i);
int CUStoragePut_elcoef(int* order, int* i, double* value);

// The varel store: the real and complex arrays of the varel points, polygons, sides and control
// points and the set-up's work series, a getter and a setter per item (engine/bridge/
// varel_items.h lists them with their engine names), defined once for every front end in
// frontend/varel_store.cpp. Access grows an array as in the curvilinear store. A getter of a
// complex value or series term writes it into the result placed first; a series item takes
// (term, owner). Setters return 1, or 0 when the array (for series, the array of rows) failed to
// grow.
#define ZYFON_QV_CALLBACK_REAL(engineName, item) \
    double QVStorageGet_##item(int* i);          \
    int QVStoragePut_##item(int* i, double* value);
#define ZYFON_QV_CALLBACK_PAIR(engineName, item)  \
    double QVStorageGet_##item(int* i, int* row); \
    int QVStoragePut_##item(int* i, int* row, double* value);
#define ZYFON_QV_CALLBACK_COMPLEX(engineName, item)                 \
    void QVStorageGet_##item(std::complex<double>* result, int* i); \
    int QVStoragePut_##item(int* i, std::complex<double>* value);
#define ZYFON_QV_CALLBACK_SERIES(engineName, item)                                 \
    void QVStorageGet_##item(std::complex<double>* result, int* term, int* owner); \
    int QVStoragePut_##item(int* term, int* owner, std::complex<double>* value);
#define ZYFON_QV_CALLBACK(form, engineName, item) ZYFON_QV_CALLBACK_##form(engineName, item)
ZYFON_QV_ITEMS(ZYFON_QV_CALLBACK)
#undef ZYFON_QV_CALLBACK
#undef ZYFON_QV_CALLBACK_REAL
#undef ZYFON_QV_CALLBACK_PAIR
#undef ZYFON_QV_CALLBACK_COMPLEX
#undef ZYFON_QV_CALLBACK_SERIES

// Operations on a stored series, in place: the owner's row grows to hold terms first .. first +
// n - 1, and the polynomial of those n terms (or the derivative of the series in 1/z) at z is
// written into the result.
void QVStoragePolyVal_pairseries(std::complex<double>* result, int* n, int* first, int* owner,
                                 std::complex<double>* z);
void QVStoragePolyVal_pairfarseries1(std::complex<double>* result, int* n, int* first, int* owner,
                                     std::complex<double>* z);
void QVStoragePolyVal_pairfarseries2(std::complex<double>* result, int* n, int* first, int* owner,
                                     std::complex<double>* z);
void QVStoragePolyVal_constsideseries(std::complex<double>* result, int* n, int* first, int* owner,
                                      std::complex<double>* z);
void QVStoragePolyDerivInv_pairseries(std::complex<double>* result, int* n, int* first, int* owner,
                                      std::complex<double>* z);
void QVStoragePolyDerivInv_constsideseries(std::complex<double>* result, int* n, int* first,
                                           int* owner, std::complex<double>* z);
// sqrtseries(1 .. n) := the n terms of (input series of m terms)^exponent.
void QVStorageSeriesPower_sqrtseries(double* exponent, int* n, int* m, const double* input);
// logseries(1 .. n) := the logarithm series of logseriesin(1 .. n).
void QVStorageSeriesLog_logseries(int* n);
// Row `owner` of constsideseries from term `first` on := n terms of the segment integral of the
// m terms of constpoly row `owner` from term `first` on, with the factor, the centre, the start
// and end point, the radius and the work space of the segment integral passed through.
void QVStorageSegInt_constsideseries(int* first, int* owner, int* n, int* m,
                                     std::complex<double>* factor, std::complex<double>* centre,
                                     std::complex<double>* start, std::complex<double>* end,
                                     double* radius, std::complex<double>* work);

}  // extern "C"
