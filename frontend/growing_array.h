// The growable arrays of the front end's element stores (the curvilinear and the varel store):
// every access grows an array to the index it names, so the stores set no capacity of their own
// and the engine's limits bound what they hold.
#pragma once

#include <complex>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace zyfon::frontend {

// A growable array: an access at an index grows the array to cover it, by whole increments of
// capacity, the new places holding the default value. A failed growth sets the error flag and
// the access yields a copy of the default value.
template <class T>
class GrowingArray {
  public:
    explicit GrowingArray(std::size_t increment = 10, T fill = T{})
        : increment_(increment), fill_(std::move(fill)) {}

    T& operator[](std::size_t index) {
        if (index >= values_.size()) {
            try {
                const std::size_t capacity = (index / increment_ + 1) * increment_;
                values_.reserve(capacity);
                values_.resize(index + 1, fill_);
            } catch (const std::bad_alloc&) {
                error_ = true;
                spare_ = fill_;
                return spare_;
            }
        }
        return values_[index];
    }

    // Back to no values (the error flag cleared).
    void clear() {
        values_.clear();
        error_ = false;
    }
    std::size_t count() const { return values_.size(); }
    std::size_t capacity() const { return values_.capacity(); }
    bool error() const { return error_; }

  private:
    std::size_t increment_;
    T fill_;
    std::vector<T> values_;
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

}  // namespace zyfon::frontend
