/*
 * Checks the steps that turn a shader's text into the source given to the driver: splitting into
 * lines, replacing include lines, inserting defines and translating to GLSL ES. It also checks the
 * scan that collects the names of specialization constants. The functions take and return plain
 * strings, so no window is made here, and results are mostly compared whole, down to spaces and
 * line ends. Include files and scanned texts are looked up by key in TextResourceStore, where the
 * tests put their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "sre/Resource.h"
#include "sre/Shader.h"
#include "sre/ShaderSource.h"

namespace {

using sre::ResourceSource;
using sre::TextResourceStore;

class ShaderSourceTest : public testing::Test {
  protected:
    // Texts set by a test live in a static store and would otherwise be visible to the tests after
    // it.
    void TearDown() override { TextResourceStore::reset(); }

    // Capabilities with the three flags on that lead to a define of their own. A
    // default-constructed object, used by other tests here, yields none of these defines.
    static sre::RendererCapabilities desktop() {
        sre::RendererCapabilities capabilities;
        capabilities.framebufferSrgb = true;
        capabilities.textureSamplerSrgb = true;
        capabilities.fboDepthAttachment = true;
        capabilities.glMajorVersion = 3;
        return capabilities;
    }
};

TEST_F(ShaderSourceTest, SplitKeepsInnerEmptyPiecesButNoTrailingOne) {
    // The separator closes a piece rather than standing between two. So "a\n" is one piece and
    // "\n" is one empty piece, while the empty text has no pieces at all.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\nb", {"a", "b"}}, {"a\n\nb", {"a", "", "b"}}, {"a\n", {"a"}}, {"\n", {""}}, {"", {}},
    };
    for (const auto& [text, pieces] : cases) EXPECT_EQ(sre::split(text, '\n'), pieces) << text;
}

TEST_F(ShaderSourceTest, TextWithoutIncludesIsReturnedUnchanged) {
    std::vector<std::string> errors;
    const std::string text = "#version 330\nvoid main() {}";
    // The text has no final line end and gets none. Once a text holds an include line, the result
    // is put together line by line and does end in one, as the next tests show.
    EXPECT_EQ(sre::insertIncludes(text, errors, GL_VERTEX_SHADER), text);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShaderSourceTest, IncludesAreNumberedFromMultiplesOfTenThousand) {
    TextResourceStore::set("first_incl.glsl", "FIRST");
    TextResourceStore::set("second_incl.glsl", "SECOND\n#pragma include \"first_incl.glsl\"");
    std::vector<std::string> errors;
    const std::string source =
        "l1\nl2\n#pragma include \"first_incl.glsl\"\nl4\n  // #pragma   include "
        "\"second_incl.glsl\"\nl6";
    const std::string expected =
        "l1\nl2\n#line 10001\nFIRST\n#line 3\nl4\n"
        "#line 20001\nSECOND\n#pragma include \"first_incl.glsl\"\n#line 5\nl6\n";
    EXPECT_EQ(sre::insertIncludes(source, errors, GL_VERTEX_SHADER), expected);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShaderSourceTest, AMissingIncludeIsReportedAndItsLineKept) {
    // The list starts with an entry to show that errors are appended and that earlier ones are not
    // cleared.
    std::vector<std::string> errors{"earlier"};
    const std::string source = "1\n2\n3\n4\n5\n6\n#pragma include \"missing_incl.glsl\"\n8";
    const std::string result = sre::insertIncludes(source, errors, GL_FRAGMENT_SHADER);
    EXPECT_EQ(result, source + "\n");
    ASSERT_EQ(errors.size(), 2u);
    // The message holds the line of the include, 7, and after the ## the number of the stage:
    // 35632 is GL_FRAGMENT_SHADER.
    EXPECT_EQ(errors[1], "0:7 cannot find include file missing_incl.glsl##35632");
}

TEST_F(ShaderSourceTest, DefinesFollowTheLastVersionOrExtensionLine) {
    const std::string source =
        "#version 330\n#extension GL_A : enable\n#extension GL_B : enable\nvoid main() {}\n";
    // The constants are given out of order, but std::map sorts its keys, so S_A comes out before
    // S_B and the text does not depend on the order of insertion.
    const std::map<std::string, std::string> constants{{"S_B", "1"}, {"S_A", "2"}};
    const std::string result =
        sre::insertPreprocessorDefines(source, constants, GL_VERTEX_SHADER, 4, desktop());
    EXPECT_EQ(result,
              "#version 330\n#extension GL_A : enable\n#extension GL_B : enable\n"
              "#define SI_LIGHTS 4\n#define SI_VERTEX 1\n#define S_A 2\n#define S_B 1\n"
              "#define SI_FRAMEBUFFER_SRGB 1\n#define SI_TEX_SAMPLER_SRGB 1\n"
              "#define SI_FBO_DEPTH_ATTACHMENT 1\n#line 4\nvoid main() {}\n");
}

TEST_F(ShaderSourceTest, DefinesLeadATextWithoutVersionLine) {
    sre::RendererCapabilities plain;
    const std::string result = sre::insertPreprocessorDefines("void main() {}", {{"S_EMPTY", ""}},
                                                              GL_FRAGMENT_SHADER, 8, plain);
    EXPECT_EQ(
        result,
        "#define SI_LIGHTS 8\n#define SI_FRAGMENT 1\n#define S_EMPTY \n#line 1\nvoid main() {}");
}

TEST_F(ShaderSourceTest, StageDefinesFollowTheStage) {
    const std::pair<uint32_t, std::string> stages[] = {
        {GL_VERTEX_SHADER, "#define SI_VERTEX 1\n"},
        {GL_FRAGMENT_SHADER, "#define SI_FRAGMENT 1\n"},
        {GL_GEOMETRY_SHADER, "#define SI_GEOMETRY 1\n"},
        {GL_TESS_EVALUATION_SHADER, "#define SI_TESS_EVAL 1\n"},
        {GL_TESS_CONTROL_SHADER, "#define SI_TESS_CTRL 1\n"},
    };
    // The source is just a version line with its line end, so what varies between the results is
    // the stage's define alone.
    for (const auto& [stage, define] : stages) {
        const std::string result = sre::insertPreprocessorDefines("#version 330\n", {}, stage, 1,
                                                                  sre::RendererCapabilities{});
        EXPECT_EQ(result, "#version 330\n#define SI_LIGHTS 1\n" + define + "#line 2\n");
    }
}

TEST_F(ShaderSourceTest, AnUnknownStageGetsNoStageDefineAndAWarning) {
    LogCapture capture;
    // The number matches no stage. The caller still gets a usable text with the light count, and
    // only the log tells of the problem.
    const std::string result = sre::insertPreprocessorDefines("#version 330\nx", {}, 0x1234, 4,
                                                              sre::RendererCapabilities{});
    EXPECT_EQ(result, "#version 330\n#define SI_LIGHTS 4\n#line 2\nx");
    EXPECT_TRUE(capture.contains(sre::LogType::Warning, "Unknown shader type"));
}

TEST_F(ShaderSourceTest, AVersionLineWithoutLineEndIsFollowedByTheDefines) {
    const std::string result = sre::insertPreprocessorDefines("#version 330", {}, GL_VERTEX_SHADER,
                                                              4, sre::RendererCapabilities{});
    // A line end is added before the first define, since it would otherwise become part of the
    // version line. No #line follows, as there is no source text left to number.
    EXPECT_EQ(result, "#version 330\n#define SI_LIGHTS 4\n#define SI_VERTEX 1\n");
}

TEST_F(ShaderSourceTest, EsTranslationAtVersion300OnlyChangesAVertexStagesVersion) {
    const std::string source = "#version 330\nin vec3 position;\nout vec2 vUV;\nvoid main() {}\n";
    // Version 300 es still knows in and out, so the declarations stay. A vertex stage also gets no
    // precision block.
    EXPECT_EQ(sre::Shader::translateToGLSLES(source, true, 300),
              "#version 300 es\nin vec3 position;\nout vec2 vUV;\nvoid main() {}\n");
}

TEST_F(ShaderSourceTest, EsTranslationAtVersion100RewritesAFragmentStage) {
    const std::string source =
        "#version 330\nout vec4 fragColor;\nin vec2 vUV;\nuniform sampler2D tex;\n"
        "uniform samplerCube sky;\nvoid main() {\n    fragColor = texture( tex ,vUV) + "
        "texture(sky, vec3(vUV, 1.0));\n}\n";
    const std::string result = sre::Shader::translateToGLSLES(source, false, 100);
    const std::string precision =
        "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH   \n   precision highp float;   \n"
        "   precision highp int;   \n   precision highp int;   \n#else   \n"
        "   precision mediump float;   \n   precision mediump int;   \n#endif   \n#line 2\n";
    // Version 100 has no user-defined fragment output, so that declaration becomes a comment and
    // its uses become gl_FragColor. The lookup function follows the declared sampler type: tex is
    // a sampler2D and gets texture2D, sky is a samplerCube and gets textureCube. The blanks around
    // tex are lost in the rewrite.
    EXPECT_EQ(result, precision +
                          "// out vec4 gl_FragColor;\nvarying vec2 vUV;\nuniform sampler2D tex;\n"
                          "uniform samplerCube sky;\nvoid main() {\n    gl_FragColor = "
                          "texture2D(tex,vUV) + textureCube(sky, vec3(vUV, 1.0));\n}\n");
}

TEST_F(ShaderSourceTest, EsTranslationAtVersion100RewritesAVertexStage) {
    const std::string source = "#version 330\nin vec3 position;\n  out vec2 vUV;\nvoid main() {}\n";
    // In a vertex stage an input becomes an attribute, where the fragment stage above turns it
    // into a varying. The indentation before out is dropped.
    EXPECT_EQ(sre::Shader::translateToGLSLES(source, true, 100),
              "#version 100\nattribute vec3 position;\nvarying vec2 vUV;\nvoid main() {}\n");
}

TEST_F(ShaderSourceTest, AFragmentStageWithoutLineEndGetsItsPrecisionBlockAtTheStart) {
    LogCapture capture;
    const std::string result = sre::Shader::translateToGLSLES("#version 330", false, 300);
    EXPECT_TRUE(capture.contains(sre::LogType::Error, "insertPrecisionPos invalid"));
    EXPECT_EQ(result.rfind("\n#ifdef GL_FRAGMENT_PRECISION_HIGH", 0), 0u);
    EXPECT_NE(result.find("#line 2#version 300 es"), std::string::npos);
}

TEST_F(ShaderSourceTest, ConstantScanCoversTheStageTextsOnly) {
    using sre::ShaderType;
    const std::set<std::string> phong =
        sre::scanSpecializationConstants({{ShaderType::Vertex, "standard_phong_vert.glsl"},
                                          {ShaderType::Fragment, "standard_phong_frag.glsl"}});
    // The result is a set, so a name used in both stages is listed once.
    EXPECT_EQ(phong,
              (std::set<std::string>{"S_NORMALMAP", "S_SHADOW", "S_TANGENTS", "S_VERTEX_COLOR"}));
    const std::set<std::string> unlit = sre::scanSpecializationConstants(
        {{ShaderType::Vertex, "unlit_vert.glsl"}, {ShaderType::Fragment, "unlit_frag.glsl"}});
    EXPECT_EQ(unlit, std::set<std::string>{"S_VERTEX_COLOR"});

    TextResourceStore::set("scan_me.glsl", "#ifdef ALIAS_X\n#if defined(S_Y) && S_Y2\n");
    const std::set<std::string> inWords =
        sre::scanSpecializationConstants({{ShaderType::Fragment, "scan_me.glsl"}});
    // ALIAS_X yields S_X: the match may begin in the middle of a word. It runs on to the end of
    // the word, which is why S_Y2 is listed beside S_Y and not cut down to it.
    EXPECT_EQ(inWords, (std::set<std::string>{"S_X", "S_Y", "S_Y2"}));
}

}  // namespace
