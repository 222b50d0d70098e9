// A fuzz program's artifacts land in the directory it was started in, whatever directory an input
// runs in: its artifact prefix and exact artifact path are made absolute before libFuzzer reads
// them, and a program given no prefix gets that directory as one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/artifact_paths.h"

namespace zyfon {
namespace {

using ::testing::ElementsAreArray;

// One row of the table below: `what` names the row in a failure's trace, and `anchored` is the
// whole argument list expected back, in order.
struct ArtifactCase {
    const char* what;
    // The program's name comes first, as in argv, but no null pointer ends the list.
    std::vector<const char*> given;
    std::vector<std::string> anchored;
};

// A prefix is joined as text, not as a directory: "grid-" becomes "/runs/a/grid-", with no slash
// added after it. Where none is given before -ignore_remaining_args=1, one is inserted right after
// the program's name, ahead of the other flags.
TEST(ArtifactPaths, RelativeArtifactPathsAreTakenFromTheStartDirectory) {
    const std::vector<ArtifactCase> cases = {
        {"no prefix: the start directory",
         {"command_fuzz", "corpus", "-max_len=2000"},
         {"command_fuzz", "-artifact_prefix=/runs/a/", "corpus", "-max_len=2000"}},
        {"a relative directory",
         {"command_fuzz", "-artifact_prefix=crashes/", "corpus"},
         {"command_fuzz", "-artifact_prefix=/runs/a/crashes/", "corpus"}},
        {"a relative prefix of names",
         {"grid_fuzz", "-artifact_prefix=grid-"},
         {"grid_fuzz", "-artifact_prefix=/runs/a/grid-"}},
        {"an empty prefix: the start directory",
         {"grid_fuzz", "-artifact_prefix="},
         {"grid_fuzz", "-artifact_prefix=/runs/a/"}},
        {"an absolute prefix stays",
         {"grid_fuzz", "-artifact_prefix=/tmp/out/", "corpus"},
         {"grid_fuzz", "-artifact_prefix=/tmp/out/", "corpus"}},
        {"an exact path, and the prefix for the rest",
         {"grid_fuzz", "-exact_artifact_path=found", "-runs=1", "input"},
         {"grid_fuzz", "-artifact_prefix=/runs/a/", "-exact_artifact_path=/runs/a/found", "-runs=1",
          "input"}},
        {"an absolute exact path stays",
         {"grid_fuzz", "-exact_artifact_path=/tmp/found", "-artifact_prefix=x/"},
         {"grid_fuzz", "-exact_artifact_path=/tmp/found", "-artifact_prefix=/runs/a/x/"}},
        {"the program's own arguments after the last flag stay",
         {"grid_fuzz", "-ignore_remaining_args=1", "-artifact_prefix=mine"},
         {"grid_fuzz", "-artifact_prefix=/runs/a/", "-ignore_remaining_args=1",
          "-artifact_prefix=mine"}},
    };
    for (const ArtifactCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The start directory is passed in, so the expected strings hold wherever the test runs.
        // The matcher compares count and order too, so a prefix inserted at another place fails.
        EXPECT_THAT(fuzz::anchoredArtifactArguments(c.given, "/runs/a"),
                    ElementsAreArray(c.anchored));
    }
}

TEST(ArtifactPaths, TheProgramsArgumentsAreReplacedFromTheCurrentDirectory) {
    const std::string start = std::filesystem::current_path().string();
    // Named strings give argv writable characters that outlive the call.
    std::string name = "solution_fuzz";
    std::string prefix = "-artifact_prefix=kept/";
    std::string corpus = "corpus";
    // The closing null is not counted in argc, as in main's own arguments.
    std::vector<char*> given = {name.data(), prefix.data(), corpus.data(), nullptr};
    int argc = 3;
    char** argv = given.data();
    fuzz::anchoredArtifacts(&argc, &argv);
    // The count stays 3 because the given prefix is rewritten, not joined by a second; the
    // indexing below relies on it.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[0], "solution_fuzz");
    EXPECT_EQ(std::string(argv[1]), "-artifact_prefix=" + start + "/kept/");
    EXPECT_STREQ(argv[2], "corpus");
    // The replaced list must still end with a null at argv[argc].
    EXPECT_EQ(argv[3], nullptr);
}

}  // namespace
}  // namespace zyfon
