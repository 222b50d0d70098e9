/*
 * Checks how TextResourceStore finds a text by key among three sources: texts set in memory, files
 * on disk and texts built into the library. With ResourceSource::All memory wins over a file and a
 * file over a built-in text, while a single source looks only there. The tests put texts into the
 * sources with TextResourceStore::set and TempDir::write, then compare what loadText and getKeys
 * give back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "sre/Resource.h"

namespace {

using sre::ResourceSource;
using sre::TextResourceStore;

// The store is static, so a text set by one test would still be found by the next one if it were
// not reset here. TearDown runs before the members are destroyed, so the reset comes while the
// directory object still exists.
class ResourceTest : public testing::Test {
  protected:
    void TearDown() override { TextResourceStore::reset(); }
    TempDir dir;
};

TEST_F(ResourceTest, LooksInMemoryThenFilesThenBuiltInTexts) {
    const std::string builtIn = sre::builtInShaderTexts().at("unlit_vert.glsl");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(builtIn.rfind("#version 330", 0), 0u);
    EXPECT_EQ(TextResourceStore::loadText("unlit_vert.glsl", ResourceSource::All), builtIn);

    TempDir::write("unlit_vert.glsl", "from a file");
    // The same key was loaded a moment ago with the built-in text as its answer. A store that
    // remembered that answer would fail here.
    EXPECT_EQ(TextResourceStore::loadText("unlit_vert.glsl", ResourceSource::All), "from a file");
    EXPECT_EQ(TextResourceStore::loadText("unlit_vert.glsl", ResourceSource::BuiltIn), builtIn);

    TextResourceStore::set("unlit_vert.glsl", "from memory");
    EXPECT_EQ(TextResourceStore::loadText("unlit_vert.glsl", ResourceSource::All), "from memory");
    EXPECT_EQ(TextResourceStore::loadText("unlit_vert.glsl", ResourceSource::File), "from a file");

    // The reset drops the text held in memory but leaves the file, so the next lookup falls back
    // by one step, to the file and not to the built-in text.
    TextResourceStore::reset();
    EXPECT_EQ(TextResourceStore::loadText("unlit_vert.glsl", ResourceSource::All), "from a file");
}

TEST_F(ResourceTest, AnEmptyFileHidesTheBuiltInText) {
    TempDir::write("unlit_frag.glsl", "");
    // The empty result is the file's real content. A lookup that took an empty text for "not
    // found" would go on and return the built-in shader.
    EXPECT_EQ(TextResourceStore::loadText("unlit_frag.glsl", ResourceSource::All), "");
}

TEST_F(ResourceTest, FilesAreReadByteForByte) {
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length. Built from a plain character pointer, the
    // string would end at the zero byte and "tail" would not be tested.
    const std::string text = "line one\r\nline two\r\n\0tail"s;
    TempDir::write("crlf.glsl", text);
    EXPECT_EQ(TextResourceStore::loadText("crlf.glsl", ResourceSource::All), text);
}

TEST_F(ResourceTest, AnUnknownKeyGivesAnEmptyTextSilently) {
    LogCapture capture;
    // An unknown key and an empty text give the same result, so a caller cannot tell them apart by
    // the returned string.
    EXPECT_EQ(TextResourceStore::loadText("no_such_text.glsl", ResourceSource::All), "");
    EXPECT_TRUE(capture.records.empty());
}

TEST_F(ResourceTest, KeysListBuiltInAndMemoryTextsButNeverFiles) {
    TempDir::write("on_disk.glsl", "x");
    TextResourceStore::set("zz_memory.glsl", "y");
    TextResourceStore::set("unlit_vert.glsl", "z");
    const std::set<std::string> all = TextResourceStore::getKeys(ResourceSource::All);
    // The 30 built-in keys and zz_memory.glsl make 31. The memory text for unlit_vert.glsl adds
    // nothing, as its key is already in the set, and the file on disk is not counted.
    EXPECT_EQ(all.size(), 31u);
    EXPECT_EQ(all.count("zz_memory.glsl"), 1u);
    EXPECT_EQ(all.count("on_disk.glsl"), 0u);
    EXPECT_EQ(TextResourceStore::getKeys(ResourceSource::BuiltIn).size(), 30u);
    EXPECT_TRUE(TextResourceStore::getKeys(ResourceSource::File).empty());
    // The sets are compared whole, so adding, renaming or removing a built-in text means changing
    // this list, and a changed number of texts also means changing the counts 30 and 31 above.
    const std::set<std::string> expected = {"blit_frag.glsl",
                                            "blit_vert.glsl",
                                            "debug_normal_frag.glsl",
                                            "debug_normal_vert.glsl",
                                            "debug_tangent_frag.glsl",
                                            "debug_tangent_vert.glsl",
                                            "debug_uv_frag.glsl",
                                            "debug_uv_vert.glsl",
                                            "global_uniforms_incl.glsl",
                                            "light_incl.glsl",
                                            "normalmap_incl.glsl",
                                            "particles_frag.glsl",
                                            "particles_vert.glsl",
                                            "shadow_frag.glsl",
                                            "shadow_vert.glsl",
                                            "skybox_frag.glsl",
                                            "skybox_proc_frag.glsl",
                                            "skybox_proc_vert.glsl",
                                            "skybox_vert.glsl",
                                            "sprite_frag.glsl",
                                            "sprite_vert.glsl",
                                            "sre_utils_incl.glsl",
                                            "standard_blinn_phong_frag.glsl",
                                            "standard_blinn_phong_vert.glsl",
                                            "standard_pbr_frag.glsl",
                                            "standard_pbr_vert.glsl",
                                            "standard_phong_frag.glsl",
                                            "standard_phong_vert.glsl",
                                            "unlit_frag.glsl",
                                            "unlit_vert.glsl"};
    EXPECT_EQ(TextResourceStore::getKeys(ResourceSource::BuiltIn), expected);
}

TEST_F(ResourceTest, TheStandardVertexStageNamesHoldOneText) {
    const std::string shared =
        TextResourceStore::loadText("standard_pbr_vert.glsl", ResourceSource::BuiltIn);
    // Missing keys give empty texts, which would all be equal. Looking for a main function first
    // makes sure that the comparison below is about a real shader.
    EXPECT_NE(shared.find("void main"), std::string::npos);
    for (const char* name : {"standard_phong_vert.glsl", "standard_blinn_phong_vert.glsl"}) {
        EXPECT_EQ(TextResourceStore::loadText(name, ResourceSource::BuiltIn), shared) << name;
    }
}

}  // namespace
