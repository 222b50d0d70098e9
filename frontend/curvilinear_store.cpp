// The curvilinear store and its 74 callbacks.
#include "frontend/curvilinear_store.h"

#include "engine/bridge/callbacks.h"

namespace zyfon::frontend {

// Gives every callback below the same store, built at the first call. A callback turns the
// engine's index pointers into array places, picks one array of a pair by the selector where there
// is one, then reads or assigns through the growing array. Reads grow an array too, so asking for
// a place never stored yields the default value. The callbacks are mostly generated from the same
// item lists that declare the store's members.
CUStorage_c& cuStorage() {
    static CUStorage_c store(10);
    return store;
}

}  // namespace zyfon::frontend

namespace {

using zyfon::frontend::cuStorage;

// Indices are used as they come, without an offset, and must not be negative, since the cast would
// wrap them to huge values.
std::size_t place(const int* index) {
    return static_cast<std::size_t>(*index);
}

// 1 when the array's error flag is clear after a store, else 0.
template <class Array>
int stored(const Array& array) {
    // The flag stays set until the array is cleared, so after one failed growth later stores into
    // that array also report 0.
    return array.error() ? 0 : 1;
}

}  // namespace

extern "C" {

// The put takes the array by reference; a plain auto would store into a copy. Storing at 25 in an
// empty array makes 26 values, places 0 to 24 holding the default.
#define ZYFON_CU_SINGLE(item, Value)                \
    Value CUStorageGet_##item(int* i) {             \
        return cuStorage().item[place(i)];          \
    }                                               \
    int CUStoragePut_##item(int* i, Value* value) { \
        auto& array = cuStorage().item;             \
        array[place(i)] = *value;                   \
        return stored(array);                       \
    }
// The item lists pass a macro the item name alone, so the value type is fixed by these
// one-argument wrappers.
#define ZYFON_CU_REAL(item) ZYFON_CU_SINGLE(item, double)
#define ZYFON_CU_COMPLEX(item) ZYFON_CU_SINGLE(item, std::complex<double>)
ZYFON_CU_REAL_ITEMS(ZYFON_CU_REAL)
ZYFON_CU_COMPLEX_ITEMS(ZYFON_CU_COMPLEX)

#define ZYFON_CU_POINT_PAIR(item)                                   \
    double CUStorageGet_##item(int* i, int* selector) {             \
        return cuStorage().item.pick(*selector)[place(i)];          \
    }                                                               \
    int CUStoragePut_##item(int* i, int* selector, double* value) { \
        auto& array = cuStorage().item.pick(*selector);             \
        array[place(i)] = *value;                                   \
        return stored(array);                                       \
    }
ZYFON_CU_POINT_PAIR_ITEMS(ZYFON_CU_POINT_PAIR)

#define ZYFON_CU_COEFFICIENT(item, Value)                                  \
    Value CUStorageGet_##item(int* k, int* selector, int* i) {             \
        return cuStorage().item.pick(*selector)[place(k)][place(i)];       \
    }                                                                      \
    int CUStoragePut_##item(int* k, int* selector, int* i, Value* value) { \
        auto& outer = cuStorage().item.pick(*selector);                    \
        outer[place(k)][place(i)] = *value;                                \
        return stored(outer);                                              \
    }
#define ZYFON_CU_REAL_COEFFICIENT(item) ZYFON_CU_COEFFICIENT(item, double)
#define ZYFON_CU_COMPLEX_COEFFICIENT(item) ZYFON_CU_COEFFICIENT(item, std::complex<double>)
ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_REAL_COEFFICIENT)
ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_COMPLEX_COEFFICIENT)

double CUStorageGet_nodestrength(int* selector, int* i) {
    // The selector comes before the index here, the reverse of the generated point pairs, so this
    // item has its own functions.
    return cuStorage().nodestrength.pick(*selector)[place(i)];
}

int CUStoragePut_nodestrength(int* selector, int* i, double* value) {
    auto& array = cuStorage().nodestrength.pick(*selector);
    array[place(i)] = *value;
    return stored(array);
}

double CUStorageGet_elcoef(int* order, int* i) {
    // There is no selector: the order chooses the inner array and i the place in it, and either
    // level may grow.
    return cuStorage().elcoef[place(order)][place(i)];
}

int CUStoragePut_elcoef(int* order, int* i, double* value) {
    auto& outer = cuStorage().elcoef;
    // With order 3 and i 12 on an empty store, the outer array grows to 4 inner arrays and the
    // last of these to 13 values, while the other three stay empty.
    outer[place(order)][place(i)] = *value;
    return stored(outer);
}

}  // extern "C"

#undef ZYFON_CU_SINGLE
#undef ZYFON_CU_REAL
#undef ZYFON_CU_COMPLEX
#undef ZYFON_CU_POINT_PAIR
#undef ZYFON_CU_COEFFICIENT
#undef ZYFON_CU_REAL_COEFFICIENT
#undef ZYFON_CU_COMPLEX_COEFFICIENT
