// What every fuzz target shares: the engine as a fresh program for each input, in an emptied
// scratch directory, and the input files the readers' targets hand the engine.
//
// The engine keeps its state for the whole process: each input starts from a fresh program, the
// model and the drawing state included, so that a finding replays on its own (and the replay test,
// which runs many inputs in one process, sees each as the fuzzer saw it). Every engine message,
// the fatal stop (DUMP), STOP and input the engine still waits for are ordinary outcomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/session.h"

namespace zyfon::fuzz {

// The engine's files are written relative to the current directory, and the fuzzer reads its
// corpus and writes its artifacts relative to the directory it was started in: each input runs in
// a scratch directory of the process.
// The process's scratch directory (removed with the process, also when it ends without running
// its destructors or is killed).
const std::filesystem::path& scratchDirectory();
// While this object lives the current directory is the scratch directory, emptied first.
class InScratchDirectory {
  public:
    InScratchDirectory();
    InScratchDirectory(const InScratchDirectory&) = delete;
    InScratchDirectory& operator=(const InScratchDirectory&) = delete;
    ~InScratchDirectory();

  private:
    std::filesystem::path home_;
};

// The engine from a fresh start (command language, model, grid, drawing and tracing state), on
// one thread, its set-up and initialise passes run, with a session that keeps no transcript
// (ZYFON_FUZZ_SHOW set in the environment shows it on standard output). Lines run from the main
// menu; a fatal stop or an engine that waits for more input ends the run. The run ends as the
// driver ends it at the end of its input: the files the engine keeps open are finished (the scratch
// directory then holds the files the input made, until the next input).
class FreshEngine {
  public:
    FreshEngine();
    FreshEngine(const FreshEngine&) = delete;
    FreshEngine& operator=(const FreshEngine&) = delete;
    ~FreshEngine();

    void run(std::vector<std::string> lines);

  private:
    InScratchDirectory scratch_;
    std::optional<batch::HeadlessSession> session_;
};

// A reader target's input: its first byte holds the flags, the rest the file. With kRawFile set
// the rest is the file's bytes as they stand; otherwise it is the payload stream of an engine
// binary record file, which the file holds in records of 25600 bytes framed by their lengths (the
// last one filled with zeros), so that the fuzzer spends its mutations on the values.
inline constexpr std::uint8_t kRawFile = 1;
struct ReaderInput {
    std::uint8_t flags = 0;
    std::span<const std::uint8_t> content;
};
std::optional<ReaderInput> readerInput(const std::uint8_t* data, std::size_t size);
// Writes the input's file.
void writeInputFile(const std::string& name, const ReaderInput& input);

}  // namespace zyfon::fuzz
