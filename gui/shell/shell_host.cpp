/*
 * Saves the shell's user-input flag on construction and restores it on destruction, so nested
 * scopes unwind in reverse order.
 */
#include "gui/shell/shell_host.h"

#include "gui/dialogs/gui.h"

namespace aem {

InputScope::InputScope(bool userInput) {
    if (gui().shell == nullptr) return;
    m_previous = gui().shell->HandlesUserInput();
    gui().shell->SetHandlesUserInput(userInput);
}

InputScope::~InputScope() {
    if (gui().shell != nullptr) gui().shell->SetHandlesUserInput(m_previous);
}

}  // namespace aem
