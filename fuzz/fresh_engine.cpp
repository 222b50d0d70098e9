#include "fuzz/fresh_engine.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

#include "engine/command/records.h"
#include "engine/commands/entry.h"
#include "engine/commands/model_modules.h"
#include "engine/draw/display.h"
#include "engine/draw/drawset.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/mainstate.h"
#include "engine/output/contour.h"
#include "engine/output/map.h"
#include "engine/trace/section_command.h"
#include "engine/trace/trace_files.h"
#include "engine/trace/trace_module.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_section_view.h"
#include "engine/trace/trace_store.h"

namespace zyfon::fuzz {

namespace {

// The process's scratch directory, made at the first input and removed with the process.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zyfon-fuzz-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Everything the engine keeps for the whole process back to the start of a program.
void freshProgram() {
    resetCommandLanguage();
    QvMn = QvMnRecord{};
    QvMnTm = QvMnTmRecord{};
    // The model's reset gives every family its fresh record (the curvilinear tables included), as
    // a RESET does; the SD menu's settings, which a RESET keeps, start as in a new program.
    mnresetall();
    QvCu = QvCuRecord{};
    grstartstate();
    dwstartstate();
    dsstartstate();
    dwpagestartstate();
    fiplotstartstate();
    grcontourstartstate();
    mapstartstate();
    iostartstate();
    trSession = TrSession{};
    QvTr = QvTrRecord{};
    trfilesstartstate();
    trstorestartstate();
    trsectionstartstate();
    secstartstate();
}

}  // namespace

const std::filesystem::path& scratchDirectory() {
    static const ScratchDirectory scratch;
    return scratch.path();
}

InScratchDirectory::InScratchDirectory() : home_(std::filesystem::current_path()) {
    const std::filesystem::path& scratch = scratchDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
    std::filesystem::current_path(scratch);
}

InScratchDirectory::~InScratchDirectory() {
    std::filesystem::current_path(home_);
}

FreshEngine::FreshEngine() {
    freshProgram();
    batch::SessionOptions options;
    options.keepTranscript = false;
    options.keepDrawLog = false;
    // ZYFON_FUZZ_SHOW=1 shows the engine's console text, to look into a finding.
    if (std::getenv("ZYFON_FUZZ_SHOW") != nullptr) options.output = &std::cout;
    session_.emplace(options);
    // The passes run for every input, the first of the process too (whose session ran them
    // already), so that every input meets the same engine.
    batch::HeadlessFrontEnd& frontEnd = session_->frontEnd();
    try {
        frontEnd.setUpEngine();
        frontEnd.startEngine();
    } catch (const batch::FatalStop&) {
    } catch (const batch::InputExhausted&) {
    }
}

FreshEngine::~FreshEngine() {
    session_->end();
}

void FreshEngine::run(std::vector<std::string> lines) {
    session_->runLines(std::move(lines));
}

std::optional<ReaderInput> readerInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::nullopt;
    return ReaderInput{data[0], std::span<const std::uint8_t>(data + 1, size - 1)};
}

void writeInputFile(const std::string& name, const ReaderInput& input) {
    std::ofstream out(name, std::ios::binary);
    const auto write = [&out](const void* bytes, std::size_t count) {
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    };
    if ((input.flags & kRawFile) != 0) {
        write(input.content.data(), input.content.size());
        return;
    }
    constexpr std::size_t kRecordBytes = 2 * kMainRecordUnits;
    const std::int32_t length = static_cast<std::int32_t>(kRecordBytes);
    std::array<std::uint8_t, kRecordBytes> record{};
    for (std::size_t at = 0; at < input.content.size(); at += kRecordBytes) {
        const std::size_t used = std::min(kRecordBytes, input.content.size() - at);
        record.fill(0);
        std::memcpy(record.data(), input.content.data() + at, used);
        write(&length, sizeof length);
        write(record.data(), record.size());
        write(&length, sizeof length);
    }
}

}  // namespace zyfon::fuzz
