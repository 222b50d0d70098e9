// The line-sink family's state record QvLs and the storing of a line sink.
//
// Slots are numbered 1..kMaxSlots in the order of entry and layers 1..kLayers; entry 0 of every
// per-slot and per-layer array is unused, so the slot numbers in the lists are the element
// numbers that reports and files show. A slot's kind is the list that holds it.
#pragma once

#include <array>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/elements/common/box_lists.h"
#include "engine/elements/common/slot_arrays.h"
#include "engine/model/mainstate.h"

namespace zyfon {

enum class LineSinkKind {
    kGiven = 1,            // strength specified
    kHead = 2,             // head specified at the midpoint
    kResistance = 3,       // connected through a resistance layer to a specified head
    kMultiResistance = 4,  // two resistances, chosen by a separating head
};

struct QvLsRecord : SlotArrays<1500, kMaxLayers> {
    float rtwopi = 0.15915494f;              // 1/(2 pi), constant
    int nls = 0;                             // slots in use
    SlotList lstgiven{};                     // given line sinks per layer
    PerLayer<int> ngiven{};                  // lengths of lstgiven
    SlotList lsthead{};                      // head line sinks per layer
    PerLayer<int> nhead{};                   // lengths of lsthead
    SlotList lstres{};                       // resistance line sinks per layer
    PerLayer<int> nres{};                    // lengths of lstres
    SlotList lstmres{};                      // multi-resistance line sinks per layer
    PerLayer<int> nmres{};                   // lengths of lstmres
    PerSlot<std::array<ComplexF, 2>> zls{};  // first and second end point
    PerSlot<ComplexF> zcls{};             // control point: the midpoint, formed in single precision
    PerSlot<float> qls{};                 // strength per unit length: entered (given) or solved
    PerSlot<float> cls1{};                // resistance (kind 3), first resistance (kind 4)
    PerSlot<float> cls2{};                // second resistance (kind 4)
    PerSlot<float> hsep{};                // separating head (kind 4)
    PerSlot<float> hls{};                 // specified head (kinds 2-4)
    PerSlot<float> hprev{};               // head of the last stored conductance-factor evaluation
    PerSlot<float> wls{};                 // width of the resistance layer (kinds 3, 4)
    Logical lshaveheads = kFalse;         // solved heads exist; set by the accuracy check
    PerSlot<LabelText> lslabel{};         // labels
    float lssbfactor = 1.0f;              // superblock distance factor
    PerSlot<int> lslayer = firstLayer();  // layer of each slot
    PerSlot<float> lslength{};            // |z2 - z1| as stored
    BoxNearLists<kMaxSlots, kLayers> boxes;  // near line sinks of the superblock boxes
};

extern QvLsRecord QvLs;

// One line sink as the menu reads it; the values a kind does not use are ignored.
struct LineSinkInput {
    LineSinkKind kind = LineSinkKind::kGiven;
    int layer = 1;
    ComplexF z1, z2;
    float rate = 0.0f;         // given: strength per unit length (extraction positive)
    float head = 0.0f;         // kinds 2-4: specified head
    float resistance = 0.0f;   // kind 3: resistance; kind 4: RES1
    float resistance2 = 0.0f;  // kind 4: RES2
    float sepHead = 0.0f;      // kind 4: separating head
    float width = 0.0f;        // kinds 3, 4: width of the resistance layer
};

// Whether the end points and the values of the kind lie within their input bounds; the first one
// outside is reported.
bool lswithinbounds(const LineSinkInput& input);
// Appends a line sink and marks the model changed; returns its slot, or 0 when kMaxSlots are in
// use or the layer lies outside 1..6 (the caller reports these refusals), or when a value lies
// outside its input bound (lswithinbounds reports it).
int lsstore(const LineSinkInput& input, const LabelText& label = {});

// Places a slot's end points, its midpoint control point and its length.
void lsplace(int slot, ComplexF z1, ComplexF z2);

}  // namespace zyfon
