// The engine's side of the curvilinear store (the CUStorageGet_/CUStoragePut_ callbacks): the
// getters `custget<item>` of the curvilinear family, which return what the front end holds, and
// the raw stores `custoreput<item>`, true when the front end's array took the value. The family's
// setters (engine/elements/curvilinear) add their limits and fatal reports on top.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/bridge/curvilinear_items.h"

namespace zyfon {

#define ZYFON_CU_SINGLE_STUBS(item, Value) \
    Value custget##item(std::int32_t i);   \
    bool custoreput##item(std::int32_t i, const Value& value);
#define ZYFON_CU_REAL_STUBS(item) ZYFON_CU_SINGLE_STUBS(item, double)
#define ZYFON_CU_COMPLEX_STUBS(item) ZYFON_CU_SINGLE_STUBS(item, Complex)
#define ZYFON_CU_POINT_PAIR_STUBS(item)                          \
    double custget##item(std::int32_t i, std::int32_t selector); \
    bool custoreput##item(std::int32_t i, std::int32_t selector, const double& value);
#define ZYFON_CU_COEFFICIENT_STUBS(item, Value)                                  \
    Value custget##item(std::int32_t k, std::int32_t selector, std::int32_t e);  \
    bool custoreput##item(std::int32_t k, std::int32_t selector, std::int32_t e, \
                          const Value& value);
#define ZYFON_CU_REAL_COEFFICIENT_STUBS(item) ZYFON_CU_COEFFICIENT_STUBS(item, double)
#define ZYFON_CU_COMPLEX_COEFFICIENT_STUBS(item) ZYFON_CU_COEFFICIENT_STUBS(item, Complex)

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

// Strength IMU (1 value, 2 slope) of a node.
double custgetnodestrength(std::int32_t imu, std::int32_t node);
bool custoreputnodestrength(std::int32_t imu, std::int32_t node, const double& value);
// Chebyshev coefficient of an order of an element.
double custgetelcoef(std::int32_t order, std::int32_t e);
bool custoreputelcoef(std::int32_t order, std::int32_t e, const double& value);

}  // namespace zyfon
