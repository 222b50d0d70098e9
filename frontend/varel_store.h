// The varel store: the real and complex arrays of the engine's varels (points, polygons,
// constant elements, sides, control points and the set-up's work series), which the engine reads
// and writes element by element through the QVStorageGet_/QVStoragePut_ callbacks and the series
// operations (engine/bridge/callbacks.h). Nothing is ever cleared: the engine overwrites by index,
// and a reset of its varels leaves the store as it is.
#pragma once

#include <cstddef>

#include "engine/bridge/varel_items.h"
#include "frontend/growing_array.h"

namespace zyfon::frontend {

// One member per item of engine/bridge/varel_items.h: an array, a pair of arrays chosen by the
// row, or an array of rows (each row created on its first access, growing by 10 whatever the
// store's increment).
class QVStorage_c {
  public:
    explicit QVStorage_c(std::size_t increment)
        :
#define ZYFON_QV_INIT_REAL(item) item(increment),
#define ZYFON_QV_INIT_PAIR(item) item{RealArray(increment), RealArray(increment)},
#define ZYFON_QV_INIT_COMPLEX(item) item(increment),
#define ZYFON_QV_INIT_SERIES(item) item(increment),
#define ZYFON_QV_INIT(form, engineName, item) ZYFON_QV_INIT_##form(item)
          ZYFON_QV_ITEMS(ZYFON_QV_INIT) increment_(increment) {
    }
#undef ZYFON_QV_INIT
#undef ZYFON_QV_INIT_REAL
#undef ZYFON_QV_INIT_PAIR
#undef ZYFON_QV_INIT_COMPLEX
#undef ZYFON_QV_INIT_SERIES
    QVStorage_c(const QVStorage_c&) = delete;
    QVStorage_c& operator=(const QVStorage_c&) = delete;
    virtual ~QVStorage_c() = default;

#define ZYFON_QV_MEMBER_REAL(item) RealArray item;
#define ZYFON_QV_MEMBER_PAIR(item) ArrayPair<RealArray> item;
#define ZYFON_QV_MEMBER_COMPLEX(item) ComplexArray item;
#define ZYFON_QV_MEMBER_SERIES(item) NestedComplexArray item;
#define ZYFON_QV_MEMBER(form, engineName, item) ZYFON_QV_MEMBER_##form(item)
    ZYFON_QV_ITEMS(ZYFON_QV_MEMBER)
#undef ZYFON_QV_MEMBER
#undef ZYFON_QV_MEMBER_REAL
#undef ZYFON_QV_MEMBER_PAIR
#undef ZYFON_QV_MEMBER_COMPLEX
#undef ZYFON_QV_MEMBER_SERIES

    std::size_t increment() const {
        return increment_;
    }

  private:
    std::size_t increment_;
};

// The one store of the program, created on first use with the growth increment 10.
QVStorage_c& qvStorage();

}  // namespace zyfon::frontend
