// The curvilinear store: the real and complex arrays of the engine's curvilinear elements, which
// the engine reads and writes element by element through the CUStorageGet_/CUStoragePut_
// callbacks (engine/bridge/callbacks.h). Every array grows on access, so the store has no upper
// bound of its own; the engine keeps its limits and checks them before it stores positions.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/bridge/curvilinear_items.h"

namespace zyfon::frontend {

// A growable array: an access at an index grows the array to cover it, by whole increments of
// capacity, the new places holding the default value. A failed growth sets the error flag and
// the access yields a copy of the default value.
//
// The capacity is kept as the whole increments that cover the places reached; the memory under
// it grows geometrically. Reallocating at every increment would copy the whole array each time,
// which at the engine's pool and control-point limits (10^5 to 10^6 places filled one by one)
// costs minutes.
template <class T>
class GrowingArray {
  public:
    explicit GrowingArray(std::size_t increment = 10, T fill = T{})
        : increment_(increment), fill_(std::move(fill)) {}

    T& operator[](std::size_t index) {
        if (index >= values_.size()) {
            try {
                values_.resize(index + 1, fill_);
            } catch (const std::bad_alloc&) {
                error_ = true;
                spare_ = fill_;
                return spare_;
            }
            capacity_ = std::max(capacity_, (index / increment_ + 1) * increment_);
        }
        return values_[index];
    }

    // Back to no values (the error flag cleared).
    void clear() {
        values_.clear();
        error_ = false;
    }
    std::size_t count() const { return values_.size(); }
    std::size_t capacity() const { return capacity_; }
    bool error() const { return error_; }

  private:
    std::size_t increment_;
    T fill_;
    std::vector<T> values_;
    std::size_t capacity_ = 0;
    T spare_{};
    bool error_ = false;
};

using RealArray = GrowingArray<double>;
using ComplexArray = GrowingArray<std::complex<double>>;
using NestedRealArray = GrowingArray<RealArray>;
using NestedComplexArray = GrowingArray<ComplexArray>;

// A pair of arrays chosen by a selector: 1 the first, any other value the second.
template <class Array>
struct ArrayPair {
    Array first;
    Array second;
    Array& pick(int selector) { return selector == 1 ? first : second; }
};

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
