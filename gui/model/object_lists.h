// The fixed lists the model container keeps a kind's objects in: all of them (owned), those of
// the current layer and the selected ones. The wells gave them their name and their default
// number of slots; the aquitard points and the varels use them with their own.
#pragma once

#include <array>
#include <complex>

namespace aem {

// The container holds at most this many wells of a kind (2000 and a spare slot); the engine
// takes fewer (ENGNwlmaxcount).
inline constexpr int kMaxWellSlots = 2001;

// A fixed list of objects (wells unless another family gives its own number of slots): the slots
// from the count on are null.
template <typename T, int Slots = kMaxWellSlots>
struct WellList {
    int count = 0;
    std::array<T*, Slots> slots{};

    T* operator[](int i) const { return slots[i]; }
    void Append(T* well) { slots[count++] = well; }
    // The first listed well within the tolerance of the point, or null.
    T* FirstNear(std::complex<double> point, double tolerance) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i]->IsNear(point, tolerance) != 0) return slots[i];
        }
        return nullptr;
    }
    int Find(const T* well) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i] == well) return i;
        }
        return -1;
    }
    // Removes the entry, shifting the later ones down; false when the well is not listed.
    bool Remove(const T* well) {
        const int i = Find(well);
        if (i < 0) return false;
        for (int j = i; j < count - 1; ++j) slots[j] = slots[j + 1];
        slots[--count] = nullptr;
        return true;
    }
    void Clear() {
        slots.fill(nullptr);
        count = 0;
    }
};

// One kind's lists; the kind array owns its objects.
template <typename T, int Slots = kMaxWellSlots>
struct WellKind {
    WellList<T, Slots> all;
    WellList<T, Slots> layer;     // of the current layer
    WellList<T, Slots> selected;  // in the order of selection

    WellKind() = default;
    ~WellKind() {
        for (int i = all.count - 1; i >= 0; --i) delete all[i];
    }
    WellKind(const WellKind&) = delete;
    WellKind& operator=(const WellKind&) = delete;

    // Flips the object's selection, keeping the selected list with the flags, and redraws it
    // with its status pen.
    void ToggleSelection(T* object) {
        object->ToggleSelected();
        if (object->IsSelected() != 0) {
            selected.Append(object);
        } else {
            selected.Remove(object);
        }
        object->DrawStatus();
    }
    // Deselects every selected object and empties the selected list.
    void Deselect() {
        for (int i = 0; i < selected.count; ++i) selected[i]->ToggleSelected();
        selected.Clear();
    }
    // The object leaves the three lists (it stays, and so does its selected flag); false when it
    // was not listed.
    bool Remove(T* object) {
        if (all.Find(object) < 0) return false;
        selected.Remove(object);
        layer.Remove(object);
        all.Remove(object);
        return true;
    }
    // Deletes the selected objects.
    void DeleteSelected() {
        while (selected.count > 0) {
            T* object = selected[0];
            Remove(object);
            delete object;
        }
    }
};

}  // namespace aem
