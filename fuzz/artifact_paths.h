// Where a fuzz program writes its artifacts (the input of a crash, a leak or a timeout): the
// directory it was started in.
//
// libFuzzer writes an artifact to its prefix (-artifact_prefix=, by default none) followed by the
// artifact's name, or to -exact_artifact_path=, each taken from the current directory when it
// writes; that is then the scratch directory of the input that failed (fresh_engine.h), so a
// relative path would put the artifact there, or nowhere once the directory is gone. The programs
// hand their arguments to anchoredArtifacts() before libFuzzer reads them (LLVMFuzzerInitialize).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zyfon::fuzz {

// The arguments with a relative artifact prefix or exact artifact path made absolute from start,
// and, where no prefix is given, a prefix of start itself after the program's name. The arguments
// after -ignore_remaining_args=1, which libFuzzer leaves to the program, stay as they are.
std::vector<std::string> anchoredArtifactArguments(std::span<const char* const> arguments,
                                                   const std::filesystem::path& start);

// Replaces the program's arguments by the anchored ones, from the current directory, for the rest
// of the process.
void anchoredArtifacts(int* argc, char*** argv);

}  // namespace zyfon::fuzz
