#include "engine/files/defaultgrid.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/bridge/stubs.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/records.h"
#include "engine/command/workspace.h"
#include "engine/draw/drawset.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/files/gridfile.h"
#include "engine/output/contour.h"
#include "engine/output/gridcompute.h"

namespace zyfon {

namespace {

std::span<float> gridStorage() {
    return mnworkspace().grid;
}

void defaultFile(std::span<float> values, std::int32_t mode) {
    Match.AFILE.assign(kDefaultGridFile);
    std::int32_t error = 0;
    griofile(griovalues, values, kGridSide, mode, error, kPrefixSave);
    // The file stands for the current grid: when it cannot take the new values, the values of the
    // grid before must not come back in their place.
    if (mode == kIoWrite && error != 0) {
        std::error_code ignored;
        std::filesystem::remove(std::string(Match.AFILE.trimmed()), ignored);
    }
}

}  // namespace

void mngridsavedefault() {
    DRAWIN();
    dwresetpens();
    defaultFile(gridStorage(), kIoWrite);
}

void mngridreaddefault() {
    mngridreaddefault(gridStorage());
}

void mngridreaddefault(std::span<float> values) {
    // Without a grid there are no values to bring back (and no file need exist).
    if (isTrue(lfgrnogrid())) return;
    defaultFile(values, kIoRead);
}

void mngridinitdefault() {
    if (!isTrue(lfgrnogrid())) {
        mngridsavedefault();
        return;
    }
    grsetwindow();
    std::int32_t nxout = 0;
    grsetup(gridStorage(), nxout, kGridSide);
    defaultFile(gridStorage(), kIoWrite);
}

void mnrefresh() {
    GUIREADY();
    PUSHGUIMODEL();
    mngridreaddefault();
    GUIREFRESHDONE();
}

void mngridreadfile(const std::int32_t* codes, std::int32_t length) {
    SetaFileInMatchCmn(codes, length);
    dwresetpens();
    grsavewindow();
    std::int32_t error = 0;
    griofile(griogrid, gridStorage(), kGridSide, kIoRead, error, kPrefixNone);
    grrestorewindow();
    // The values read replace the grid: the default file follows them, or a later refresh would
    // bring back the values of the grid before.
    if (error == 0) defaultFile(gridStorage(), kIoWrite);
}

void mngridwritefile(const std::int32_t* codes, std::int32_t length) {
    if (!isTrue(lfgrwritable())) return;
    // First, as it names the default file in AFILE.
    mngridreaddefault();
    SetaFileInMatchCmn(codes, length);
    DRAWIN();
    dwresetpens();
    std::int32_t error = 0;
    griofile(griogrid, gridStorage(), kGridSide, kIoWrite, error, kPrefixNone);
}

void mncontourwork(Logical useDefaults, std::int32_t& count, float& start, float& increment,
                   float& end, std::int32_t& status, std::int32_t mode) {
    mngridreaddefault();
    grcontourgui(gridStorage(), useDefaults, count, start, increment, end, status, mode);
}

std::int32_t mncontourcount(Logical useDefaults, std::int32_t count, float start, float increment,
                            float end, std::int32_t mode) {
    mngridreaddefault();
    return grcontourguicount(gridStorage(), useDefaults, count, start, increment, end, mode);
}

}  // namespace zyfon
