// Newton-Raphson root finder for a real function of one variable on an interval.
//
// Precision: double.
//
// Newton steps with a one-sided difference quotient of step h = (xmax - xmin) rel (backward when
// x + h would leave the interval). A step that leaves the interval restarts the search halfway
// between the last start and the violated bound. The search has converged when a step is below
// h and |f| has decreased since the previous iteration (so never in the first iteration).
#pragma once

#include <functional>

namespace zyfon {

// The root of f in [xmin, xmax]. mode 1 and 3 start from 0.5 (not the interval's middle), any
// other mode from x0; modes 2 and above also list f at 20 points from xmin to xmax on the
// message unit when the search fails. maxit bounds both the iterations and the restarts; when
// either count exceeds it, failed is set and the last iterate is returned. An interval narrower
// than rel gives xmin at once, without calling f.
double newtonraphson(const std::function<double(double)>& f, double xmin, double xmax, double rel,
                     double x0, int mode, int maxit, bool& failed);

}  // namespace zyfon
