// The varel store, its item callbacks and its series operations.
#include "frontend/varel_store.h"

#include "engine/bridge/callbacks.h"
#include "engine/numerics/polynomial.h"
#include "engine/numerics/series.h"

namespace zyfon::frontend {

// The function-local static is constructed once, even under concurrent first calls, and every
// callback below works on this same object. The accesses themselves take no lock.
QVStorage_c& qvStorage() {
    static QVStorage_c store(10);
    return store;
}

}  // namespace zyfon::frontend

namespace {

using zyfon::frontend::ComplexArray;
using zyfon::frontend::qvStorage;

// The engine passes its indices by address, and they are used unshifted, so index 1 is the second
// place of an array.
std::size_t qvPlace(const int* index) {
    return static_cast<std::size_t>(*index);
}

// Gives 1 for success and 0 once a growth of the array has failed. The flag is sticky: only the
// array's clear() resets it, so later puts to that array also give 0.
template <class Array>
int qvStored(const Array& array) {
    return array.error() ? 0 : 1;
}

// Row `owner` of a series item, grown to hold term `last`; the address of term `first`.
std::complex<double>* qvTerms(zyfon::frontend::NestedComplexArray& rows, int owner, int first,
                              int last) {
    ComplexArray& row = rows[static_cast<std::size_t>(owner)];
    // Growing to the last term first is what makes the returned address usable: growth can move
    // the row's values, so an address taken before it could dangle. With first 1 and last 12, the
    // row reserves 20 places, holds 13, and the pointer covers terms 1 to 12. It stays valid until
    // the row grows again.
    row[static_cast<std::size_t>(last)];
    return &row[static_cast<std::size_t>(first)];
}

}  // namespace

extern "C" {

// The get goes through the growing access too, so reading an index not yet written extends the
// array and gives the default value, 0.
#define ZYFON_QV_REAL(item)                          \
    double QVStorageGet_##item(int* i) {             \
        return qvStorage().item[qvPlace(i)];         \
    }                                                \
    int QVStoragePut_##item(int* i, double* value) { \
        auto& array = qvStorage().item;              \
        array[qvPlace(i)] = *value;                  \
        return qvStored(array);                      \
    }
// The row goes to pick(): 1 selects the first array and any other value the second. The put
// reports on the selected array alone.
#define ZYFON_QV_PAIR(item)                                    \
    double QVStorageGet_##item(int* i, int* row) {             \
        return qvStorage().item.pick(*row)[qvPlace(i)];        \
    }                                                          \
    int QVStoragePut_##item(int* i, int* row, double* value) { \
        auto& array = qvStorage().item.pick(*row);             \
        array[qvPlace(i)] = *value;                            \
        return qvStored(array);                                \
    }
// Complex results go out through a leading pointer rather than as a return value, which keeps the
// C-linkage signature to plain pointers.
#define ZYFON_QV_COMPLEX(item)                                       \
    void QVStorageGet_##item(std::complex<double>* result, int* i) { \
        *result = qvStorage().item[qvPlace(i)];                      \
    }                                                                \
    int QVStoragePut_##item(int* i, std::complex<double>* value) {   \
        auto& array = qvStorage().item;                              \
        array[qvPlace(i)] = *value;                                  \
        return qvStored(array);                                      \
    }
// The engine names the term before the owner, while the store nests the other way round: term 3 of
// owner 7 is place 3 of row 7. Swapping them would compile without complaint, both being int
// pointers.
#define ZYFON_QV_SERIES(item)                                                       \
    void QVStorageGet_##item(std::complex<double>* result, int* term, int* owner) { \
        *result = qvStorage().item[qvPlace(owner)][qvPlace(term)];                  \
    }                                                                               \
    int QVStoragePut_##item(int* term, int* owner, std::complex<double>* value) {   \
        auto& rows = qvStorage().item;                                              \
        rows[qvPlace(owner)][qvPlace(term)] = *value;                               \
        return qvStored(rows);                                                      \
    }
// Pastes the item's form onto the macro prefix to choose one of the four definitions above; the
// engine's own name for the item is not needed here.
#define ZYFON_QV_CALLBACKS(form, engineName, item) ZYFON_QV_##form(item)
// Expands to one get and one put function per item of the list, so a new item gets its callbacks
// here and its member in QVStorage_c from the same entry.
ZYFON_QV_ITEMS(ZYFON_QV_CALLBACKS)
#undef ZYFON_QV_CALLBACKS
#undef ZYFON_QV_REAL
#undef ZYFON_QV_PAIR
#undef ZYFON_QV_COMPLEX
#undef ZYFON_QV_SERIES

#define ZYFON_QV_EVALUATE(operation, item, routine)                                      \
    void QVStorage##operation##_##item(std::complex<double>* result, int* n, int* first, \
                                       int* owner, std::complex<double>* z) {            \
        const std::complex<double>* terms =                                              \
            qvTerms(qvStorage().item, *owner, *first, *first + *n - 1);                  \
        *result = zyfon::routine(*n, terms, *z);                                         \
    }
ZYFON_QV_EVALUATE(PolyVal, pairseries, cpolyval)
ZYFON_QV_EVALUATE(PolyVal, pairfarseries1, cpolyval)
ZYFON_QV_EVALUATE(PolyVal, pairfarseries2, cpolyval)
ZYFON_QV_EVALUATE(PolyVal, constsideseries, cpolyval)
ZYFON_QV_EVALUATE(PolyDerivInv, pairseries, cpolyderivinv)
ZYFON_QV_EVALUATE(PolyDerivInv, constsideseries, cpolyderivinv)
#undef ZYFON_QV_EVALUATE

void QVStorageSeriesPower_sqrtseries(double* exponent, int* n, int* m, const double* input) {
    auto& out = qvStorage().sqrtseries;
    // Grows the array to place n before its address is taken, so that the routine can write n
    // coefficients in a row, at places 1 to n.
    out[qvPlace(n)];
    zyfon::seriespower(*exponent, *n, *m, input, &out[1]);
}

// Both sides of this operation live in the store: the input must have been put into logseriesin,
// places 1 to n, before the call. Both arrays are grown before either address is taken.
void QVStorageSeriesLog_logseries(int* n) {
    auto& in = qvStorage().logseriesin;
    auto& out = qvStorage().logseries;
    in[qvPlace(n)];
    out[qvPlace(n)];
    zyfon::serieslog(*n, &in[1], &out[1]);
}

// Input and output use the same owner row and the same first term, but differ in length: with
// first 1, m 3 and n 5, terms 1 to 3 of constpoly are read and terms 1 to 5 of constsideseries are
// handed over for the result.
void QVStorageSegInt_constsideseries(int* first, int* owner, int* n, int* m,
                                     std::complex<double>* factor, std::complex<double>* centre,
                                     std::complex<double>* start, std::complex<double>* end,
                                     double* radius, std::complex<double>* work) {
    const std::complex<double>* in =
        qvTerms(qvStorage().constpoly, *owner, *first, *first + *m - 1);
    // This growth cannot invalidate the input pointer, because the two series are separate members
    // with their own rows.
    std::complex<double>* out =
        qvTerms(qvStorage().constsideseries, *owner, *first, *first + *n - 1);
    zyfon::seriessegint(*n, *m, in, *factor, *centre, *start, *end, out, *radius, work);
}

}  // extern "C"
