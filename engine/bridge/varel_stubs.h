// The engine's accessors of the varel store (the QVStorageGet_/QVStoragePut_ callbacks and the
// store's series operations): qvget<item> returns what the front end holds and tests nothing;
// lfqvput<item> stores through the front end and returns true, or false when its array could not
// grow. The item names are the engine's (engine/bridge/varel_items.h pairs them with the store's).
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/bridge/varel_items.h"

namespace zyfon {

#define ZYFON_QV_STUB_REAL(item)        \
    double qvget##item(std::int32_t i); \
    Logical lfqvput##item(std::int32_t i, double value);
#define ZYFON_QV_STUB_PAIR(item)                          \
    double qvget##item(std::int32_t i, std::int32_t row); \
    Logical lfqvput##item(std::int32_t i, std::int32_t row, double value);
#define ZYFON_QV_STUB_COMPLEX(item)      \
    Complex qvget##item(std::int32_t i); \
    Logical lfqvput##item(std::int32_t i, Complex value);
#define ZYFON_QV_STUB_SERIES(item)                              \
    Complex qvget##item(std::int32_t term, std::int32_t owner); \
    Logical lfqvput##item(std::int32_t term, std::int32_t owner, Complex value);
#define ZYFON_QV_STUB(form, item, storeName) ZYFON_QV_STUB_##form(item)
ZYFON_QV_ITEMS(ZYFON_QV_STUB)
#undef ZYFON_QV_STUB
#undef ZYFON_QV_STUB_REAL
#undef ZYFON_QV_STUB_PAIR
#undef ZYFON_QV_STUB_COMPLEX
#undef ZYFON_QV_STUB_SERIES

// Polynomial of the n terms first .. first + n - 1 of the owner's series at z (the owner's series
// grows to hold them first): cpseriesa, cpseriesb, cpseriesc and sideseries.
Complex qvevalcpseriesa(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z);
Complex qvevalcpseriesb(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z);
Complex qvevalcpseriesc(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z);
Complex qvevalsideseries(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z);
// The derivative of those terms as a series in 1/z (cpolyderivinv).
Complex qvderivcpseriesa(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z);
Complex qvderivsideseries(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z);
// termpow(1 .. n) := the n terms of (input of m terms)^exponent (seriespower).
void qvtermpowseries(double exponent, std::int32_t n, std::int32_t m, const double* input);
// termlog2(1 .. n) := the logarithm series of termlog(1 .. n) (serieslog).
void qvtermlogseries(std::int32_t n);
// sideseries of the side from term `first` on := n terms of the segment integral of its m
// sidequad terms (seriessegint with the other arguments passed through).
void qvsidesegint(std::int32_t first, std::int32_t side, std::int32_t n, std::int32_t m,
                  Complex factor, Complex centre, Complex start, Complex end, double radius,
                  Complex* work);

}  // namespace zyfon
