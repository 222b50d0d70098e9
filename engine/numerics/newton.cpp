/*
 * Finds a root by Newton steps whose slope comes from a second evaluation of f a distance h away.
 * The loop leaves either by returning a converged iterate or by breaking to a common failure exit.
 * That exit sets the flag and, for modes 2 and above, evaluates f again for the listing.
 */
#include "engine/numerics/newton.h"

#include <cmath>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

constexpr int kPrintedPoints = 20;

// The failure listing on the OUTPUT stream (mode 4): f at 20 points from xmin to xmax, both
// values rounded to single precision in two E14.6 fields.
void listFunction(const std::function<double(double)>& f, double xmin, double xmax) {
    const std::string header[] = {"PRINTOUT OF 20 FUNCTION VALUES IN NEWTON-RAPHSON ROUTINE",
                                  "      X          FUNCTION   "};
    luwrite(kOutput, header);
    const double step = (xmax - xmin) / (kPrintedPoints - 1);
    for (int i = 0; i < kPrintedPoints; ++i) {
        // The last point is xmax itself, so rounding in i * step cannot carry it past the end.
        const double x = (i == kPrintedPoints - 1) ? xmax : xmin + i * step;
        const float xs = static_cast<float>(x);
        const float fs = static_cast<float>(f(x));
        const std::string line[] = {format::exponent(xs, 14, 6) + format::exponent(fs, 14, 6)};
        luwrite(kOutput, line);
    }
}

}  // namespace

double newtonraphson(const std::function<double(double)>& f, double xmin, double xmax, double rel,
                     double x0, int mode, int maxit, bool& failed) {
    failed = false;
    if (xmax - xmin < rel) return xmin;
    double start = (mode == 1 || mode == 3) ? 0.5 : x0;
    const double h = (xmax - xmin) * rel;
    double x = start;
    int iterations = 0;
    int restarts = 0;
    double previous = 0.0;
    for (;;) {
        ++iterations;
        const double f0 = f(x);
        double x1 = x + h;
        const bool backward = x1 > xmax;
        if (backward) x1 = x - h;
        // With x1 = x - h the quotient has the wrong sign: f = 2x and h = 0.1 give -0.2 / 0.1 =
        // -2, negated below to 2.
        double slope = (f(x1) - f0) / h;
        if (backward) slope = -slope;
        const double dx = -f0 / slope;
        x += dx;
        if (std::abs(dx) < h && std::abs(f0) < std::abs(previous)) return x;
        previous = f0;
        if (iterations > maxit) break;
        if (x > xmax || x < xmin) {
            if (++restarts > maxit) break;
            // start keeps the last restart point, not the iterate: on [0, 1] from 0.5, two
            // overshoots above give 0.75, then 0.875.
            start = (start + (x > xmax ? xmax : xmin)) / 2.0;
            x = start;
        }
    }
    failed = true;
    if (mode >= 2) listFunction(f, xmin, xmax);
    return x;
}

}  // namespace zyfon
