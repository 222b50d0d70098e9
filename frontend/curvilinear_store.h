// The curvilinear store: the real and complex arrays of the engine's curvilinear elements, which
// the engine reads and writes element by element through the CUStorageGet_/CUStoragePut_
// callbacks (engine/bridge/callbacks.h). Every array grows on access, so the store has no upper
// bound of its own; the engine keeps its limits and checks them before it stores positions.
#pragma once

#include <complex>
#include <cstddef>

#include "engine/bridge/curvilinear_items.h"
#include "frontend/growing_array.h"

namespace zyfon::frontend {

// One array per item of engine/bridge/curvilinear_items.h; the single-level arrays grow by the
// store's increment, the nested ones by 10 (each inner array by 10 as well).
class CUStorage_c {
  public:
    explicit CUStorage_c(std::size_t increment)
        :
#define ZYFON_CU_INIT(item) item(increment),
          ZYFON_CU_REAL_ITEMS(ZYFON_CU_INIT) ZYFON_CU_COMPLEX_ITEMS(ZYFON_CU_INIT)
#undef ZYFON_CU_INIT
              nodestrength{RealArray(increment), RealArray(increment)},
          dpres{RealArray(increment), RealArray(increment)},
          cpres{RealArray(increment), RealArray(increment)} {
    }
    // Every array back to no values, as at start-up.
    void clear() {
#define ZYFON_CU_CLEAR(item) item.clear();
#define ZYFON_CU_CLEAR_PAIR(item) \
    item.first.clear();           \
    item.second.clear();
        ZYFON_CU_REAL_ITEMS(ZYFON_CU_CLEAR)
        ZYFON_CU_COMPLEX_ITEMS(ZYFON_CU_CLEAR)
        ZYFON_CU_CLEAR_PAIR(nodestrength)
        ZYFON_CU_POINT_PAIR_ITEMS(ZYFON_CU_CLEAR_PAIR)
        ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_CLEAR_PAIR)
        ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_CLEAR_PAIR)
        elcoef.clear();
#undef ZYFON_CU_CLEAR
#undef ZYFON_CU_CLEAR_PAIR
    }
    CUStorage_c(const CUStorage_c&) = delete;
    CUStorage_c& operator=(const CUStorage_c&) = delete;
    virtual ~CUStorage_c() = default;

#define ZYFON_CU_REAL_MEMBER(item) RealArray item;
#define ZYFON_CU_COMPLEX_MEMBER(item) ComplexArray item;
#define ZYFON_CU_PAIR_MEMBER(item) ArrayPair<RealArray> item;
#define ZYFON_CU_REAL_COEFFICIENT_MEMBER(item) ArrayPair<NestedRealArray> item;
#define ZYFON_CU_COMPLEX_COEFFICIENT_MEMBER(item) ArrayPair<NestedComplexArray> item;
    ZYFON_CU_REAL_ITEMS(ZYFON_CU_REAL_MEMBER)
    ZYFON_CU_COMPLEX_ITEMS(ZYFON_CU_COMPLEX_MEMBER)
    ArrayPair<RealArray> nodestrength;
    ZYFON_CU_POINT_PAIR_ITEMS(ZYFON_CU_PAIR_MEMBER)
    ZYFON_CU_REAL_COEFFICIENT_ITEMS(ZYFON_CU_REAL_COEFFICIENT_MEMBER)
    ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(ZYFON_CU_COMPLEX_COEFFICIENT_MEMBER)
    NestedRealArray elcoef;
#undef ZYFON_CU_REAL_MEMBER
#undef ZYFON_CU_COMPLEX_MEMBER
#undef ZYFON_CU_PAIR_MEMBER
#undef ZYFON_CU_REAL_COEFFICIENT_MEMBER
#undef ZYFON_CU_COMPLEX_COEFFICIENT_MEMBER
};

// The one store of the program, created on first use with the growth increment 10.
CUStorage_c& cuStorage();

}  // namespace zyfon::frontend
