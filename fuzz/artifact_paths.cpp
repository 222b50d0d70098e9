#include "fuzz/artifact_paths.h"

#include <cstddef>
#include <string_view>

namespace zyfon::fuzz {

namespace {

constexpr std::string_view kPrefix = "-artifact_prefix=";
constexpr std::string_view kExactPath = "-exact_artifact_path=";
// libFuzzer reads no flag after this one: what follows is the program's own.
constexpr std::string_view kLastFlag = "-ignore_remaining_args=1";

// The argument with its value made absolute from start: the prefix is text put before the
// artifact's name, so it is joined as text (an empty one is start's directory itself).
std::string anchored(std::string_view argument, std::string_view flag,
                     const std::filesystem::path& start) {
    const std::string_view value = argument.substr(flag.size());
    if (!value.empty() && value.front() == '/') return std::string(argument);
    return std::string(flag) + start.string() + "/" + std::string(value);
}

}  // namespace

std::vector<std::string> anchoredArtifactArguments(std::span<const char* const> arguments,
                                                   const std::filesystem::path& start) {
    std::vector<std::string> result;
    bool hasPrefix = false;
    bool flags = true;
    for (const char* argument : arguments) {
        const std::string_view text = argument;
        if (!flags) {
            result.emplace_back(text);
        } else if (text == kLastFlag) {
            flags = false;
            result.emplace_back(text);
        } else if (text.starts_with(kPrefix)) {
            hasPrefix = true;
            result.push_back(anchored(text, kPrefix, start));
        } else if (text.starts_with(kExactPath)) {
            result.push_back(anchored(text, kExactPath, start));
        } else {
            result.emplace_back(text);
        }
    }
    if (!hasPrefix) {
        const auto after = result.empty() ? result.end() : result.begin() + 1;
        result.insert(after, std::string(kPrefix) + start.string() + "/");
    }
    return result;
}

void anchoredArtifacts(int* argc, char*** argv) {
    // Kept for the rest of the process: libFuzzer reads the arguments again when it starts jobs.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    const char* const* given = *argv;
    arguments = anchoredArtifactArguments(
        std::span<const char* const>(given, static_cast<std::size_t>(*argc)),
        std::filesystem::current_path());
    pointers.clear();
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();
}

}  // namespace zyfon::fuzz
