#include "engine/trace/section_record.h"

namespace zyfon {

QvSecRecord QvSec;

}  // namespace zyfon
