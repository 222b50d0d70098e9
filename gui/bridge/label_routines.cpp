/*
 * Runs a label through the engine's own label type and back, so the front end gets the codes the
 * engine would keep.
 */
#include "gui/bridge/label_routines.h"

#include <cstdint>
#include <span>

#include "engine/command/readers.h"
#include "engine/elements/common/label_codes.h"

using namespace zyfon;

extern "C" {

void ENGNlabelfromcodes(const int* codes, int* label) {
    // Both arrays must hold kLabelLength elements; the spans state that length without checking
    // it.
    labeltocodes(labelfromcodes(std::span<const std::int32_t, kLabelLength>(codes, kLabelLength)),
                 std::span<std::int32_t, kLabelLength>(label, kLabelLength));
}

}  // extern "C"
