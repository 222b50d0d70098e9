#include "engine/files/solution.h"

#include "engine/command/records.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"

namespace zyfon {

void ioglobals(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    iotransfer8(&QvMnTm.time, 1, unit, mode, error);
    iotransfer8(&QvMnTm.timeScale, 1, unit, mode, error);
    iotransfer4(&QvMnTm.numberOfSteps, 1, unit, mode, error);
    iotransfer4(&QvMnTm.currentStep, 1, unit, mode, error);
    iotransfer8(&QvMnTm.timeStep, 1, unit, mode, error);
}

void iosolution(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    if (error == 0) ioglobals(mode, unit, error);
    forEachFamily(orders::kSolutionFile, [&](const FamilyEntry& entry) {
        if (error == 0 && entry.files.solution.present()) entry.files.solution(mode, unit, error);
    });
    if (error != 0 || mode != kIoRead) return;
    forEachFamily(orders::kSolutionFile, [](const FamilyEntry& entry) {
        if (entry.files.afterRead.present()) entry.files.afterRead();
    });
}

void iolayout(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    const std::int32_t layer = mngetlayer();
    forEachFamily(orders::kLayoutFile, [&](const FamilyEntry& entry) {
        if (error == 0 && entry.files.layoutBlock.present()) {
            entry.files.layoutBlock(mode, unit, error, layer);
        }
    });
}

void iologo(std::int32_t, std::int32_t, std::int32_t&, std::int32_t) {}

}  // namespace zyfon
