#include "engine/numerics/misc.h"

namespace zyfon {

MiscRecord Misc{};

}  // namespace zyfon
