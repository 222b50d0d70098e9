#include "gui/widgets/canvas.h"

namespace aem {

Canvas* g_canvas = nullptr;

}  // namespace aem
