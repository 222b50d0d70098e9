/*
 * Hands calls on the engine's aquifer through to it under C linkage. Pointer inputs are
 * dereferenced without a null check, so the caller must pass valid addresses, and outputs are
 * filled by the engine directly in the caller's variables. No state is kept here. Only the bound
 * check adds logic of its own, turning a refused value into a text the caller can show.
 */
#include "gui/bridge/aquifer_routines.h"

#include <string>

#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/layer_check.h"

using namespace zyfon;

extern "C" {

int ENGNaqnlayers() {
    return aqnlayers();
}

int ENGNaqmaxlayers() {
    return aqmaxlayers();
}

// The engine answers with an integer; any nonzero flag reads as true.
bool ENGNaqgetsync() {
    return aqgetsync() != 0;
}

void ENGNaqsetsync(int* flag) {
    aqsetsync(*flag);
}

void ENGNaqclear() {
    aqclear();
}

void ENGNaqputlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined) {
    aqputlayer(*layer, *base, *k, *thickness, *porosity, *defined);
}

void ENGNaqgetlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined) {
    aqgetlayer(*layer, *base, *k, *thickness, *porosity, *defined);
}

bool ENGNlfaqlayersok(int* markDefined, int* mixedCase) {
    return lfaqlayersok(*markDefined, *mixedCase) != 0;
}

int ENGNaqnpoints() {
    return aqnpoints();
}

int ENGNaqaddpolygon(int* layer, int* polygon) {
    return aqaddpolygon(*layer, *polygon);
}

void ENGNaqaddpoint(int* kind, int* layer, int* entry, double* value, std::complex<double>* point) {
    aqaddpoint(*kind, *layer, *entry, *value, *point);
}

std::string ENGNaqboundrefusal(int* kind, double* value) {
    const InputBound& bound = aqpropertybound(*kind);
    // The message is worded only for a refused value, so the caller can take an empty string as
    // acceptance.
    if (lfwithinbound(bound, *value)) return {};
    std::string text;
    for (const std::string& line : boundmessage(bound, *value)) {
        // The newline goes in front of a line once there is text, so "a" and "b" give "a",
        // newline, "b" with no break at the end. The parentheses are needed because + binds
        // tighter than the conditional.
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

void ENGNaqgetpoint(int* kind, int* layer, int* entry, int* i, double* value,
                    std::complex<double>* point) {
    aqgetpoint(*kind, *layer, *entry, *i, *value, *point);
}

void ENGNaqproperties(int* layer, std::complex<double>* point, double* k, double* thickness,
                      double* base, double* porosity) {
    aqproperties(*layer, *point, *k, *thickness, *base, *porosity);
}

int ENGNaqpointlayer(int* i) {
    return aqpointlayer(*i);
}

int ENGNaqpointpolygon(int* i) {
    return aqpointpolygon(*i);
}

int ENGNaqmaxpoints() {
    return aqmaxpoints();
}

int ENGNaqmaxpolygons() {
    return aqmaxpolygons();
}

}  // extern "C"
