// The front end's only road into the engine: one wrapper per engine routine, named ENGN + the
// routine's name, with C linkage, in a pair of files per family beside the engine's own folders
// (gui/bridge/<family>_routines). Every argument is passed by reference (a pointer to the caller's
// variable) in the routine's order; a wrapper calls its routine once and turns the engine's
// conventions into the front end's: logical results become bool (any nonzero value is true), bool
// arguments become the engine's logicals, single-precision values are widened to double and
// single-precision points to std::complex<double>, complex function results come back by value,
// and grid file names and the grid's quantity name cross as std::string.
//
// This pair holds the model-wide wrappers: the active layer, the engine's control, work storage,
// files and settings, the TRACE module, and what the engine holds of the families the window keeps
// no objects of.
#pragma once

#include <string>

extern "C" {

// The active layer and the leakage boundary; whether the layers are ready to solve.
int ENGNmngetlayer();
void ENGNmnputlayer(int* layer, bool engageUser, bool updateGui);
int ENGNmnleaklayer();
bool ENGNlfmnleakupper();
void ENGNmnputleakboundary(int* upper, bool updateGui);
bool ENGNlfmnlayersready(bool writeMessages);
int ENGNmnfirstunreadylayer();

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
// The modules' settings of a model script that no object of the window writes (the engine's
// model-settings table), through the model-line callback.
void ENGNmnwritesettings();

// What the engine holds of the families the window keeps no objects of: double-root elements,
// Bessel wells (well areas entered by hand), measured heads, and superblock boxes laid out.
int ENGNdrcount();
int ENGNbwcount();
int ENGNaqnmeasuredheads();
int ENGNsbnboxes();

}  // extern "C"
