// The front end's side of the bridge: every function the engine calls in the front end.
//
// Each engine-side stub (stubs.h) converts its arguments and calls exactly one of these, named
// `E` + the stub's name; engine code outside engine/bridge/stubs.cpp never calls them. Every
// argument is a pointer to the caller's variable. Logical values
// arrive as 1 or 0 and logical results are returned as 1 or 0. Text arrives as an integer string:
// one character code per `int`, with its exact length.
//
// Two front ends define these functions: the window (gui/) and the headless front end (batch/).
// The callbacks whose answer does not depend on the front end (number parsing, the 5- and
// 15-digit comparisons and the operating-system code) are defined once, in engine/bridge/
// (numbers.cpp), and no front end defines them again.
#pragma once

#include <complex>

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

}  // extern "C"
