// The SD/CUREL-CHECK menu of the CHECK module and the curvilinear reports of the CONTROL and
// SUMMARY sequences.
//
// The menu works on a range: a kind, a layer and a span of positions in the layer's list of
// strings of that kind (kept in QvCu, shared with the control report). It lists nodes, boundary
// values, strengths (after an optional edit), element functions at a point, element geometry and
// pool pointers of the strings of the range, runs the control report for them and draws the
// layer's strings. A range set before strings were removed, or at another layer, lists only the
// positions that the layer's list still holds.
#pragma once

namespace zyfon {

// The menu; returns on RETURN.
void cucheck();
// The control report: mode 0 every string, mode 2 the strings of the menu's range, any other mode
// as the call before. Each control point gets two (three for resistance strings) values that
// agree when the string's condition holds there.
void cucheckcontrol(int mode);
// The number of strings in all and per layer and kind.
void cuchecksummary();
// What the menu keeps for the whole run back to its program-start values.
void cucheckreset();

}  // namespace zyfon
