/*
 * Gives the engine typed access to the curvilinear arrays that the front end holds. The item lists
 * are run through one macro per index form, each yielding a getter and a store, and the two items
 * outside those lists are written out at the end. Nothing is cached or range-checked here: each
 * call goes straight to its callback, and a refused store comes back as false for the caller to
 * handle.
 */
#include "engine/bridge/curvilinear_stubs.h"

#include "engine/bridge/callbacks.h"

namespace zyfon {

// Each stub hands the front end copies of its arguments, as every callback takes pointers.
#define ZYFON_CU_SINGLE_STUBS(item, Value)                      \
    Value custget##item(std::int32_t i) {                       \
        return CUStorageGet_##item(&i);                         \
    }                                                           \
    bool custoreput##item(std::int32_t i, const Value& value) { \
        Value copy = value;                                     \
        return (CUStoragePut_##item(&i, &copy) & 1) != 0;       \
    }
// The lists pass just an item name, so a one-argument wrapper has to fix the value type.
#define ZYFON_CU_REAL_STUBS(item) ZYFON_CU_SINGLE_STUBS(item, double)
#define ZYFON_CU_COMPLEX_STUBS(item) ZYFON_CU_SINGLE_STUBS(item, Complex)
#define ZYFON_CU_POINT_PAIR_STUBS(item)                                                 \
    double custget##item(std::int32_t i, std::int32_t selector) {                       \
        return CUStorageGet_##item(&i, &selector);                                      \
    }                                                                                   \
    bool custoreput##item(std::int32_t i, std::int32_t selector, const double& value) { \
        double copy = value;                                                            \
        return (CUStoragePut_##item(&i, &selector, &copy) & 1) != 0;                    \
    }
// The three indices are all integers, so a swapped order would still compile; it has to match the
// callback's.
#define ZYFON_CU_COEFFICIENT_STUBS(item, Value)                                  \
    Value custget##item(std::int32_t k, std::int32_t selector, std::int32_t e) { \
        return CUStorageGet_##item(&k, &selector, &e);                           \
    }                                                                            \
    bool custoreput##item(std::int32_t k, std::int32_t selector, std::int32_t e, \
                          const Value& value) {                                  \
        Value copy = value;                                                      \
        return (CUStoragePut_##item(&k, &selector, &e, &copy) & 1) != 0;         \
    }
#define ZYFON_CU_REAL_COEFFICIENT_STUBS(item) ZYFON_CU_COEFFICIENT_STUBS(item, double)
#define ZYFON_CU_COMPLEX_COEFFICIENT_STUBS(item) ZYFON_CU_COEFFICIENT_STUBS(item, Complex)

// From its list dpres, for example, becomes custgetdpres(i, selector) and custoreputdpres(i,
// selector, value).
ZYFON_CU_REAL_ITEMS(ZYFON_CU_REAL_STUBS)
ZYFON_CU_COMPLEX_ITEMS(ZYFON_CU_COMPLEX_STUBS)
ZYFON_CU_POINT_PAIR_ITEMS(ZYFON_CU_POINT_PAIR_STUBS)
ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_REAL_COEFFICIENT_STUBS)
ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_COMPLEX_COEFFICIENT_STUBS)

#undef ZYFON_CU_SINGLE_STUBS
#undef ZYFON_CU_REAL_STUBS
#undef ZYFON_CU_COMPLEX_STUBS
#undef ZYFON_CU_POINT_PAIR_STUBS
#undef ZYFON_CU_COEFFICIENT_STUBS
#undef ZYFON_CU_REAL_COEFFICIENT_STUBS
#undef ZYFON_CU_COMPLEX_COEFFICIENT_STUBS

double custgetnodestrength(std::int32_t imu, std::int32_t node) {
    // The selector goes first here, the reverse of dpres and cpres.
    return CUStorageGet_nodestrength(&imu, &node);
}

bool custoreputnodestrength(std::int32_t imu, std::int32_t node, const double& value) {
    // The callback takes a pointer to non-const, which the const reference can't supply.
    double copy = value;
    return (CUStoragePut_nodestrength(&imu, &node, &copy) & 1) != 0;
}

double custgetelcoef(std::int32_t order, std::int32_t e) {
    return CUStorageGet_elcoef(&order, &e);
}

bool custoreputelcoef(std::int32_t order, std::int32_t e, const double& value) {
    double copy = value;
    // Only the lowest bit is tested, so 1 and -1 both count as stored.
    return (CUStoragePut_elcoef(&order, &e, &copy) & 1) != 0;
}

}  // namespace zyfon
