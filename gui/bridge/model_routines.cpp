/*
 * Carries the front end's model-wide calls to the engine and converts types on the way: bools to
 * engine logicals, doubles to floats and back, file names to character codes. Most wrappers are a
 * single forwarded call; the checks and conversions sit in the set-up, contour, grid file and
 * directory wrappers. A few counts are read straight from the engine's records. No state is kept
 * here.
 */
#include "gui/bridge/model_routines.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/command/match.h"
#include "engine/command/redirect.h"
#include "engine/command/system.h"
#include "engine/commands/entry.h"
#include "engine/commands/model_modules.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/families/model_settings.h"
#include "engine/files/defaultgrid.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/model/measured_heads.h"
#include "engine/model/superblock.h"
#include "engine/solver/solver_state.h"
#include "engine/trace/trace_draw.h"
#include "engine/trace/trace_module.h"
#include "frontend/console_protocol.h"
#include "gui/bridge/external.h"

using namespace zyfon;

namespace {

// The capacity of the engine's grid file names.
constexpr std::size_t kGridNameLength = 80;

}  // namespace

extern "C" {

int ENGNmngetlayer() {
    return mngetlayer();
}

void ENGNmnputlayer(int* layer, bool engageUser, bool updateGui) {
    mnputlayer(*layer, toLogical(engageUser), toLogical(updateGui));
}

int ENGNmnleaklayer() {
    return mnleaklayer();
}

bool ENGNlfmnleakupper() {
    return lfmnleakupper() != 0;
}

void ENGNmnputleakboundary(int* upper, bool updateGui) {
    mnputleakboundary(*upper, toLogical(updateGui));
}

bool ENGNlfmnlayersready(bool writeMessages) {
    return lfmnlayersready(toLogical(writeMessages)) != 0;
}

int ENGNmnfirstunreadylayer() {
    return mnfirstunreadylayer();
}

void ENGNguisetup(bool setup, bool initialize) {
    // Set-up and initialization exclude each other. The recording is stopped before the assertion,
    // because the assertion may end the program and the events that led here would be lost.
    if (setup && initialize) {
        aem::StopEventRecording();
        assert(!(setup && initialize));
    }
    // Setup gives mode 1, initialize alone 2, and neither 0. Setup is tested first, so it decides
    // the mode where assertions are compiled out and both flags are set.
    const std::int32_t mode = setup ? 1 : (initialize ? 2 : 0);
    guisetup(mode);
}

void ENGNmnreset() {
    mnresetall();
}

void ENGNguiend() {
    guiend();
}

void ENGNmncontourwork(int* useDefaults, int* count, double* start, double* increment, double* end,
                       int* noGrid, int* given) {
    // The engine works on single-precision levels, so it gets float copies, and the caller's
    // doubles are overwritten from them after the call. Even a value the engine leaves alone comes
    // back rounded: 0.1 returns as about 0.10000000149.
    float startF = static_cast<float>(*start);
    float incrementF = static_cast<float>(*increment);
    float endF = static_cast<float>(*end);
    mncontourwork(toLogical(*useDefaults != 0), *count, startF, incrementF, endF, *noGrid, *given);
    *start = startF;
    *increment = incrementF;
    *end = endF;
}

int ENGNmncontourcount(int useDefaults, int count, double start, double increment, double end,
                       int given) {
    // Narrows the levels to float just as ENGNmncontourwork does, so that the count rests on the
    // same rounded values as the drawing. The arguments come by value, so nothing is written back
    // to the caller.
    return mncontourcount(toLogical(useDefaults != 0), count, static_cast<float>(start),
                          static_cast<float>(increment), static_cast<float>(end), given);
}

void ENGNmnresumenone() {
    mnresumenone();
}

void ENGNmntracework() {
    trinput();
}

void ENGNmntraceresumework() {
    trinputresume();
}

void ENGNmntracesectionwork() {
    trsectioninput();
}

void ENGNmngridinitdefault() {
    mngridinitdefault();
}

void ENGNmngridreaddefault() {
    mngridreaddefault();
}

void ENGNmngridreadfile(std::string name) {
    // The codes live in a local vector, so the pointer handed on is valid only until this wrapper
    // returns.
    const std::vector<std::int32_t> codes = frontend::stringToIntString(name, kGridNameLength);
    mngridreadfile(codes.data(), static_cast<std::int32_t>(codes.size()));
}

void ENGNmngridwritefile(std::string name) {
    const std::vector<std::int32_t> codes = frontend::stringToIntString(name, kGridNameLength);
    mngridwritefile(codes.data(), static_cast<std::int32_t>(codes.size()));
}

void ENGNmatchsetfile(int* codes, int* count) {
    matchsetfile(codes, *count);
}

void ENGNlugetdirectory(int* codes, int* which, int* length) {
    // The array must have room for kFileNameLength codes however short the directory is, since the
    // span claims that size; the length goes back separately.
    lugetdirectory(std::span<std::int32_t>(codes, kFileNameLength), *which, *length);
}

bool ENGNlfluoverwrite() {
    return lfluoverwrite() != 0;
}

void ENGNlusetoverwrite(bool on) {
    lusetoverwrite(toLogical(on));
}

bool ENGNlftrcursoron() {
    return lftrcursoron() != 0;
}

void ENGNlubeep() {
    lubeep();
}

void ENGNsoreset() {
    soreset();
}

void ENGNmnwritesettings() {
    mnwritesettings();
}

int ENGNdrcount() {
    // This count and the two after it are read from the engine's records at the moment of the
    // call, so a value kept by the caller can go stale.
    return QvDr.count;
}

int ENGNbwcount() {
    return QvBw.nbw;
}

int ENGNaqnmeasuredheads() {
    return QvAqMh.count;
}

int ENGNsbnboxes() {
    return sbnboxes();
}

}  // extern "C"
