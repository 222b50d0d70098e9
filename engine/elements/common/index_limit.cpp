/*
 * Builds the size message for a named table, fits it into the bridge's fixed-length text and hands
 * it to the fatal stop.
 */
#include "engine/elements/common/index_limit.h"

#include <string>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"

namespace zyfon {

void qvmaxsize(std::string_view name) {
    DUMPMODELANDSTOP(FixedText<kBridgeMessageLength>("+++Maximum size for variable \"" +
                                                     std::string(name) + "\" exceeded+++")
                         .view());
}

}  // namespace zyfon
