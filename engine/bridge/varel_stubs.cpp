/*
 * Turns by-value calls from the engine into calls of the front end's pointer-taking callbacks. The
 * item list is expanded once into a getter and a putter per item, and the macro for the item's
 * form fixes the index arguments and the value type. A getter returns what the callback delivers,
 * while a putter reduces the callback's integer to a Logical through qvStoredLogical. The series
 * operations follow as plain forwards, and no state is kept here between calls.
 */
#include "engine/bridge/varel_stubs.h"

#include "engine/bridge/callbacks.h"

namespace zyfon {

namespace {

// Only the lowest bit of the callback's integer decides: 1 and -1 give true, 0 and 2 give false. A
// plain test against zero would read 2 as true.
Logical qvStoredLogical(int result) {
    return toLogical((result & 1) != 0);
}

}  // namespace

// Each stub hands the front end copies of its arguments, as every callback takes pointers.
#define ZYFON_QV_STUB_REAL(item, storeName)                           \
    double qvget##item(std::int32_t i) {                              \
        return QVStorageGet_##storeName(&i);                          \
    }                                                                 \
    Logical lfqvput##item(std::int32_t i, double value) {             \
        return qvStoredLogical(QVStoragePut_##storeName(&i, &value)); \
    }
#define ZYFON_QV_STUB_PAIR(item, storeName)                                 \
    double qvget##item(std::int32_t i, std::int32_t row) {                  \
        return QVStorageGet_##storeName(&i, &row);                          \
    }                                                                       \
    Logical lfqvput##item(std::int32_t i, std::int32_t row, double value) { \
        return qvStoredLogical(QVStoragePut_##storeName(&i, &row, &value)); \
    }
// A complex value comes back through a leading result pointer rather than as the return value, so
// the getter lends the callback a local and returns that by value.
#define ZYFON_QV_STUB_COMPLEX(item, storeName)                        \
    Complex qvget##item(std::int32_t i) {                             \
        Complex result;                                               \
        QVStorageGet_##storeName(&result, &i);                        \
        return result;                                                \
    }                                                                 \
    Logical lfqvput##item(std::int32_t i, Complex value) {            \
        return qvStoredLogical(QVStoragePut_##storeName(&i, &value)); \
    }
// Term precedes owner in both functions; both are 32-bit integers, so the compiler does not notice
// swapped arguments.
#define ZYFON_QV_STUB_SERIES(item, storeName)                                     \
    Complex qvget##item(std::int32_t term, std::int32_t owner) {                  \
        Complex result;                                                           \
        QVStorageGet_##storeName(&result, &term, &owner);                         \
        return result;                                                            \
    }                                                                             \
    Logical lfqvput##item(std::int32_t term, std::int32_t owner, Complex value) { \
        return qvStoredLogical(QVStoragePut_##storeName(&term, &owner, &value));  \
    }
// The form is pasted into a macro name, so a row with form REAL expands ZYFON_QV_STUB_REAL, and
// storeName must match the tail of a declared callback.
#define ZYFON_QV_STUB(form, item, storeName) ZYFON_QV_STUB_##form(item, storeName)
ZYFON_QV_ITEMS(ZYFON_QV_STUB)
#undef ZYFON_QV_STUB
#undef ZYFON_QV_STUB_REAL
#undef ZYFON_QV_STUB_PAIR
#undef ZYFON_QV_STUB_COMPLEX
#undef ZYFON_QV_STUB_SERIES

#define ZYFON_QV_SERIES_OPERATION(name, callback)                                     \
    Complex name(std::int32_t n, std::int32_t first, std::int32_t owner, Complex z) { \
        Complex result;                                                               \
        callback(&result, &n, &first, &owner, &z);                                    \
        return result;                                                                \
    }
ZYFON_QV_SERIES_OPERATION(qvevalcpseriesa, QVStoragePolyVal_pairseries)
ZYFON_QV_SERIES_OPERATION(qvevalcpseriesb, QVStoragePolyVal_pairfarseries1)
ZYFON_QV_SERIES_OPERATION(qvevalcpseriesc, QVStoragePolyVal_pairfarseries2)
ZYFON_QV_SERIES_OPERATION(qvevalsideseries, QVStoragePolyVal_constsideseries)
ZYFON_QV_SERIES_OPERATION(qvderivcpseriesa, QVStoragePolyDerivInv_pairseries)
ZYFON_QV_SERIES_OPERATION(qvderivsideseries, QVStoragePolyDerivInv_constsideseries)
#undef ZYFON_QV_SERIES_OPERATION

void qvtermpowseries(double exponent, std::int32_t n, std::int32_t m, const double* input) {
    // The scalars go as addresses of this call's own copies, while input is already a pointer and
    // reaches the callback unchanged.
    QVStorageSeriesPower_sqrtseries(&exponent, &n, &m, input);
}

void qvtermlogseries(std::int32_t n) {
    QVStorageSeriesLog_logseries(&n);
}

void qvsidesegint(std::int32_t first, std::int32_t side, std::int32_t n, std::int32_t m,
                  Complex factor, Complex centre, Complex start, Complex end, double radius,
                  Complex* work) {
    QVStorageSegInt_constsideseries(&first, &side, &n, &m, &factor, &centre, &start, &end, &radius,
                                    work);
}

}  // namespace zyfon
