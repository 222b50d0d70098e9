/*
 * Keeps objects with waiting dialogs and runs the newest on each call, so a dialog queued over
 * another is finished first.
 */
#include "gui/model/modal_dialogs.h"

#include "gui/model/element_classes.h"
#include "gui/widgets/misc.h"

namespace aem {

void SetupStandardModalDialog(ModalDialogQueue& queue, AEMObject_c* object) {
    Check(object != nullptr, "object != nullptr", "SetupStandardModalDialog", "gui/ModalDialogs",
          __LINE__);
    // ShowFrontModalDialog keeps the object queued only while this flag is set.
    object->SetDialogOpen(true);
    object->SetPopupToOpen(true);
    queue.push_back(object);
}

void ShowFrontModalDialog(ModalDialogQueue& queue) {
    if (queue.empty()) return;
    AEMObject_c* served = queue.back();
    served->PopupModal();
    if (!served->IsDialogOpen()) queue.pop_back();
}

}  // namespace aem
