// The front end's only road into the engine: one wrapper per engine routine, named ENGN + the
// routine's name, with C linkage. Every argument is passed by reference (a pointer to the
// caller's variable) in the routine's order; a wrapper calls its routine once and turns the
// engine's conventions into the front end's: logical results become bool (any nonzero value is
// true), bool arguments become the engine's logicals, single-precision values are widened to
// double and single-precision points to std::complex<double>, complex function results come back
// by value, and grid file names and the grid's quantity name cross as std::string.
//
// Wrappers of element families that the engine does not have yet come with those families.
#pragma once

#include <complex>
#include <cstdint>
#include <string>

extern "C" {

// Aquifer layers, active layer and leakage boundary.
int ENGNaqnlayers();
int ENGNaqmaxlayers();
int ENGNmngetlayer();
void ENGNmnputlayer(int* layer, bool engageUser, bool updateGui);
int ENGNmnleaklayer();
bool ENGNlfmnleakupper();
void ENGNmnputleakboundary(int* upper, bool updateGui);
bool ENGNlfmnlayersready(bool writeMessages);
int ENGNmnfirstunreadylayer();
bool ENGNaqgetsync();
void ENGNaqsetsync(int* flag);
void ENGNaqclear();
void ENGNaqputlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined);
void ENGNaqgetlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined);
bool ENGNlfaqlayersok(int* markDefined, int* mixedCase);
int ENGNaqnpoints();
int ENGNaqaddpolygon(int* layer, int* polygon);
void ENGNaqaddpoint(int* kind, int* layer, int* entry, double* value, std::complex<double>* point);
// The engine's refusal of a value of an aquifer property (kind 1 conductivity, 2 thickness, 3 base,
// 4 porosity) outside its input bound, as it words it (its lines joined by newlines); empty when
// the value lies within the bound. Nothing is written.
std::string ENGNaqboundrefusal(int* kind, double* value);
void ENGNaqgetpoint(int* kind, int* layer, int* entry, int* i, double* value,
                    std::complex<double>* point);
void ENGNaqproperties(int* layer, std::complex<double>* point, double* k, double* thickness,
                      double* base, double* porosity);
int ENGNaqpointlayer(int* i);
int ENGNaqpointpolygon(int* i);
int ENGNaqmaxpoints();
int ENGNaqmaxpolygons();

// Reference points and given flow.
void ENGNrfput(int* layer, double* head, std::complex<double>* point, int* flag);
void ENGNrfsend(int* layer, double* head, std::complex<double>* point, int* flag);
bool ENGNLfRfSet(int* layer);
void ENGNPutRfSet(int* layer, int* flag);
bool ENGNrfgetsync();
void ENGNrfsetsync(int* flag);
int ENGNgvnponds();
void ENGNgvsendpond(int* pond, std::complex<double>* centre, double* radius, double* rate);
void ENGNgvsenduniform(int* layer, double* rate, double* angle);
void ENGNgvsendrain(double* rate, std::complex<double>* centre, double* a, double* b,
                    double* angle);
void ENGNgvdraw(int* layer);

// Engine control, work storage, files and settings.
void ENGNguisetup(bool setup, bool initialize);
// The main menu's RESET without its question: every family, the layers, the grid and the
// window back to their start.
void ENGNmnreset();

// The end of the run: the engine finishes the files it keeps open between commands.
void ENGNguiend();
void ENGNmncontourwork(int* useDefaults, int* count, double* start, double* increment, double* end,
                       int* noGrid, int* given);
// How many levels ENGNmncontourwork would draw for the same settings (0 when it would draw none);
// nothing is drawn.
int ENGNmncontourcount(int useDefaults, int count, double start, double increment, double end,
                       int given);
void ENGNmnresumenone();
// The TRACE module: entered with the engine's work storage (its first line, "start", and the
// following ones read through the console), resumed where its input waits (continuing it, or
// leaving it on "return"), and its section input continued.
void ENGNmntracework();
void ENGNmntraceresumework();
void ENGNmntracesectionwork();
// The fit of the aquitard interpolants of every point numbered from `first` on (1: all).
void ENGNmnaquitardwork(int* first);
void ENGNmngridinitdefault();
void ENGNmngridreaddefault();
void ENGNmngridreadfile(std::string name);
void ENGNmngridwritefile(std::string name);
void ENGNmatchsetfile(int* codes, int* count);
void ENGNlugetdirectory(int* codes, int* which, int* length);
bool ENGNlfluoverwrite();
void ENGNlusetoverwrite(bool on);
bool ENGNlftrcursoron();
void ENGNlubeep();
void ENGNsoreset();

