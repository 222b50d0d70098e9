// Wrappers of the engine's strings and curvilinear elements. model_routines.h states the
// conventions of every wrapper.
#pragma once

#include <complex>

// The kinds of curvilinear string (CurvilinearKind), which are the kinds of the window's String
// Data points.
#include "engine/elements/curvilinear/curvilinear_record.h"

extern "C" {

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
// discharge, head, separating head, label characters (16).
bool ENGNlfcusetbc(std::complex<double>* position, double* resistance1, double* resistance2,
                   double* width, double* porosity, double* transmissivity, double* discharge,
                   double* head, double* sepHead, int* label);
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
// Data point d of curvilinear string s: the values of ENGNlfcusetbc in its order, then the label
// length (16).
void ENGNcusendbc(int* string, int* point, std::complex<double>* position, double* resistance1,
                  double* resistance2, double* width, double* porosity, double* transmissivity,
                  double* discharge, double* head, double* sepHead, int* label, int* labelLength);

}  // extern "C"
