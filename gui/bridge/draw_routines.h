// Wrappers of the engine's drawing: the plot window and its pens, the world and device
// coordinates, the contour grid, and the drawing of the model. model_routines.h states the
// conventions of every wrapper.
#pragma once

#include <complex>
#include <string>

extern "C" {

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
void ENGNdrdraw(int* layer);

}  // extern "C"
