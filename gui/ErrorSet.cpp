// The model container's error set: objects that break a rule stay in the model, drawn in the
// error colour, and are left out of every push until they leave the set.
#include "gui/ArrayContainer.h"
#include "gui/GraphicsWindow.h"
#include "gui/ZyfonValues.h"
#include "gui/ZyfonView.h"

namespace aem {

bool ArrayContainer_c::IsOnCurrentLayer(const AEMObject_c* object) {
    if (g_view == nullptr || g_view->Values() == nullptr) return false;
    const Values_c& values = *g_view->Values();
    return object->IsOnLayer(values.Layer(), values.LBoundaryTop() ? 1 : 0) != 0;
}

void ArrayContainer_c::AddToErrorSet(AEMObject_c* object) {
    if (object == nullptr || IsInErrorSet(object) != 0) return;
    m_errorSet.Add(object);
    if (g_graphicsWindow != nullptr && IsOnCurrentLayer(object)) object->DrawStatus();
}

void ArrayContainer_c::RemoveFromErrorSet(AEMObject_c* object) {
    if (object == nullptr) return;
    bool removed = false;
    for (int i = m_errorSet.GetCount() - 1; i >= 0; --i) {
        if (m_errorSet[i] == object) {
            m_errorSet.RemoveAt(i);
            removed = true;
        }
    }
    if (!removed || g_graphicsWindow == nullptr) return;
    g_graphicsWindow->BeginObjectDraw();
    if (IsOnCurrentLayer(object)) object->DrawWithStatusPen();
    g_graphicsWindow->SetPenColor(pen::kDefault);
    DrawSelection();
    RedrawErrorSet();
    g_graphicsWindow->EndObjectDraw();
}

int ArrayContainer_c::IsInErrorSet(const AEMObject_c* object) const {
    for (int i = 0; i < m_errorSet.GetCount(); ++i) {
        if (m_errorSet.At(i) == object) return 1;
    }
    return 0;
}

void ArrayContainer_c::RedrawErrorSet() {
    for (int i = 0; i < m_errorSet.GetCount(); ++i) {
        if (IsOnCurrentLayer(m_errorSet[i])) m_errorSet[i]->DrawShape();
    }
}

}  // namespace aem
