// The density block of the solution file and the density data files of the VARDENS menu: round
// trips that give the same bytes and the same heads, and damaged files that change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/density_menu.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/evaluation.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Two layers, density points in layer 1 (the cubic form, one point lost) and layer 2.
const std::vector<std::string> kDensityModel = {"aquifer",
                                                "perm 10",
                                                "thic 20",
                                                "base 0",
                                                "poro 0.3",
                                                "laye 2",
                                                "perm 5",
                                                "thic 20",
                                                "base -40",
                                                "poro 0.3",
                                                "return",
                                                "reference",
                                                "layer 1",
                                                "-1000 0 30",
                                                "-1000 0 28",
                                                "return",
                                                "given",
                                                "unif 0.5 30",
                                                "return",
                                                "solve",
                                                "vden",
                                                "laye 1",
                                                "cubi",
                                                "hsca 0.02",
                                                "delt 5",
                                                "dens 1010",
                                                "inpu",
                                                "0 0 5",
                                                "300 0 12 1025",
                                                "0 200 8 1003",
                                                "-250 -100 15 1018",
                                                "return",
                                                "vden",
                                                "laye 2",
                                                "hsca 0.01",
                                                "dens 1004",
                                                "inpu",
                                                "100 100 -30",
                                                "-100 50 -35 1012",
                                                "return"};

const std::vector<Complex> kVqProbes = {{50.0, 20.0}, {-400.0, 300.0}, {250.0, -120.0}};

std::vector<double> headsAtProbes() {
    std::vector<double> heads;
    for (int layer : {1, 2}) {
        for (const Complex& z : kVqProbes) {
            for (double elevation : {2.0, -33.0}) heads.push_back(mnheadatz(layer, z, elevation));
        }
    }
    return heads;
}

