/*
 * Holds the one well-area record and its side storage, starting from their structs' defaults.
 */
#include "engine/elements/wellarea/wellarea_record.h"

namespace zyfon {

QvWaRecord QvWa;
WellAreaSideStore WaStore;

}  // namespace zyfon
