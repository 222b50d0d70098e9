/*
 * Keeps the reference point data of every layer in the one record QvRf, whose arrays are indexed
 * by the layer number itself. The front end stores and reads entries through rfput and rfsend. The
 * lookups answer zero or false for a layer that validLayer rejects.
 */
#include "engine/model/reference.h"

#include <string>

#include "engine/bridge/stubs.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"

namespace zyfon {

QvRfRecord QvRf;

namespace {

// A set-flag access beyond the layers the record holds is a programming error.
void requireLayer(int layer, std::string_view routine) {
    if (layer > kMaxLayers) DUMPMODELANDSTOP("iLayer.gt.nRfMxL in " + std::string(routine));
}

}  // namespace

void rfput(int layer, double head, Complex point, Logical set) {
    if (!validLayer(layer)) return;
    // Tested before the first write, so a rejected point or head leaves the old entry whole.
    if (!BoundsCheck().point(point).value(kHeadBound, head).passed()) return;
    const auto l = static_cast<std::size_t>(layer);
    QvRf.point[l] = ComplexF(point);
    QvRf.head[l] = static_cast<float>(head);
    // The old constant was solved for the previous point and head.
    QvRf.constant[l] = 0.0f;
    QvRf.set[l] = set;
    somodelchanged();
    mnmodeledited();
}

void rfsend(int layer, double& head, Complex& point, Logical& set) {
    // For an invalid layer the caller's variables keep their earlier values.
    if (!validLayer(layer)) return;
    const auto l = static_cast<std::size_t>(layer);
    head = static_cast<double>(QvRf.head[l]);
    point = Complex(QvRf.point[l]);
    set = QvRf.set[l];
}

std::int32_t rfgetsync() {
    return QvRf.sync;
}

void rfsetsync(Logical flag) {
    QvRf.sync = flag;
}

ComplexF rfconstant(int layer) {
    if (!validLayer(layer)) return {};
    return {QvRf.constant[static_cast<std::size_t>(layer)], 0.0f};
}

void rfreset() {
    QvRf = QvRfRecord{};
    // A fresh record has sync 0, so the flag is raised after the assignment.
    QvRf.sync = kTrue;
    mnmodeledited();
}

int rfnequations() {
    return aqnlayers();
}

float rfheadsp(int layer) {
    return validLayer(layer) ? QvRf.head[static_cast<std::size_t>(layer)] : 0.0f;
}

double rfhead(int layer) {
    return static_cast<double>(rfheadsp(layer));
}

Logical LfRfSet(int layer) {
    requireLayer(layer, "LfRfSet");
    return validLayer(layer) ? QvRf.set[static_cast<std::size_t>(layer)] : kFalse;
}

void PutRfSet(int layer, Logical flag) {
    // Only a layer above kMaxLayers stops here; other invalid layers are ignored below.
    requireLayer(layer, "PutRfSet");
    if (validLayer(layer)) QvRf.set[static_cast<std::size_t>(layer)] = flag;
}

}  // namespace zyfon
