/*
 * Collects draw requests in renderQueue and sends them to OpenGL only when finish() runs, either
 * called directly or from the destructor. A builder gathers the target, camera, lights, clear
 * values and GUI flag; the draw and blit calls then append records in order. finish() binds the
 * target, sets the viewport, clears, uploads the per-pass values, plays the records back through
 * drawInstance and draws the GUI last. Reading pixels back is allowed only after that. The blit
 * quad and the uniform staging buffer are shared by every pass.
 */
#include "sre/RenderPass.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <set>

#include "sre/Framebuffer.h"
#include "sre/ImGuiSdlPlatform.h"
#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"
#include "sre/Texture.h"
#include "sre/WorldLights.h"

namespace sre {

namespace {

// Built by the first blit and reused by later passes until releaseBlitQuad() drops it; the next
// blit then builds a new one.
std::shared_ptr<Mesh> blitQuad;

// Byte offsets in the std140 block "g_global_uniforms".
constexpr std::size_t kViewOffset = 0;
// Each offset is the previous one plus the size of the field before it: a mat4 takes 64 bytes and
// a vec4 takes 16, so two matrices end at 128 and three vec4 fields end at 176. Shaders declare
// the same block, so a change here must be matched there.
constexpr std::size_t kProjectionOffset = 64;
constexpr std::size_t kViewportOffset = 128;
constexpr std::size_t kCameraPositionOffset = 144;
constexpr std::size_t kAmbientLightOffset = 160;
// Two arrays of n vec4 start here, all colours first and then all positions. With n = 4 the
// colours fill bytes 176 to 239 and the positions 240 to 303.
constexpr std::size_t kLightsOffset = 176;
constexpr std::size_t kVec4Bytes = 16;

// The staging copy of the per-pass uniform block.
std::vector<char> globalUniformData;

// The per-pass values, the same whether they reach the shaders through the uniform block or
// one shader at a time: (viewport width, height, x, y) in pixels and (camera position, 1).
struct PassValues {
    glm::mat4 view;
    glm::vec4 viewport;
    glm::vec4 cameraPosition;
};

PassValues passValues(Camera& camera, glm::uvec2 offsetPixels, glm::uvec2 sizePixels) {
    return {camera.getViewTransform(),
            glm::vec4(sizePixels.x, sizePixels.y, offsetPixels.x, offsetPixels.y),
            glm::vec4(camera.getPosition(), 1.0f)};
}

// The offset is in bytes but count is in floats, so a mat4 is stored with count 16.
// globalUniformData must already be sized to hold offset + count * 4 bytes.
void store(std::size_t offset, const float* values, std::size_t count) {
    std::memcpy(globalUniformData.data() + offset, values, count * sizeof(float));
}

}  // namespace

RenderPass::RenderPassBuilder RenderPass::create() {
    // The builder receives the address of the renderer's statistics, so Renderer::instance must
    // exist before a pass is created, and the counts of a pass land in the renderer's own totals.
    return RenderPassBuilder(&Renderer::instance->renderStats);
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withName(const std::string& newName) {
    name = newName;
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withCamera(const Camera& newCamera) {
    camera = newCamera;
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withWorldLights(WorldLights* lights) {
    worldLights = lights;
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withFramebuffer(
    std::shared_ptr<Framebuffer> target) {
    framebuffer = std::move(target);
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withClearColor(bool enabled,
                                                                             Color color) {
    clearColor = enabled;
    // An sRGB framebuffer encodes linear values as they are written, clears included, so the
    // colour is made linear first. Without that capability the components go through unchanged.
    if (rendererCapabilities.framebufferSrgb) {
        clearColorValue = color.toLinear();
    } else {
        clearColorValue = glm::vec4(color.r, color.g, color.b, color.a);
    }
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withClearDepth(bool enabled,
                                                                             float value) {
    clearDepth = enabled;
    clearDepthValue = value;
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withClearStencil(bool enabled,
                                                                               int value) {
    clearStencil = enabled;
    clearStencilValue = value;
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withSkybox(
    std::shared_ptr<Skybox> sky) {
    skybox = std::move(sky);
    // The order of builder calls matters: a later withClearColor(true, ...) switches clearing back
    // on.
    clearColor = false;
    return *this;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withGUI(bool enabled) {
    gui = enabled;
    return *this;
}

RenderPass RenderPass::RenderPassBuilder::build() {
    return RenderPass(*this);
}

RenderPass::RenderPass(RenderPassBuilder& passBuilder) : builder(passBuilder) {
    // The GUI frame opens at construction so that ImGui calls made while the pass is being
    // recorded belong to it. finish() closes it with ImGui::Render(), on the path that draws
    // nothing as well.
    if (builder.gui) {
        ImGui_ImplOpenGL3_NewFrame();
        imguiplatform::newFrame();
        ImGui::NewFrame();
    }
    // The skybox is always the first record.
    if (builder.skybox) renderQueue.emplace_back();
}

// The moved pass carries the queued records; the source is left finished, so that its
// destruction draws nothing.
RenderPass::RenderPass(RenderPass&& other) noexcept
    : mIsFinished(other.mIsFinished),
      renderQueue(std::move(other.renderQueue)),
      builder(other.builder),
      lastBoundShader(other.lastBoundShader),
      lastBoundMaterial(other.lastBoundMaterial),
      lastBoundMeshId(other.lastBoundMeshId),
      projection(other.projection),
      viewportOffsetPixels(other.viewportOffsetPixels),
      viewportSizePixels(other.viewportSizePixels) {
    other.mIsFinished = true;
}

// Leaving scope submits the pass. After an explicit finish() or a move this does nothing, since
// mIsFinished is already set.
RenderPass::~RenderPass() {
    finish();
}

// The record shares ownership of the mesh and material. Nothing reaches OpenGL yet, so a material
// changed before finish() is drawn with its later state.
void RenderPass::draw(const std::shared_ptr<Mesh>& meshPtr, glm::mat4 modelTransform,
                      const std::shared_ptr<Material>& material) {
    SRE_LOG_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
    renderQueue.push_back({meshPtr, modelTransform, material, 0});
}

// Queues one record per material, with the index as subMesh: three index sets and three materials
// give records 0, 1 and 2. A mesh without indices accepts any number of materials, and each one
// draws its full vertex range.
void RenderPass::draw(const std::shared_ptr<Mesh>& meshPtr, glm::mat4 modelTransform,
                      std::vector<std::shared_ptr<Material>> materials) {
    SRE_LOG_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
    SRE_LOG_ASSERT(meshPtr->indices.size() == 0 || meshPtr->indices.size() == materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        renderQueue.push_back({meshPtr, modelTransform, materials[i], static_cast<int>(i)});
    }
}

void RenderPass::draw(const std::shared_ptr<SpriteBatch>& spriteBatch, glm::mat4 modelTransform) {
    SRE_LOG_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
    if (!spriteBatch) return;
    // meshes and materials are parallel arrays: entry i of one is drawn with entry i of the other.
    for (std::size_t i = 0; i < spriteBatch->materials.size(); ++i) {
        renderQueue.push_back(
            {spriteBatch->meshes[i], modelTransform, spriteBatch->materials[i], 0});
    }
}

// Every call builds a new material and a new mesh, so one call with many vertices costs less than
// many small calls. The identity transform means the vertices are taken as world positions.
void RenderPass::drawLines(const std::vector<glm::vec3>& vertices, Color color,
                           MeshTopology meshTopology) {
    SRE_LOG_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
    std::shared_ptr<Material> material = Shader::getUnlit()->createMaterial({});
    material->setColor(color);
    std::shared_ptr<Mesh> mesh =
        Mesh::create().withPositions(vertices).withMeshTopology(meshTopology).build();
    renderQueue.push_back({mesh, glm::mat4(1.0f), material, 0});
}

// Wraps the texture in a fresh blit material and hands over to the material overload, which checks
// that the pass is still open.
void RenderPass::blit(std::shared_ptr<Texture> texture, glm::mat4 transformation) {
    std::shared_ptr<Material> material = Shader::getBlit()->createMaterial({});
    material->setTexture(std::move(texture));
    blit(material, transformation);
}

void RenderPass::blit(std::shared_ptr<Material> material, glm::mat4 transformation) {
    SRE_LOG_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
    if (!blitQuad) {
        blitQuad = Mesh::create().withQuad(1).build();
        // The bounds span the whole float range instead of the extent of the vertices, so code
        // that reads them sees a mesh that reaches everywhere.
        const float largest = std::numeric_limits<float>::max();
        blitQuad->setBoundsMinMax({glm::vec3(-largest), glm::vec3(largest)});
    }
    renderQueue.push_back({blitQuad, transformation, std::move(material), 0});
}

// Drops only the shared reference; records already queued keep the quad alive until they are
// destroyed.
void RenderPass::releaseBlitQuad() {
    blitQuad.reset();
}

glm::vec2 RenderPass::frameSize() {
    if (builder.framebuffer) return glm::vec2(builder.framebuffer->size);
    return glm::vec2(Renderer::instance->getDrawableSize());
}

// Submits the pass once; later calls return at once. The steps depend on each other: the viewport
// size feeds the projection, which feeds the uniforms, which must be in place before the first
// record is drawn.
void RenderPass::finish() {
    if (mIsFinished) return;
    if (!Renderer::instance->isDrawing()) {
        // The UI's frame ends as in a drawn pass; its draw data and the queue go unused.
        if (builder.gui) ImGui::Render();
        mIsFinished = true;
        return;
    }
    if (builder.framebuffer) {
        builder.framebuffer->bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const glm::vec2 size = frameSize();
    // The camera's viewport is given as fractions of the frame. Offset (0.5, 0) and size (0.5, 1)
    // on an 800 x 600 frame give offset (400, 0) and size (400, 600). The conversion to unsigned
    // drops any fraction of a pixel.
    viewportOffsetPixels = glm::uvec2(builder.camera.viewportOffset * size);
    viewportSizePixels = glm::uvec2(size * builder.camera.viewportSize);
    // glClear ignores the viewport but obeys the scissor box. Without it, a pass covering half the
    // frame would also clear the other half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewportOffsetPixels.x, viewportOffsetPixels.y, viewportSizePixels.x,
              viewportSizePixels.y);
    glViewport(viewportOffsetPixels.x, viewportOffsetPixels.y, viewportSizePixels.x,
               viewportSizePixels.y);

    GLbitfield clearBits = 0;
    if (builder.clearColor) {
        const glm::vec4& c = builder.clearColorValue;
        glClearColor(c.r, c.g, c.b, c.a);
        // glClear also obeys the write masks, so a mask left closed by earlier drawing would block
        // the clear. The depth and stencil masks are opened below for the same reason.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        clearBits |= GL_COLOR_BUFFER_BIT;
    }
    if (builder.clearDepth) {
        glClearDepthf(builder.clearDepthValue);
        glDepthMask(GL_TRUE);
        clearBits |= GL_DEPTH_BUFFER_BIT;
    }
    if (builder.clearStencil) {
        glClearStencil(builder.clearStencilValue);
        glStencilMask(0xFFFF);
        clearBits |= GL_STENCIL_BUFFER_BIT;
    }
    if (clearBits != 0) glClear(clearBits);

    projection = builder.camera.getProjectionTransform(viewportSizePixels);
    if (builder.skybox) {
        // Replaces the placeholder, whose mesh is null and would fail in drawInstance. The
        // infinite projection travels in the modelTransform slot, so the skybox shader receives it
        // as g_model.
        renderQueue[0] = {builder.skybox->mesh,
                          builder.camera.getInfiniteProjectionTransform(viewportSizePixels),
                          builder.skybox->material, 0};
    }
    setupGlobalShaderUniforms();
    // Records are drawn in the order they were queued, with no sorting.
    for (RenderQueueObj& renderQueueObj : renderQueue) drawInstance(renderQueueObj);

    // Drawn after the queue and while the target is still bound, so the GUI lies on top of the
    // scene in the same image.
    if (builder.gui) {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (builder.framebuffer) {
        // Drawing into a texture leaves its smaller mipmap levels with old contents, so they are
        // rebuilt from the base level once the pass has been drawn.
        for (const std::shared_ptr<Texture>& texture : builder.framebuffer->textures) {
            if (!texture->isMipmapped()) continue;
            const GLenum target = texture->isCubemap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            glBindTexture(target, texture->getNativeTextureId());
            glGenerateMipmap(target);
            glBindTexture(target, 0);
        }
    }
    mIsFinished = true;
    reportGLErrors("RenderPass");
}

// Delivers the per-pass values in one of two ways: one upload to the shared uniform buffer if the
// renderer has one, otherwise a separate setup of each shader used in the queue. It must run
// before any drawInstance call, because the second way changes the current program without
// updating lastBoundShader.
void RenderPass::setupGlobalShaderUniforms() {
    Renderer* renderer = Renderer::instance;
    const std::size_t size = static_cast<std::size_t>(renderer->globalUniformBufferSize);
    if (renderer->globalUniformBuffer != 0) {
        // Zeroing first keeps values of an earlier pass from leaking in; a pass without world
        // lights sends zeros for the ambient light and all lights.
        globalUniformData.assign(size, 0);
        setupShaderRenderPass();
        glBindBuffer(GL_UNIFORM_BUFFER, renderer->globalUniformBuffer);
        // Respecifying the whole store lets draws still pending from an earlier pass keep the data
        // they were issued with.
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(size), globalUniformData.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        return;
    }
    // A set, so a shader used by a hundred records is set up once.
    std::set<Shader*> shaders;
    for (RenderQueueObj& rqObj : renderQueue) {
        SRE_LOG_ASSERT(rqObj.material.get());
        SRE_LOG_ASSERT(rqObj.material->getShader().get());
        SRE_LOG_ASSERT(rqObj.mesh.get());
        shaders.insert(rqObj.material->getShader().get());
    }
    for (Shader* shader : shaders) {
        // glUniform calls write to the current program, so each shader has to be made current
        // before its values are set.
        glUseProgram(shader->shaderProgramId);
        setupShaderRenderPass(shader);
    }
}

// Fills the staging buffer, which the caller must have sized and zeroed; the caller also does the
// upload.
void RenderPass::setupShaderRenderPass() {
    const int n = Renderer::instance->getMaxSceneLights();
    const PassValues values = passValues(builder.camera, viewportOffsetPixels, viewportSizePixels);
    store(kViewOffset, glm::value_ptr(values.view), 16);
    store(kProjectionOffset, glm::value_ptr(projection), 16);
    store(kViewportOffset, glm::value_ptr(values.viewport), 4);
    store(kCameraPositionOffset, glm::value_ptr(values.cameraPosition), 4);
    WorldLights* worldLights = builder.worldLights;
    if (worldLights == nullptr) return;
    const glm::vec4 ambient(worldLights->getAmbientLight(), 1.0f);
    store(kAmbientLightOffset, glm::value_ptr(ambient), 4);
    for (int i = 0; i < n; ++i) {
        glm::vec4 positionType;
        glm::vec4 colorRange;
        lightUniformValues(worldLights->getLight(i), positionType, colorRange);
        // With n = 4, light 1 puts its colour at 176 + 16 = 192 and its position at 176 + 16 * 5 =
        // 256.
        store(kLightsOffset + kVec4Bytes * i, glm::value_ptr(colorRange), 4);
        store(kLightsOffset + kVec4Bytes * (n + i), glm::value_ptr(positionType), 4);
    }
}

// Sets the same values as plain uniforms. The shader must already be the current program; a
// location of -1 means it has no such uniform, and that value is skipped.
void RenderPass::setupShaderRenderPass(Shader* shader) {
    const Shader::GlobalUniformLocations& locations = shader->globalUniformLocations;
    const PassValues values = passValues(builder.camera, viewportOffsetPixels, viewportSizePixels);
    if (locations.g_view != -1) {
        glUniformMatrix4fv(locations.g_view, 1, GL_FALSE, glm::value_ptr(values.view));
    }
    if (locations.g_projection != -1) {
        glUniformMatrix4fv(locations.g_projection, 1, GL_FALSE, glm::value_ptr(projection));
    }
    if (locations.g_viewport != -1) {
        glUniform4fv(locations.g_viewport, 1, glm::value_ptr(values.viewport));
    }
    if (locations.g_cameraPos != -1) {
        glUniform4fv(locations.g_cameraPos, 1, glm::value_ptr(values.cameraPosition));
    }
    shader->setLights(builder.worldLights);
}

// Binds the shader only when it differs from the last one, but sends the model matrices for every
// record, since each has its own transform.
void RenderPass::setupShader(const glm::mat4& modelTransform, Shader* shader) {
    if (shader != lastBoundShader) {
        builder.renderStats->stateChangesShader++;
        lastBoundShader = shader;
        shader->bind();
    }
    const Shader::GlobalUniformLocations& locations = shader->globalUniformLocations;
    if (locations.g_model != -1) {
        glUniformMatrix4fv(locations.g_model, 1, GL_FALSE, glm::value_ptr(modelTransform));
    }
    if (locations.g_model_view_it != -1) {
        // The inverse transpose keeps normals perpendicular under uneven scaling. Scaling x by 2
        // turns the surface direction (1, 1, 0) into (2, 1, 0) and the normal (1, -1, 0) into
        // (0.5, -1, 0), whose dot product is still 0. Cutting to mat3 removes the translation,
        // which must not affect directions.
        const glm::mat3 modelViewIT = glm::transpose(
            glm::inverse(glm::mat3(builder.camera.getViewTransform()) * glm::mat3(modelTransform)));
        glUniformMatrix3fv(locations.g_model_view_it, 1, GL_FALSE, glm::value_ptr(modelViewIT));
    }
    if (locations.g_model_it != -1) {
        const glm::mat3 modelIT = glm::transpose(glm::inverse(glm::mat3(modelTransform)));
        glUniformMatrix3fv(locations.g_model_it, 1, GL_FALSE, glm::value_ptr(modelIT));
    }
}

// Binds shader, material and mesh in that order, skipping what is already bound. The mesh is bound
// against a particular shader, and a new material may bring another one, hence the reset of
// lastBoundMeshId.
void RenderPass::drawInstance(RenderQueueObj& renderQueueObj) {
    Mesh* mesh = renderQueueObj.mesh.get();
    SRE_LOG_ASSERT(mesh != nullptr);
    Material* material = renderQueueObj.material.get();
    Shader* shader = material->getShader().get();
    builder.renderStats->drawCalls++;
    setupShader(renderQueueObj.modelTransform, shader);
    if (material != lastBoundMaterial) {
        builder.renderStats->stateChangesMaterial++;
        lastBoundMaterial = material;
        lastBoundMeshId = -1;  // a new material always rebinds the mesh
        material->bind();
    }
    if (mesh->meshId != lastBoundMeshId) {
        builder.renderStats->stateChangesMesh++;
        lastBoundMeshId = mesh->meshId;
        mesh->bind(shader);
    }
    // Without indices the whole vertex range is drawn with the first topology and subMesh is not
    // used.
    if (mesh->indices.empty()) {
        glDrawArrays(static_cast<GLenum>(mesh->meshTopology[0]), 0, mesh->vertexCount);
    } else {
        const auto& layout = mesh->elementBufferOffsetCount[renderQueueObj.subMesh];
        glDrawElements(static_cast<GLenum>(mesh->meshTopology[renderQueueObj.subMesh]),
                       layout.count, static_cast<GLenum>(layout.indexType),
                       reinterpret_cast<const void*>(static_cast<intptr_t>(layout.byteOffset)));
    }
}

// Selects where glReadPixels reads from. For a pass without its own framebuffer the binding is
// left alone, and finish() has already set it to the screen.
void RenderPass::bindReadTarget(bool readFromScreen) {
    if (readFromScreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (builder.framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, builder.framebuffer->framebufferId);
    }
}

void RenderPass::unbindReadTarget(bool readFromScreen) {
    if (!readFromScreen && builder.framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Rows come bottom first, as OpenGL counts y from the lower edge. In a block of width 4, the third
// pixel of the second row is at index 1 * 4 + 2 = 6. The call waits until pending drawing is done.
std::vector<Color> RenderPass::readPixels(unsigned int x, unsigned int y, unsigned int width,
                                          unsigned int height, bool readFromScreen) {
    SRE_LOG_ASSERT(mIsFinished);
    bindReadTarget(readFromScreen);
    // Widening before the multiplication avoids 32-bit wraparound when size_t is 64 bits.
    std::vector<Color> pixels(static_cast<std::size_t>(width) * height);
    glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    unbindReadTarget(readFromScreen);
    return pixels;
}

// Like readPixels, but each channel is a byte from 0 to 255. Four bytes per pixel also fit the
// default row alignment of 4, so rows follow each other without padding.
std::vector<glm::u8vec4> RenderPass::readRawPixels(unsigned int x, unsigned int y,
                                                   unsigned int width, unsigned int height,
                                                   bool readFromScreen) {
    SRE_LOG_ASSERT(mIsFinished);
    bindReadTarget(readFromScreen);
    std::vector<glm::u8vec4> pixels(static_cast<std::size_t>(width) * height);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    unbindReadTarget(readFromScreen);
    return pixels;
}

// Blocks until the GPU has completed every command issued so far. It does not submit this pass:
// records still in the queue wait for finish().
void RenderPass::finishGPUCommandBuffer() {
    glFinish();
}

}  // namespace sre
