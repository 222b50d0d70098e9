// The view's queue of object dialogs: a queued object's PopupModal runs every frame while it is
// at the front, and the object leaves the queue once its dialog has closed.
#pragma once

#include <deque>

namespace aem {

class AEMObject_c;

using ModalDialogQueue = std::deque<AEMObject_c*>;

// Raises the object's dialog-open and open-popup flags and appends it to the queue.
void SetupStandardModalDialog(ModalDialogQueue& queue, AEMObject_c* object);
// The front object's PopupModal; the object leaves the queue when its dialog-open flag is clear.
void ShowFrontModalDialog(ModalDialogQueue& queue);

}  // namespace aem
