/*
 * Shows object dialogs one at a time in the order they were queued, holding plain pointers that
 * must stay valid until popped.
 */
#include "gui/ModalDialogs.h"

#include "gui/ElementClasses.h"
#include "gui/Misc.h"

namespace aem {

void SetupStandardModalDialog(ModalDialogQueue& queue, AEMObject_c* object) {
    Check(object != nullptr, "object != nullptr", "SetupStandardModalDialog", "gui/ModalDialogs",
          __LINE__);
    object->SetDialogOpen(true);
    object->SetPopupToOpen(true);
    queue.push_back(object);
}

void ShowFrontModalDialog(ModalDialogQueue& queue) {
    if (queue.empty()) return;
    AEMObject_c* front = queue.front();
    front->PopupModal();
    // Tested after PopupModal, so the next object starts on the following call.
    if (!front->IsDialogOpen()) queue.pop_front();
}

}  // namespace aem
