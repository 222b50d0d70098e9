// The model container's error set: objects that break a rule stay in the model, drawn in the
// error colour, and are left out of every push until they leave the set.
#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/families/array_container.h"
#include "gui/model/geometry.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

// Keeps three lists in step: the members of the error set, the subset the engine refused, and the
// refusal texts not shown yet. An object enters through AddToErrorSet, directly or by way of
// RefusedByEngine, which also marks it as refused and queues its text. AcceptedByEngine takes out
// only refused objects and ReleaseFromCheck only the others, both through RemoveFromErrorSet, so a
// passed check can't cancel a refusal. ShowEngineRefusals then shows the queued texts together.
// Drawing is limited to the current layer and side, and without model values no object counts as
// lying there.
bool ArrayContainer_c::IsOnCurrentLayer(const AEMObject_c* object) const {
    if (m_window.values == nullptr) return false;
    const ModelValues& values = *m_window.values;
    return object->IsOnLayer(values.Layer(), values.LBoundaryTop() ? 1 : 0) != 0;
}

// A second add is ignored, so the set holds an object once and ErrorSetCount counts objects.
void ArrayContainer_c::AddToErrorSet(AEMObject_c* object) {
    if (object == nullptr || IsInErrorSet(object) != 0) return;
    m_errorSet.Add(object);
    if (m_window.canvas != nullptr && IsOnCurrentLayer(object)) object->DrawStatus();
}

// The refusal mark goes even when the object is not in the set. A queued text stays, which is why
// AcceptedByEngine erases it before calling this.
void ArrayContainer_c::RemoveFromErrorSet(AEMObject_c* object) {
    if (object == nullptr) return;
    std::erase(m_refused, object);
    bool removed = false;
    // Going from the end keeps the indices still to be visited valid after RemoveAt.
    for (int i = m_errorSet.GetCount() - 1; i >= 0; --i) {
        if (m_errorSet[i] == object) {
            m_errorSet.RemoveAt(i);
            removed = true;
        }
    }
    if (!removed || m_window.canvas == nullptr) return;
    m_window.canvas->BeginObjectDraw();
    // The object is out of the set by now, so it is drawn first as an ordinary one; the selection
    // and the remaining members follow and end up on top where they overlap it.
    if (IsOnCurrentLayer(object)) object->DrawWithStatusPen();
    m_window.canvas->SetPenColor(pen::kDefault);
    DrawSelection();
    RedrawErrorSet();
    m_window.canvas->EndObjectDraw();
}

// Only compares the pointer and never calls the object. The queued text goes too, or the user
// would be told of an object that no longer exists.
void ArrayContainer_c::DropFromErrorSet(const AEMObject_c* object) {
    std::erase(m_refused, object);
    std::erase_if(m_refusalsToShow, [&](const auto& entry) { return entry.first == object; });
    for (int i = m_errorSet.GetCount() - 1; i >= 0; --i) {
        if (m_errorSet[i] == object) m_errorSet.RemoveAt(i);
    }
}

int ArrayContainer_c::IsInErrorSet(const AEMObject_c* object) const {
    for (int i = 0; i < m_errorSet.GetCount(); ++i) {
        if (m_errorSet.At(i) == object) return 1;
    }
    return 0;
}

// Returns a copy of the list, so a caller can add or remove members while walking it.
std::vector<AEMObject_c*> ArrayContainer_c::ErrorSetMembers() const {
    std::vector<AEMObject_c*> members;
    members.reserve(static_cast<std::size_t>(m_errorSet.GetCount()));
    for (int i = 0; i < m_errorSet.GetCount(); ++i) members.push_back(m_errorSet.At(i));
    return members;
}

void ArrayContainer_c::RedrawErrorSet() {
    for (int i = 0; i < m_errorSet.GetCount(); ++i) {
        if (IsOnCurrentLayer(m_errorSet[i])) m_errorSet[i]->DrawShape();
    }
}

// The objects the engine refused.

namespace {

// The object as the user knows it: its kind, and its label or key.
std::string describedObject(const AEMObject_c* object) {
    std::string text = object->GetName();
    if (const auto* element = dynamic_cast<const Element_c*>(object)) {
        const std::string label = element->GetLabel();
        // A label of blanks only counts as no label.
        if (label.find_first_not_of(' ') != std::string::npos) text += " " + label;
        if (const auto* point = dynamic_cast<const Point_c*>(object)) {
            const std::complex<double> z = point->GetPosition();
            char at[80];
            // %g keeps six significant digits: 1250.5 stays as it is, while 1234567 becomes
            // 1.23457e+06.
            std::snprintf(at, sizeof at, " at (%g, %g)", z.real(), z.imag());
            text += at;
        }
    }
    if (const auto* geometry = dynamic_cast<const Geometry_c*>(object)) {
        text += std::string(" '") + geometry->GetKey() + "'";
    }
    return text;
}

}  // namespace

void ArrayContainer_c::RefusedByEngine(AEMObject_c* object,
                                       const std::vector<std::string>& engineLines) {
    if (object == nullptr) return;
    AddToErrorSet(object);
    if (!IsRefusedByEngine(object)) m_refused.push_back(object);
    std::string text = describedObject(object) + ":";
    if (engineLines.empty()) text += "\n  the engine did not take it.";
    for (const std::string& line : engineLines) text += "\n" + line;
    // A repeated refusal replaces the text still waiting, so the message names an object once,
    // with the engine's latest lines.
    std::erase_if(m_refusalsToShow, [&](const auto& entry) { return entry.first == object; });
    m_refusalsToShow.emplace_back(object, std::move(text));
}

void ArrayContainer_c::AcceptedByEngine(AEMObject_c* object) {
    std::erase_if(m_refusalsToShow, [&](const auto& entry) { return entry.first == object; });
    if (IsRefusedByEngine(object)) RemoveFromErrorSet(object);
}

bool ArrayContainer_c::IsRefusedByEngine(const AEMObject_c* object) const {
    return std::find(m_refused.begin(), m_refused.end(), object) != m_refused.end();
}

void ArrayContainer_c::ReleaseFromCheck(AEMObject_c* object) {
    if (!IsRefusedByEngine(object)) RemoveFromErrorSet(object);
}

void ArrayContainer_c::ShowEngineRefusals() {
    if (m_refusalsToShow.empty()) return;
    std::string text =
        "The engine refused what follows. It stays on the map in the error colour, but it is not "
        "in the model the engine solves, and Save leaves it out, until it is changed (its "
        "dialog, or a move) and the engine takes it.";
    for (const auto& entry : m_refusalsToShow) text += "\n\n" + entry.second;
    // Emptied before the message is shown, so a call made while it is open finds only newer
    // refusals.
    m_refusalsToShow.clear();
    UserMessage(text, "Error");
}

// The objects a push left out.

void ArrayContainer_c::ForgetLeftOut() {
    m_leftOut.clear();
}

// Answers from the record of the last push, not from the present error set: an object that has
// left the set since still counts as left out.
bool ArrayContainer_c::IsLeftOut(const AEMObject_c* object) const {
    return std::find(m_leftOut.begin(), m_leftOut.end(), object) != m_leftOut.end();
}

}  // namespace aem
