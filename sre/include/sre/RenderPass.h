#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "sre/Camera.h"
#include "sre/Color.h"
#include "sre/MeshTopology.h"
#include "sre/RenderStats.h"

namespace sre {

class Framebuffer;
class Material;
class Mesh;
class Shader;
class Texture;
class WorldLights;

// Parallel lists of meshes and materials drawn together.
struct SpriteBatch {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
};

// A sky drawn first in a pass, in place of the colour clear.
struct Skybox {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
};

// The unit of drawing: configured by a builder, collects draw records, and executes them in
// finish (clears, per-pass uniforms, draws in submission order, the UI frame).
class RenderPass {
  public:
    class RenderPassBuilder {
      public:
        RenderPassBuilder& withName(const std::string& name);
        RenderPassBuilder& withCamera(const Camera& camera);
        RenderPassBuilder& withWorldLights(WorldLights* worldLights);
        RenderPassBuilder& withFramebuffer(std::shared_ptr<Framebuffer> framebuffer);
        // The colour is converted to linear when the framebuffer encodes sRGB.
        RenderPassBuilder& withClearColor(bool enabled = true, Color color = Color(0, 0, 0, 1));
        RenderPassBuilder& withClearDepth(bool enabled = true, float value = 1.0f);
        RenderPassBuilder& withClearStencil(bool enabled = false, int value = 0);
        RenderPassBuilder& withSkybox(std::shared_ptr<Skybox> skybox);
        RenderPassBuilder& withGUI(bool enabled);
        RenderPass build();

      private:
        RenderPassBuilder() = default;
        explicit RenderPassBuilder(RenderStats* renderStats) : renderStats(renderStats) {}

        std::string name;
        std::shared_ptr<Framebuffer> framebuffer;
        WorldLights* worldLights = nullptr;
        Camera camera;
        RenderStats* renderStats = nullptr;
        bool clearColor = true;
        glm::vec4 clearColorValue{0, 0, 0, 1};
        bool clearDepth = true;
        float clearDepthValue = 1.0f;
        bool clearStencil = false;
        int clearStencilValue = 0;
        std::shared_ptr<Skybox> skybox;
        bool gui = true;

        friend class RenderPass;
    };

    static RenderPassBuilder create();

    RenderPass(RenderPass&& other) noexcept;
    RenderPass& operator=(RenderPass&& other) = delete;
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    // Finishes a pass that was not finished yet.
    virtual ~RenderPass();

    void draw(const std::shared_ptr<Mesh>& meshPtr, glm::mat4 modelTransform,
              const std::shared_ptr<Material>& material);
    // One record per material; a mesh with index sets needs one material per set.
    void draw(const std::shared_ptr<Mesh>& meshPtr, glm::mat4 modelTransform,
              std::vector<std::shared_ptr<Material>> materials);
    void draw(const std::shared_ptr<SpriteBatch>& spriteBatch,
              glm::mat4 modelTransform = glm::mat4(1));
    void drawLines(const std::vector<glm::vec3>& vertices, Color color = Color(1, 1, 1, 1),
                   MeshTopology meshTopology = MeshTopology::Lines);
    void blit(std::shared_ptr<Texture> texture, glm::mat4 transformation = glm::mat4(1.0f));
    void blit(std::shared_ptr<Material> material, glm::mat4 transformation = glm::mat4(1.0f));

    // The framebuffer's size, or the window's drawable size.
    glm::vec2 frameSize();
    void finish();
    bool isFinished() const { return mIsFinished; }

    // A finished pass's pixels, rows bottom-up from the lower left corner (x, y).
    std::vector<Color> readPixels(unsigned int x, unsigned int y, unsigned int width = 1,
                                  unsigned int height = 1, bool readFromScreen = false);
    std::vector<glm::u8vec4> readRawPixels(unsigned int x, unsigned int y, unsigned int width = 1,
                                           unsigned int height = 1, bool readFromScreen = false);
    void finishGPUCommandBuffer();

  private:
    struct RenderQueueObj {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 modelTransform;
        std::shared_ptr<Material> material;
        int subMesh = 0;
    };

    explicit RenderPass(RenderPassBuilder& builder);

    void setupGlobalShaderUniforms();
    void setupShaderRenderPass(Shader* shader);
    void setupShaderRenderPass();
    void drawInstance(RenderQueueObj& renderQueueObj);
    void setupShader(const glm::mat4& modelTransform, Shader* shader);
    void bindReadTarget(bool readFromScreen);
    void unbindReadTarget(bool readFromScreen);

    // Drops the shared blit quad while the context that owns it still exists.
    static void releaseBlitQuad();

    bool mIsFinished = false;
    std::vector<RenderQueueObj> renderQueue;
    RenderPassBuilder builder;
    Shader* lastBoundShader = nullptr;
    Material* lastBoundMaterial = nullptr;
    int64_t lastBoundMeshId = -1;
    glm::mat4 projection{1.0f};
    glm::uvec2 viewportOffsetPixels{0, 0};
    glm::uvec2 viewportSizePixels{0, 0};

    friend class Renderer;
};

}  // namespace sre
