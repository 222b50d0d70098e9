#include "fuzz/fresh_engine.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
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
#include "engine/numerics/thread_pool.h"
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

// What the watcher of a scratch directory runs: it waits for a line or the end of its input, and
// unless the line says the directory was removed, removes it. It ignores the signals a terminal or
// a fuzzer sends to the whole process group, so that it outlives the process it watches.
constexpr const char* kWatcherScript =
    "trap '' HUP INT TERM; read -r said; [ \"$said\" = removed ] || rm -rf -- \"$1\"";

// The process's scratch directory, made at the first input and removed with the process, however
// the process ends: libFuzzer ends a process whose input timed out, crashed or took too much
// memory with _Exit, which runs no destructor, and the parent of -fork or -jobs kills its workers.
// A watcher process holds the read end of a pipe whose write end only this process holds: when
// the process ends without saying that it removed the directory, the watcher reads the end of
// the pipe and removes it.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zyfon-fuzz-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        watch();
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        if (watcher_ >= 0) {
            constexpr std::string_view kRemoved = "removed\n";
            [[maybe_unused]] const ssize_t written =
                ::write(watcher_, kRemoved.data(), kRemoved.size());
            ::close(watcher_);
        }
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    // Starts the watcher (nothing when it cannot be started: the directory is then removed only
    // by the destructor). The pipe's ends are closed on exec, so no program this process starts
    // keeps the write end open; the watcher gets the read end as its input.
    void watch() {
        int ends[2];
        if (path_.empty() || ::pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string directory = path_.string();
        const char* const arguments[] = {"sh",   "-c", kWatcherScript, "sh", directory.c_str(),
                                         nullptr};
        pid_t pid = 0;
        const int failed = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr,
                                         const_cast<char* const*>(arguments), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        if (failed != 0) {
            ::close(ends[1]);
            return;
        }
        watcher_ = ends[1];
    }

    std::filesystem::path path_;
    int watcher_ = -1;  // the write end of the watcher's pipe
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
    // Under the fuzzer's instrumentation the engine's threads cost more than they save, and each
    // fuzz process would take every processor it may run on: the fuzzer runs processes side by
    // side instead (-jobs, -fork).
    if (parallelThreads() != 1) setParallelThreads(1);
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
