// The AREL check: discharges, corners and boundary values of a range of area sinks of one kind
// on a side of a layer (leaky: on a boundary), the control report of the head-dependent area
// sinks, the summary and the count of a superblock box.
//
// RANGE names the kinds by their keywords GIVEN, RESISTANCE, MRESISTANCE, LEAK, in kind order
// (AreaSinkKind): a keyword's place is its kind's number.
#pragma once

namespace zyfon {

// The menu; its LAYER changes the menu's layer only, TOP, BOTT and LKUP the placement switches
// the AREL menu uses too. Returns on RETURN.
void archeck();
// How well the solution meets each head-dependent area sink's condition at its centre: mode 0
// over every element, mode 2 over the selection the menu's CONTROL writes.
void archeckcontrol(int mode);
// The area sinks of each kind per layer and side and per boundary, and the limit.
void archecksummary();
// Back to the menu's start values: no range (the engine reset for tests).
void archeckreset();

}  // namespace zyfon
