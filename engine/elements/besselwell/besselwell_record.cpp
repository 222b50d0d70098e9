/*
 * Defines the one QvBw, built at compile time from its defaults.
 */
#include "engine/elements/besselwell/besselwell_record.h"

namespace zyfon {

constinit QvBwRecord QvBw;

}  // namespace zyfon
