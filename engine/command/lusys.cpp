#include "engine/command/lusys.h"

namespace zyfon {

LuSysRecord LuSys;

}  // namespace zyfon