// Drawing, plot window and grid.
void ENGNDRAWIN();
void ENGNdwresetpens();
bool ENGNlfdwmouse();
void ENGNdwsetmouse(bool* on);
void ENGNdwplot(std::complex<double>* point, int* pen);
void ENGNgrworldtodevice(std::complex<double>* point, int* ix, int* iy);
void ENGNgrdevicetoworld(int* ix, int* iy, std::complex<double>* point);
std::complex<double> ENGNgrdevicetoworldpair(int* device);
void ENGNgrputwindow(float* x1, float* y1, float* x2, float* y2);
void ENGNgrgetwindow(float* x1, float* y1, float* x2, float* y2);
bool ENGNlfgrfitcanvas();
void ENGNgrgetrange(double* minimum, double* maximum);
bool ENGNlfgrnogrid();
void ENGNgrcleargrid();
void ENGNgrsetkind(int* code);
std::string ENGNgetgridstring();
void ENGNmapdraw();
// The engine's plot recording held and released around the view's own drawing.
void ENGNfiplothold();
void ENGNfiplotrelease();
void ENGNmndrawall(int* layer);
void ENGNlsdraw(int* layer);
void ENGNdrdraw(int* layer);

// Polygons.
void ENGNbnputpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength);
void ENGNbngetpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                      int* polygon);
int ENGNbnnpolygons();
int ENGNbncountpolygons();
int ENGNbnmaxpolygons();
int ENGNbnmaxnodes();
// The most nodes of a polygon that carries variable-strength elements.
int ENGNqvmaxnodes();
// Varels: the engine's varel polygons, points and constant elements, pushed by the front end and
// read back by kind (n from 1, counted over layers and sides; leaky: over the separating beds).
void ENGNqvclear();
int ENGNqvputpolygon(int* layer, int* polygon, int* side, int* type);
bool ENGNqvput(int* type, int* layer, int* side, int* bed, int* useAquitard, int* polygon,
               std::complex<double>* position, int* overspecification, double* porosity,
               double* thickness, double* resistance, double* resistance2, double* sepHead,
               double* head, double* head2, double* strength, int* label);
void ENGNqvsendres(int* layer, int* top, int* n, std::complex<double>* position, int* useAquitard,
                   int* overspecification, double* resistance, double* head, double* thickness,
                   int* polygon, int* label, int* labelLength);
void ENGNqvsendleaky(int* layer, int* bed, int* n, std::complex<double>* position, int* useAquitard,
                     int* overspecification, double* resistance, double* porosity, int* polygon,
                     int* label, int* labelLength);
void ENGNqvsendgiven(int* layer, int* top, int* n, std::complex<double>* position,
                     int* overspecification, double* strength, int* polygon, int* label,
                     int* labelLength);
// The engine keeps only the thickness of a multi-resistance point: the other values are left
// as they are.
void ENGNqvsendmres(int* layer, int* top, int* n, std::complex<double>* position,
                    int* overspecification, double* resistance1, double* resistance2,
                    double* sepHead, double* head1, double* head2, double* thickness, int* polygon,
                    int* label, int* labelLength);
int ENGNqvcountres();
int ENGNqvcountleaky();
int ENGNqvcountgiven();
int ENGNqvcountconst();
int ENGNqvcountmres();
int ENGNqvmaxpoints();
int ENGNqvmaxpolygons();
int ENGNqvmaxsides();
int ENGNqvmaxctrlsides();
bool ENGNqvgetsync();
void ENGNqvsetsync(int* flag);
// The varel set-up in the engine's shared work storage.
void ENGNmnvarelwork();
// The phreatic storage of the side node1-node2 for an element at the position: the value and the
// first n coefficients.
void ENGNqvphreatic(std::complex<double>* node1, std::complex<double>* node2,
                    std::complex<double>* position, double* value,
                    std::complex<double>* coefficients, int* n);
