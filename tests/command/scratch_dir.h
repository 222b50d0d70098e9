// A fresh, empty working directory for one test, removed afterwards; the engine's files (help,
// command, echo and log files) are created relative to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zyfon::test {

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zyfon-command-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static void write(const std::filesystem::path& name, const std::string& content) {
        std::ofstream out(name, std::ios::binary);
        out << content;
    }
    static std::string read(const std::filesystem::path& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool exists(const std::filesystem::path& name) { return std::filesystem::exists(name); }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// A plain file that nobody, the superuser included, may write or delete (a read-only kernel
// setting); empty when the system has none.
inline std::string unwritableFile() {
    const std::string name = "/proc/sys/kernel/ostype";
    if (!std::filesystem::is_regular_file(name)) return {};
    std::FILE* probe = std::fopen(name.c_str(), "r+");
    if (probe == nullptr) return name;
    std::fclose(probe);
    return {};
}

}  // namespace zyfon::test
