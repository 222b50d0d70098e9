// The view's queue of object dialogs, served last in, first out: the object queued last has its
// PopupModal run every frame, and leaves the queue once its dialog has closed.
#pragma once

#include <deque>

namespace aem {

class AEMObject_c;

using ModalDialogQueue = std::deque<AEMObject_c*>;

// Raises the object's dialog-open and open-popup flags and appends it to the queue.
void SetupStandardModalDialog(ModalDialogQueue& queue, AEMObject_c* object);
// The last object's PopupModal; the object leaves the queue when its dialog-open flag is clear.
void ShowFrontModalDialog(ModalDialogQueue& queue);

}  // namespace aem
