// The well-area check menu (CHECK WARE): the Bessel wells a well was turned into, with their
// boundaries, leakage factors, strengths and net leakage; and the well-area summary.
#pragma once

namespace zyfon {

void wacheck();
void wachecksummary();
// The tolerance and check point, which the menu keeps for the whole run, back to their start.
void wacheckreset();

}  // namespace zyfon