void ENGNbnclear();
void ENGNbnrecompute();
void ENGNbnremovelast();
bool ENGNbngetsync();
void ENGNbnsetsync(int* flag);
bool ENGNlfbninsidelist(std::complex<double>* point, int* count, std::complex<double>* nodes);
bool ENGNlfnearsegment(std::complex<double>* point, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* nearest, double* distance,
                       double* tolerance);

// Density points.
bool ENGNvqaddpoint(int* layer, std::complex<double>* point, double* density, double* z, int* lost);
void ENGNvqgetpoint(int* i, int* layer, std::complex<double>* point, double* density, double* z,
                    int* lost);
int ENGNvqnpoints();
int ENGNvqmaxpoints();
void ENGNvqclear();
void ENGNmnvardenswork();
bool ENGNvqgetsync();
int ENGNvqsetsync(int* flag);
double ENGNvqdbletol();
void ENGNvqwritescript();
// The modules' settings of a model script that no object of the window writes (the engine's
// model-settings table), through the model-line callback.
void ENGNmnwritesettings();
// The doublets' settings of a model script, likewise.
void ENGNdbwritesettings();
// The settings of a layer that the engine's clear resets: the scale and the delta (as entered and
// squared) and the reference density.
struct DensityLayerSettings {
    double hscale = -1.0;
    double hscale2 = 1.0;
    double delta = -1.0;
    double delta2 = 1.0;
    double refdensity = 1000.0;
};
DensityLayerSettings ENGNvqgetlayersettings(int* layer);
void ENGNvqputlayersettings(int* layer, const DensityLayerSettings* settings);

// Element labels: the label the engine makes of 16 character codes ("[", the text, "]", blanks)
// when it takes them from the front end or reads them on a line ("_" a blank, the last "[" and
// the first "]" after it delimiting the text), as 16 codes.
void ENGNlabelfromcodes(const int* codes, int* label);

// Wells and line sinks.
int ENGNwlngiven();
int ENGNwlnhead();
int ENGNwlntransient();
int ENGNwlnmulti();
int ENGNwlmaxcount();
void ENGNwlclear();
bool ENGNlfwlput(int* layer, int* n, int* kind, std::complex<double>* position, double* radius,
                 double* value, int* label);
bool ENGNlfwlputtransient(int* layer, std::complex<double>* position, double* radius,
                          double* discharge, double* startTime, double* storage, int* label);
void ENGNwlsendgiven(int* layer, int* n, std::complex<double>* position, double* radius,
                     double* value, int* label, int* labelLength);
void ENGNwlsendhead(int* layer, int* n, std::complex<double>* position, double* radius,
                    double* value, int* label, int* labelLength);
void ENGNwlsendtransient(int* layer, int* n, std::complex<double>* position, double* radius,
                         double* discharge, double* startTime, double* storage, int* label,
                         int* labelLength);
void ENGNwlsendmulti(int* layer, int* layers, int* n, std::complex<double>* position,
                     double* radius, double* discharge, int* label, int* labelLength);
bool ENGNwlgetsync();
void ENGNwlsetsync(int* flag);
int ENGNlscount();
void ENGNlsscript();
// What the engine holds of the families the window keeps no objects of: double-root elements,
// Bessel wells (well areas entered by hand), measured heads, and superblock boxes laid out.
int ENGNdrcount();
int ENGNbwcount();
int ENGNaqnmeasuredheads();
int ENGNsbnboxes();

// Area sinks and doublets.
int ENGNarnresistance();
int ENGNarnleaky();
int ENGNarngiven();
int ENGNarnmres();
int ENGNarmaxcount();
void ENGNarclear();
void ENGNarsetup(int* first);
// The n-th area sink of a kind (n in `ordinal`, counted over layers and sides; out: its place in
// its own list); false when there is none. The label length is always 16.
bool ENGNarsend(int* kind, int* layer, int* top, int* boundary, int* ordinal,
                std::complex<double>* centre, std::complex<double>* z1, std::complex<double>* z2,
                std::complex<double>* z3, std::complex<double>* z4, double* porosity,
                double* thickness, double* resistance1, double* resistance2, double* sepHead,
                double* head1, double* head2, double* strength, int* label, int* labelLength);
