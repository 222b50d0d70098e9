/*
 * Runs the families' solution and layout blocks in registry order, threading one error value
 * through them so that the first failure stops the blocks after it. The file routines wrap that
 * run in a single iobegin to ioend transfer and end it with either the grid settings or the whole
 * grid. ModelSnapshot sends the same model part through in-memory records, so a caller can take a
 * copy before a read and restore it if the read fails.
 */
#include "engine/files/solution.h"

#include <string>
#include <vector>

#include "engine/command/block_io.h"
#include "engine/command/linegate.h"
#include "engine/command/pool.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/files/gridfile.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"

namespace zyfon {

// The same five calls write and read, so their order and widths are the format: changing one
// breaks existing files.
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
    // A write ends here; the two passes below concern only a model just read.
    if (error != 0 || mode != kIoRead) return;
    forEachFamily(orders::kSolutionFile, [&](const FamilyEntry& entry) {
        if (error == 0 && entry.files.checkRead.present()) entry.files.checkRead(error);
    });
    if (error != 0) return;
    // afterRead has no error to report through, so it runs only once every check has passed.
    forEachFamily(orders::kSolutionFile, [](const FamilyEntry& entry) {
        if (entry.files.afterRead.present()) entry.files.afterRead();
    });
}

// The layer is fetched once, before the loop, so that all blocks of a file get the same one.
void iolayout(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    const std::int32_t layer = mngetlayer();
    forEachFamily(orders::kLayoutFile, [&](const FamilyEntry& entry) {
        if (error == 0 && entry.files.layoutBlock.present()) {
            entry.files.layoutBlock(mode, unit, error, layer);
        }
    });
}

void iologo(std::int32_t, std::int32_t, std::int32_t&, std::int32_t) {}

namespace {

// What a refused write of a model whose last solve failed adds.
const std::vector<std::string> kFailedSolveNote{
    "+++THE LAST SOLVE FAILED AND LEFT SUCH NUMBERS IN THE MODEL: MEND ITS INPUT",
    "   AND SOLVE AGAIN, OR RESET+++"};

}  // namespace

void iosolutionfile(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
                    std::int32_t& error, bool withGrid) {
    // Whatever error the caller passes in is discarded.
    error = 0;
    iobegin(mode, unit, error);
    if (error == 0) iologo(mode, unit, error, withGrid ? 2 : 1);
    // The braces matter: checking is destroyed before the grid part is transferred.
    if (error == 0) {
        // Every real of the model's blocks is a finite number (a grid may hold values that are
        // none). A model whose last solve failed holds the numbers it failed with.
        const CheckingReals checking(mode == kIoWrite && isTrue(lfmnsolutionfailed())
                                         ? kFailedSolveNote
                                         : std::vector<std::string>{});
        iosolution(mode, unit, error);
    }
    if (error == 0 && withGrid) griogrid(values, s, mode, unit, error);
    if (error == 0 && !withGrid) griosettings(mode, unit, error);
    // Runs after a failure too, so that a transfer once begun is also ended.
    ioend(mode, unit, error);
}

void iolayoutfile(std::span<float> values, std::int32_t s, std::int32_t unit, std::int32_t& error,
                  bool withGrid) {
    error = 0;
    iobegin(kIoWrite, unit, error);
    if (error == 0) iolayout(kIoWrite, unit, error);
    if (error == 0 && withGrid) griogrid(values, s, kIoWrite, unit, error);
    if (error == 0 && !withGrid) griosettings(kIoWrite, unit, error);
    ioend(kIoWrite, unit, error);
}

namespace {

// The snapshot's model part in one transfer on a pool unit of its own, bound to the records;
// kNoUnit when the pool had none.
constexpr std::int32_t kNoUnit = -1000;

ModelSnapshot::Seam snapshotSeam = nullptr;

// Returns kNoUnit, else the first error of opening or transferring, else the closing status. With
// error 0 and closed 7 the result is 7; with error 5 it is 5 whatever closed holds.
std::int32_t transferModel(unitio::Records& records, std::int32_t mode) {
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return kNoUnit;
    error = unitio::openRecords(unit, records,
                                mode == kIoWrite ? unitio::Status::Unknown : unitio::Status::Old);
    if (error == 0) {
        iobegin(mode, unit, error);
        if (error == 0) iosolution(mode, unit, error);
        ioend(mode, unit, error);
    }
    // A separate status keeps the closing from overwriting the transfer's error. The unit goes
    // back even when the records failed to open.
    std::int32_t closed = 0;
    lufreeunit(unit, 1, closed);
    return error != 0 ? error : closed;
}

}  // namespace

bool ModelSnapshot::take() {
    // The solution state is not passed through the transfer, so it is kept beside the records.
    solution_ = QvMn.solution;
    const std::int32_t error = transferModel(records_, kIoWrite);
    if (error == 0) {
        if (snapshotSeam != nullptr) snapshotSeam(records_);
        return true;
    }
    luwrite(kErrors, {"+++THE MODEL CANNOT BE KEPT WHILE THE FILE IS READ:",
                      error == kNoUnit ? "NO FREE UNIT+++" : "IT CANNOT BE WRITTEN+++"});
    return false;
}

bool ModelSnapshot::restore() {
    // Must stay alive until transferModel returns, as it marks the read as a restoration.
    const RestoringModel restoring;
    const bool restored = transferModel(records_, kIoRead) == 0;
    // Put back only after a full read; on false the caller must deal with the model, as IO does by
    // resetting it.
    if (restored) QvMn.solution = solution_;
    return restored;
}

// Handing back the earlier seam lets a test reinstate it afterwards.
ModelSnapshot::Seam ModelSnapshot::setseam(Seam seam) {
    const Seam before = snapshotSeam;
    snapshotSeam = seam;
    return before;
}

}  // namespace zyfon
