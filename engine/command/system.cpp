/*
 * Routes engine text by the name a unit is open on, and builds paths from the SWITCH prefixes held
 * in LuSys. luwriteline asks unitio for that name on each call, so a unit reopened elsewhere
 * changes route with its next line. Console text goes to the front end as character codes, other
 * text to unitio as a record. luprefix and lugetdirectory share prefixDirectory, so file names and
 * the file dialog get the same directory.
 */
#include "engine/command/system.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/unitio.h"

namespace zyfon {

namespace {

constexpr std::int32_t kPlaceholders = 9;

// The selected SWITCH prefix ending with the separator (or with ":"); empty for no prefix.
std::string prefixDirectory(std::int32_t selector) {
    if (selector < 1 || selector > kPrefixCount) return {};
    auto index = static_cast<std::size_t>(selector - 1);
    std::int32_t length = LuSys.NPREFIX[index];
    // Leaving here on length 0 also keeps back() below from being called on an empty string.
    if (length <= 0) return {};
    if (length > kFileNameLength) length = kFileNameLength;
    std::string directory(LuSys.APREFIX[index].view().substr(0, static_cast<std::size_t>(length)));
    char last = directory.back();
    // With "/" as separator, "data" becomes "data/", while "data/" and "C:" stay as they are.
    if (last != luseparator() && last != ':') directory.push_back(luseparator());
    return directory;
}

}  // namespace

Logical lfluconsole(std::int32_t unit) {
    if (!unitio::isOpen(unit)) return kFalse;
    return lfluconname(unitio::nameOf(unit));
}

Logical lflumsgconsole() {
    return lfluconsole(LuSys.LUOUTPUT);
}

Logical lfludevice(std::int32_t unit) {
    return toLogical(unitio::isOpen(unit) && isDeviceName(unitio::nameOf(unit)));
}

void luopenconsole(std::int32_t unit, std::int32_t& error) {
    if (unitio::isOpen(unit)) return;
    // A refused name leads to the next one, and the first success ends the search with error at
    // kOk.
    for (std::int32_t i = 1; i <= kPlaceholders; ++i) {
        std::string name = "CONtmp" + std::to_string(i);
        error = unitio::open(unit, name, unitio::Status::Unknown, unitio::Form::Formatted);
        if (error == unitio::kOk) return;
    }
}

void getconsolename(std::span<char> name, std::int32_t n) {
    matchblank(n, name);
    // Both n and the real size of the span must hold the name; with n = 6 only the message is
    // printed.
    if (n >= static_cast<std::int32_t>(kConsoleName.size()) && name.size() >= kConsoleName.size()) {
        for (std::size_t i = 0; i < kConsoleName.size(); ++i) name[i] = kConsoleName[i];
    } else {
        std::fputs(" getconsolename failed -- passed string too small\n", stdout);
    }
}

void ludeleteconsole() {
    unitio::close(LuSys.LUCONIN, true);
    unitio::close(LuSys.LUCONOUT, true);
}

void luwriteline(std::int32_t mode, std::int32_t unit, std::string_view line, std::int32_t nmax) {
    // The cap keeps n within the codes array filled below.
    if (nmax > kLineLength) nmax = kLineLength;
    std::int32_t n = matchlentrim(nmax, line);
    if (isTrue(lfluconsole(unit))) {
        std::array<std::int32_t, kLineLength> codes{};
        std::int32_t length = n;
        if (n == 0) {
            codes[0] = ' ';
            length = 1;
        } else {
            matchtoistring(line, codes, n);
        }
        if (mode == kErrors) {
            ECHOGUICOMMAND(codes.data(), length);
        } else {
            WRITEGUIOUTPUT(codes.data(), length);
        }
        return;
    }
    std::string record;
    if (n == 0) {
        record = " ";
    } else {
        // Only a line with text gets the extra blank; an empty one is already a single blank.
        if (isTrue(lfludevice(unit))) record = " ";
        record.append(line.substr(0, static_cast<std::size_t>(n)));
    }
    unitio::writeLine(unit, record);
}

void luputchar(char c) {
    // Where char is signed, byte 0xE9 would otherwise be passed as -23 instead of 233.
    PUTGUICHAR(static_cast<unsigned char>(c));
}

void luputreturn() {
    PUTGUICHAR(13);
}

char luseparator() {
    return GETGUIOPSYS() == 1 ? '\\' : '/';
}

void luprefix(std::int32_t selector) {
    if (Match.AFILE[1] == ':') return;
    std::string directory = prefixDirectory(selector);
    if (directory.empty()) return;
    directory.append(Match.AFILE.view());
    Match.AFILE.assign(directory);
}

void lugetdirectory(std::span<std::int32_t> values, std::int32_t selector, std::int32_t& count) {
    std::string directory = prefixDirectory(selector);
    // Clipping first keeps count within the caller's span.
    if (directory.size() > values.size()) directory.resize(values.size());
    count = static_cast<std::int32_t>(directory.size());
    matchtoistring(directory, values, count);
}

void lubeep() {
    if (isTrue(GETGUICALCULATING())) return;
    std::fputc(7, stdout);
    std::fflush(stdout);
}

}  // namespace zyfon