// Whether the engine's AREL menu takes an area element of the kind with these resistances (the
// second one counts for the multi-resistance kind only).
bool ENGNarusableresistances(int kind, double resistance1, double resistance2);
bool ENGNlfarput(int* kind, int* layer, int* side, int* boundary, std::complex<double>* centre,
                 std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* z3,
                 std::complex<double>* z4, double* porosity, double* thickness, double* resistance1,
                 double* resistance2, double* sepHead, double* head1, double* head2,
                 double* strength, int* label);
bool ENGNlfarconvex(std::complex<double>* corners, std::complex<double>* centre);
// Why four corners bound no quadrilateral: 0 they do, 1 they enclose no area (they lie on a line
// or a corner is repeated), 2 two sides cross or touch.
int ENGNarcornersshape(std::complex<double>* corners);
// The four corners as the engine keeps an area sink's: in single precision, counter-clockwise
// with the longest side first.
void ENGNarcorners(std::complex<double>* corners);
bool ENGNdbput(int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
               int* overspecification);
void ENGNdbsend(int* n, int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
                int* overspecification);
int ENGNdbcount();
int ENGNdbmaxcount();
int ENGNdbmaxlayers();
int ENGNdbconst4();
void ENGNdbclear();
void ENGNdbcountlayers();
bool ENGNdbgetsync();
void ENGNdbsetsync(int* flag);

// Well areas: the boundaries of the current system (a head flag 1 starts a new one), its well,
// and entry j of element i read back (false when there is none).
void ENGNwaclear();
bool ENGNwaput(int* head, int* boundary, int* polygon, double* resistance);
bool ENGNwaputwell(int* layer, int* boundary, int* confined, std::complex<double>* position,
                   double* discharge, double* radius, int* label);
bool ENGNwasend(int* i, int* j, int* boundary, int* layer, std::complex<double>* position,
                double* discharge, double* radius, int* polygon);
int ENGNwanelements();
int ENGNwamaxsystem();
bool ENGNwagetsync();
void ENGNwasetsync(int* flag);
// The well-area set-up on the engine's work storage.
void ENGNmnwarelwork();

// Aquitards.
int ENGNatnresistance();
int ENGNatnhead();
int ENGNatnleaky();
int ENGNatnmres();
int ENGNatnmhead();
int ENGNatputpolygon(int* side, int* polygon);
// One data point of a kind (1 resistance, 2 leaky, 3 multi-resistance, 4 head, 5 multi-head); the
// two columns hold `rows` values (multi kinds only), the label 16 character codes.
bool ENGNatput(int* kind, int* layer, int* side, int* boundary, int* polygon,
               std::complex<double>* position, double* delta, double* value, double* column1,
               double* column2, int* rows, int* label);
// The n-th data point of a kind back from the engine (n in: its number; out: its place in its
// list); the columns receive `rows` values each, as many as ENGNatmrespairs or ENGNatmheadpairs
// gives for the point; nothing is written when n is not a point of the kind.
void ENGNatsend(int* kind, int* layer, int* upper, int* n, std::complex<double>* position,
                double* delta, double* value, double* column1, double* column2, int* rows,
                int* polygon, int* label, int* labelLength);
int ENGNatmrespairs(int* n);
int ENGNatmheadpairs(int* n);
double ENGNatleakyresistivitys(int* layer, int* side, std::complex<double>* point, double* value);
double ENGNatresistivitys(int* layer, int* side, std::complex<double>* point, double* value);
double ENGNatfixedheads(int* layer, int* side, std::complex<double>* point, double* value);
int ENGNatmaxpoints();
int ENGNatmaxpolygons();
int ENGNatmaxnodes();
void ENGNatclear();
bool ENGNatgetsync();
void ENGNatsetsync(int* flag);

// Strings and curvilinear elements.
void ENGNstsendnumstr(int* count);
bool ENGNlfstsetstring(int* key, int* keyLength, int* open);
void ENGNstsendstring(int* s, int* key, int* keyLength, int* open, double* tolerance,
                      int* segments);
bool ENGNlfstaddsegment(int* straight, std::complex<double>* start, std::complex<double>* end,
                        std::complex<double>* anchor);
void ENGNstsendsegment(int* s, int* j, int* straight, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* anchor);
void ENGNstclear();
int ENGNstmaxstrings();
int ENGNstmaxpoints();
bool ENGNstgetsync();
void ENGNstsetsync(int* flag);
bool ENGNlfstwithintol(std::complex<double>* z1, std::complex<double>* anchor,
                       std::complex<double>* z2);
