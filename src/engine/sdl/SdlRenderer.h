// Draws the scene graph with SDL_Renderer: textured quads and triangles through SDL_RenderGeometry,
// clipping groups through off-screen targets; on SDL's software renderer triangles go through
// TriangleSplitter first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawContext.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace zen {

class SdlRenderer : public DrawContext {
public:
    // Does not own the SDL renderer; textures it made are freed with it.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // visibleSize (design units) is mapped onto the whole output, y pointing up.
    void beginFrame(const Size& visibleSize) override;
    void endFrame() override;

    void drawQuad(const QuadDraw& quad) override;
    void fillRect(const AffineTransform& world, const Size& size, const Color4B& color) override;
    void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                       BlendMode blend) override;

    void beginClipStencil(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;

    // Reads the output as drawn so far (call before presenting) and writes it as a PNG.
    bool saveScreenshot(const std::string& path);
    // RGBA bytes of the output, row by row from the top, for tests and screenshots.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba);

    // The SDL texture of an engine texture, made (or refreshed) on first use. Null when the
    // picture cannot be loaded (logged once).
    SDL_Texture* sdlTexture(const Texture& texture);

    SDL_Renderer* sdl() const { return renderer_; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // Geometry calls issued in the last frame; textures held (a copy lasts while its picture
    // lives and has been drawn in the last 600 frames).
    int drawCalls() const { return lastDrawCalls_; }
    size_t cachedTextures() const { return textures_.size(); }
    // Pictures sent to the GPU so far (loads and refreshes), to show what a frame costs.
    uint64_t textureUploads() const { return uploads_; }

private:
    struct CachedTexture {
        SDL_Texture* sdl = nullptr;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
        bool failed = false;
        // The picture this copies, when it is shared (a label's, a sprite's): once it is gone
        // the copy can never be drawn again.
        std::weak_ptr<const Texture> picture;
        bool shared = false;
    };
    struct ClipGroup {
        bool inverted = false;
        SDL_Texture* previousTarget = nullptr;
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
    };

    Vec2 toPixels(const Vec2& world) const;
    void submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count, BlendMode blend);
    SDL_Texture* acquireTarget();
    void releaseTarget(SDL_Texture* target);
    void compositeMask(const ClipGroup& group);
    void compositeMaskOnCpu(const ClipGroup& group);
    void evictUnused();
    void dropCopiesOfGonePictures();

    SDL_Renderer* renderer_;
    int outW_ = 0, outH_ = 0;
    float scale_ = 1;
    float originY_ = 0;  // output row of design y = 0
    uint64_t frame_ = 0;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    uint64_t uploads_ = 0;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::vector<ClipGroup> clips_;
    std::vector<SDL_Texture*> freeTargets_;
    int targetW_ = 0, targetH_ = 0;
    bool customBlend_ = false;
    int maskBlendInverted_ = 0, maskBlendNormal_ = 0, premultipliedBlend_ = 0;
    std::vector<SDL_Vertex> scratch_;
    // SDL's software rasteriser overflows on large triangles; those are cut up first.
    bool softwareTriangles_ = false;
    std::vector<SDL_Vertex> pieces_;
};

}  // namespace zen
