#include "engine/numerics/complex_log.h"

namespace zyfon::complex_log_detail {

ComplexF libraryLog(ComplexF z) {
    return std::log(z);
}

}  // namespace zyfon::complex_log_detail
