// The records of the Bessel-well elements and of the well areas, whose EXACT mode makes such
// elements, back to their state at program start, with the Bessel-well check menu's settings.
#pragma once

#include "engine/base/fresh_record.h"
#include "engine/elements/besselwell/besselwell_check.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"

namespace zyfon::test {

inline void freshBesselRecords() {
    wareset();
    freshRecord(QvWa);
    freshRecord(QvBw);
    bwcheckreset();
}

}  // namespace zyfon::test
