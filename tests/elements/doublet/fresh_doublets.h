// The doublet record as a run starts with it.
#pragma once

#include "engine/base/fresh_record.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_record.h"

namespace zyfon::test {

// The record's fresh image, then the module's reset. A reset alone keeps what a model left that
// a new one overwrites before reading it: the side data of the slots doublets used, which a new
// doublet stored there shows until it is prepared, and the family's rows of the last solve, which
// a solution file written before the next solve carries.
inline void freshDoublets() {
    freshRecordFrom(QvDb);
    dbreset();
}

}  // namespace zyfon::test