// The straight-line tolerance, its negative default taken up first.
double ENGNstgettol();
void ENGNcureset();
int ENGNcustmaxdatapoints();
int ENGNcustmaxstrings();
int ENGNcustmaxnodes();
bool ENGNcugetsync();
void ENGNcusetsync(int* flag);
bool ENGNlfcupastend(std::complex<double>* point, std::complex<double>* start,
                     std::complex<double>* end, std::complex<double>* projection);
bool ENGNlfcuangleok(std::complex<double>* point, std::complex<double>* z1,
                     std::complex<double>* z2, double* angle);
int ENGNcusector(std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* za,
                 std::complex<double>* zb);
void ENGNcuarcthrough(std::complex<double>* z1, std::complex<double>* anchor,
                      std::complex<double>* z2, std::complex<double>* bigG, double* dymima,
                      double* alpha1, double* alpha2);
bool ENGNlfcunearelement(std::complex<double>* point, std::complex<double>* z1,
                         std::complex<double>* z2, std::complex<double>* bigG, double* dymima,
                         std::complex<double>* nearest, double* distance, double* tolerance);
// The point of the segment found for the point, or the point itself when it lies on the segment
// within rounding.
std::complex<double> ENGNcuonsegment(std::complex<double>* point, std::complex<double>* found,
                                     std::complex<double>* z1, std::complex<double>* z2);
std::complex<double> ENGNcuarcpointpair(std::complex<double>* lambda, std::complex<double>* bigG,
                                        double* dymima, std::complex<double>* z1,
                                        std::complex<double>* z2);
// Building a curvilinear string on a geometry, and reading the strings back.
bool ENGNLFCUSETSTR(int* geometry, int* kind, int* layer, double* value);
bool ENGNLFCUSETELEMENT(int* order, double* overspecification);
bool ENGNlfcusetelementdof(int* element, int* order, double* overspecification);
bool ENGNLFCUSETSTRENGTHFLAGS();
// A data point: position, resistance 1, resistance 2, width, porosity, transmissivity,
// discharge, head, separating head.
bool ENGNlfcusetbc(std::complex<double>* position, double* resistance1, double* resistance2,
                   double* width, double* porosity, double* transmissivity, double* discharge,
                   double* head, double* sepHead);
// Whether the engine's menu takes a data point of the string kind with these values (the eight
// of ENGNlfcusetbc after the position, in its order); it refuses one it could not solve with.
bool ENGNlfcuusablevalues(int kind, const double* values);
void ENGNlfcusetgivenstrength();
bool ENGNLFCUGENERATECON();
void ENGNCUSENDNUMSTR(int* count);
int ENGNcustgetstrgeom(int* string);
void ENGNCUSENDSTR(int* string, int* geometry, int* kind, int* layer, double* value,
                   int* dataPoints, int* controlPoints);
void ENGNCUSENDELEMENT(int* string, int* element, int* order, double* overspecification);
void ENGNcusendbc(int* string, int* point, std::complex<double>* position, double* resistance1,
                  double* resistance2, double* width, double* porosity, double* transmissivity,
                  double* discharge, double* head, double* sepHead);

// Numerics.
std::complex<double> ENGNzlocalpair(std::complex<double>* point, std::complex<double>* start,
                                    std::complex<double>* end);
std::complex<double> ENGNzglobalpair(std::complex<double>* local, std::complex<double>* start,
                                     std::complex<double>* end);
std::complex<double> ENGNcpolyvalpair(int* order, std::complex<double>* coefficients,
                                      std::complex<double>* point);
std::complex<double> ENGNcpolyderivinvpair(int* order, std::complex<double>* coefficients,
                                           std::complex<double>* point);
std::complex<double> ENGNdilogpair(std::complex<double>* argument, int* p);
void ENGNdilogtable();
void ENGNseriespower(double* alpha, int* n, int* m, double* a, double* b);
void ENGNserieslog(int* n, double* a, double* c);
void ENGNseriessegint(int* n, int* m, std::complex<double>* a, std::complex<double>* c,
                      std::complex<double>* r, std::complex<double>* s, std::complex<double>* e,
                      std::complex<double>* out, double* radius, std::complex<double>* work);

}  // extern "C"
