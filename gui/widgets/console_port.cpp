#include "gui/widgets/console_port.h"

namespace aem {

ConsolePort* g_console = nullptr;

}  // namespace aem
