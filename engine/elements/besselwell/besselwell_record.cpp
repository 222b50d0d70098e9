#include "engine/elements/besselwell/besselwell_record.h"

namespace zyfon {

QvBwRecord QvBw;

}  // namespace zyfon