class DensityFiles : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        vqmenureset();
        ASSERT_THAT(run(kDensityModel).text, Not(HasSubstr("+++")));
        // A point the front end hands over as lost.
        ASSERT_TRUE(vqaddpoint(2, {40.0, 40.0}, 1050.0, -25.0, kTrue));
    }
    static std::string saveDensity(const std::string& name) {
        std::filesystem::remove(name);
        run({"vden", "save", name, "susp", "return"});
        return readFile(name);
    }
    static std::string saveSolution(const std::string& name) {
        std::filesystem::remove(name);
        EXPECT_THAT(run({"save", "s", name}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN"));
        return readFile(name);
    }
};

TEST_F(DensityFiles, ADensityDataFileRoundTrips) {
    const std::vector<double> before = headsAtProbes();
    const std::string first = saveDensity("first.vqd");
    // n = 7 points: count, 6 layer counts, 7 lost flags, 42 index entries, the switch (4 bytes
    // each); 6 reference densities, 6 x 7 point values, 30 layer values (8 bytes each); MAXI,
    // ACCU, the tolerance; each record framed by 4 bytes before and after.
    const std::size_t payload = 4 * (1 + 6 + 7 + 42 + 1) + 8 * (6 + 42 + 30) + 4 + 8 + 8;
    ASSERT_GE(first.size(), payload + 8);
    // The linear switch (false: the cubic form) follows 6 n index entries; MAXI, ACCU and the
    // tolerance close the block.
    EXPECT_EQ(valueAt<std::int32_t>(first, 4 * (1 + 6 + 7 + 42)), kFalse);
    EXPECT_EQ(valueAt<std::int32_t>(first, payload - 20), 20);
    EXPECT_EQ(valueAt<double>(first, payload - 16), 0.005);
    EXPECT_EQ(valueAt<double>(first, payload - 8), QvVq.dbletol);
    EXPECT_EQ(valueAt<std::int32_t>(first, payload), 0) << "nothing follows the block";
    run({"vden", "rese", "yes", "return"});
    ASSERT_EQ(QvVq.npoints, 0);
    const auto r = run({"vden", "read", "first.vqd"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_EQ(QvVq.npoints, 7);
    EXPECT_TRUE(isTrue(lfvqactive(1)));
    EXPECT_TRUE(isTrue(lfvqactive(2)));
    EXPECT_EQ(headsAtProbes(), before);
    EXPECT_EQ(saveDensity("second.vqd"), first);
}

TEST_F(DensityFiles, TheDensityBlockOfASolutionFileRoundTrips) {
    const std::vector<double> before = headsAtProbes();
    const std::string first = saveSolution("first.sol");
    run({"reset", "yes"});
    EXPECT_FALSE(isTrue(lfvqactive(1)));
    EXPECT_THAT(run({"read", "s", "first.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ"));
    EXPECT_EQ(headsAtProbes(), before);
    EXPECT_EQ(saveSolution("second.sol"), first);
}

// A point count of 1001, a layer count beyond the points and a point number beyond them: the
// read is refused and the points stay as they were.
TEST_F(DensityFiles, DamagedDensityFilesChangeNothing) {
    saveDensity("good.vqd");
    const std::vector<double> before = headsAtProbes();
    patchTo("good.vqd", "count.vqd", 0, 1001);
    patchTo("good.vqd", "layer.vqd", 4, 8);
    // Layer 1's index list follows the count, the layer counts and the 7 lost flags.
    patchTo("good.vqd", "index.vqd", 4 * (1 + 6 + 7), 8);
    for (const char* name : {"count.vqd", "layer.vqd", "index.vqd"}) {
        const auto r = run({"vden", "read", name});
        EXPECT_THAT(r.text, HasSubstr("+++ ERROR IN READING FILE OF DENSITY DATA +++")) << name;
        EXPECT_EQ(QvVq.npoints, 7) << name;
        EXPECT_EQ(headsAtProbes(), before) << name;
    }
    auto r = run({"vden", "read", "count.vqd"});
    EXPECT_THAT(r.text, HasSubstr("+++NUMBER OF DENSITY POINTS READ FROM RESTART FILE IS  1001\n"
                                  "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER ( 1000); I/O ABORTED+++"));
    r = run({"vden", "read", "layer.vqd"});
    EXPECT_THAT(r.text, HasSubstr("+++NUMBER OF DENSITY POINTS OF LAYER 1 READ FROM RESTART FILE "
                                  "IS     8\n"));
    // The whole line, the number read included, within 80 columns.
    r = run({"vden", "read", "index.vqd"});
    EXPECT_THAT(r.text, HasSubstr("+++NUMBER OF DENSITY LIST 1, ENTRY    1 READ FROM "
                                  "RESTART FILE IS     8\n"));
}

// A solution file whose density block names 1001 points: refused (error -2 with its message) and
// the model read before stays as it was.
TEST_F(DensityFiles, ARefusedDensityBlockLeavesTheModelAsItWas) {
    const std::string good = saveSolution("good.sol");
    const std::vector<double> before = headsAtProbes();
    // The block begins with the point count and the six layer counts: 7; 4, 3, 0, 0, 0, 0.
    const std::int32_t head[7] = {7, 4, 3, 0, 0, 0, 0};
    const std::string pattern(reinterpret_cast<const char*>(head), sizeof(head));
    const std::size_t at = good.rfind(pattern);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 4u);
    patchTo("good.sol", "bad.sol", at - 4, 1001);
    const auto r = run({"read", "s", "bad.sol", "r"});
    EXPECT_THAT(r.text, HasSubstr("+++NUMBER OF DENSITY POINTS READ FROM RESTART FILE IS  1001"));
    EXPECT_THAT(r.text, Not(HasSubstr("SOLUTION FILE HAS BEEN READ")));
    EXPECT_EQ(QvVq.npoints, 7);
    EXPECT_EQ(headsAtProbes(), before);
}

// A density data file that cannot be written (a file-size limit, in a child process so that the
// limit ends with it): the message, and the old file stays.
TEST_F(DensityFiles, AFailedSaveKeepsTheOldFile) {
    writeFile("target.vqd", "the old file");
    const pid_t child = fork();
    if (child == 0) {
        int faults = 0;
        {
            const test::FileSizeLimit limit(1000);
            const auto r = run({"vden", "save", "target.vqd", "yes", "susp", "return"});
            if (r.text.find("+++ ERROR IN WRITING FILE OF DENSITY DATA +++") == std::string::npos) {
                faults |= 1;
            }
        }
        if (readFile("target.vqd") != "the old file") faults |= 2;
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 no error reported, 2 old file changed";
}

}  // namespace
}  // namespace zyfon
