// The fixed lists a family's part keeps a kind's objects in: all of them (owned), those of the
// current layer and the selected ones, each with the family's number of slots.
#pragma once

#include <array>
#include <complex>

namespace aem {

// A fixed list of objects: the slots from the count on are null.
template <typename T, int Slots>
struct ObjectList {
    int count = 0;
    std::array<T*, Slots> slots{};

    T* operator[](int i) const { return slots[i]; }
    void Append(T* object) { slots[count++] = object; }
    // The first listed object within the tolerance of the point, or null.
    T* FirstNear(std::complex<double> point, double tolerance) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i]->IsNear(point, tolerance) != 0) return slots[i];
        }
        return nullptr;
    }
    int Find(const T* object) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i] == object) return i;
        }
        return -1;
    }
    // Removes the entry, shifting the later ones down; false when the object is not listed.
    bool Remove(const T* object) {
        const int i = Find(object);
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
template <typename T, int Slots>
struct KindLists {
    ObjectList<T, Slots> all;
    ObjectList<T, Slots> layer;     // of the current layer
    ObjectList<T, Slots> selected;  // in the order of selection

    KindLists() = default;
    ~KindLists() {
        for (int i = all.count - 1; i >= 0; --i) delete all[i];
    }
    KindLists(const KindLists&) = delete;
    KindLists& operator=(const KindLists&) = delete;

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
