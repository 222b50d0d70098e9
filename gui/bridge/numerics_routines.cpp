/*
 * Gives the front end the engine's segment coordinates, complex polynomials, dilogarithm and
 * series by plain forwarding. Scalars are dereferenced and arrays go on as bare pointers, so the
 * caller answers for their sizes. Complex results come back by value as std::complex, which C
 * linkage allows between C++ callers only.
 */
#include "gui/bridge/numerics_routines.h"

#include "engine/numerics/dilog.h"
#include "engine/numerics/polynomial.h"
#include "engine/numerics/series.h"

using namespace zyfon;

extern "C" {

std::complex<double> ENGNzlocalpair(std::complex<double>* point, std::complex<double>* start,
                                    std::complex<double>* end) {
    return zlocal(*point, *start, *end);
}

std::complex<double> ENGNzglobalpair(std::complex<double>* local, std::complex<double>* start,
                                     std::complex<double>* end) {
    return zglobal(*local, *start, *end);
}

std::complex<double> ENGNcpolyvalpair(int* order, std::complex<double>* coefficients,
                                      std::complex<double>* point) {
    // The coefficients go on as a pointer with nothing but the order to tell their number; an
    // order too high for the array would read past its end.
    return cpolyval(*order, coefficients, *point);
}

std::complex<double> ENGNcpolyderivinvpair(int* order, std::complex<double>* coefficients,
                                           std::complex<double>* point) {
    return cpolyderivinv(*order, coefficients, *point);
}

std::complex<double> ENGNdilogpair(std::complex<double>* argument, int* p) {
    return dilog(*argument, *p);
}

void ENGNdilogtable() {
    dilogtable();
}

void ENGNseriespower(double* alpha, int* n, int* m, double* a, double* b) {
    // a and b are the caller's arrays; no size is passed besides n and m, so they must be large
    // enough for those values.
    seriespower(*alpha, *n, *m, a, b);
}

void ENGNserieslog(int* n, double* a, double* c) {
    serieslog(*n, a, c);
}

void ENGNseriessegint(int* n, int* m, std::complex<double>* a, std::complex<double>* c,
                      std::complex<double>* r, std::complex<double>* s, std::complex<double>* e,
                      std::complex<double>* out, double* radius, std::complex<double>* work) {
    // Here a, out and work are arrays and pass as pointers, while c, r, s, e and radius are single
    // values and are dereferenced. Swapping the two sorts would change what the engine receives.
    seriessegint(*n, *m, a, *c, *r, *s, *e, out, *radius, work);
}

}  // extern "C"
