// Draws the scene graph with SDL_Renderer: textured quads and triangles through SDL_RenderGeometry,
// clipping groups through off-screen targets.
#include "engine/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/Texture.h"
#include "engine/sdl/TriangleSplitter.h"

namespace zen {
namespace {

// A texture unused for this many frames is released (a picture whose node went away).
constexpr uint64_t kEvictAfterFrames = 600;

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    SDL_RendererInfo info;
    softwareTriangles_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
    // The mask step multiplies the content by the stencil's (inverse) coverage; the content was
    // accumulated premultiplied in its target, so it goes back with ONE / ONE_MINUS_SRC_ALPHA.
    maskBlendInverted_ = int(SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    maskBlendNormal_ = int(SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    premultipliedBlend_ = int(SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    SDL_Texture* probe =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 4, 4);
    if (probe) {
        customBlend_ = SDL_SetTextureBlendMode(probe, SDL_BlendMode(maskBlendInverted_)) == 0;
        SDL_DestroyTexture(probe);
    }
    if (!customBlend_) logDebug("render", "renderer without custom blending; clipping is composed on the CPU");
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : textures_)
        if (t.sdl) SDL_DestroyTexture(t.sdl);
    for (SDL_Texture* t : freeTargets_) SDL_DestroyTexture(t);
    for (ClipGroup& g : clips_) {
        if (g.mask) SDL_DestroyTexture(g.mask);
        if (g.content) SDL_DestroyTexture(g.content);
    }
}

void SdlRenderer::beginFrame(const Size& visibleSize) {
    ++frame_;
    drawCalls_ = 0;
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    // One scale across and down, from the top-left corner: the visible area fills the output's
    // width, and whatever the output has below it (a strip the host keeps for its banner) is
    // where negative y lands.
    scale_ = visibleSize.width > 0 ? float(outW_) / visibleSize.width : 1.f;
    originY_ = visibleSize.height > 0 ? visibleSize.height * scale_ : float(outH_);
    if (outW_ != targetW_ || outH_ != targetH_) {
        for (SDL_Texture* t : freeTargets_) SDL_DestroyTexture(t);
        freeTargets_.clear();
        targetW_ = outW_;
        targetH_ = outH_;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    // A clipping group left open by a node that threw or returned early must not leak a target.
    while (!clips_.empty()) endClip();
    lastDrawCalls_ = drawCalls_;
    // Counted in frames drawn, which a headless run makes only for a screenshot: pictures that
    // are gone (every label that ever changed or left) are dropped at once, whatever the count.
    dropCopiesOfGonePictures();
    if (frame_ % 60 == 0) evictUnused();
}

void SdlRenderer::dropCopiesOfGonePictures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.shared && it->second.picture.expired()) {
            if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

Vec2 SdlRenderer::toPixels(const Vec2& world) const {
    return {world.x * scale_, originY_ - world.y * scale_};
}

void SdlRenderer::submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                         BlendMode blend) {
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    if (softwareTriangles_) {
        int tw = 0, th = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (TriangleSplitter::split(vertices, count, tw, th, outW_, outH_, pieces_)) {
            vertices = pieces_.data();
            count = int(pieces_.size());
            if (count == 0) return;
        }
    }
    SDL_RenderGeometry(renderer_, texture, vertices, count, nullptr, 0);
    ++drawCalls_;
}

SDL_Texture* SdlRenderer::sdlTexture(const Texture& texture) {
    CachedTexture& c = textures_[texture.id()];
    c.lastFrame = frame_;
    if (!c.shared) {
        c.picture = texture.weak_from_this();
        c.shared = !c.picture.expired();
    }
    // A failure is remembered for that version only: a label re-rendered smaller, or pixels
    // replaced, get another try.
    if (c.failed && c.version == texture.version()) return nullptr;
    if (c.sdl && c.version == texture.version()) return c.sdl;
    c.failed = false;

    if (texture.hasPixels()) {
        const int w = texture.pixelsWide(), h = texture.pixelsHigh();
        int tw = 0, th = 0;
        if (c.sdl) SDL_QueryTexture(c.sdl, nullptr, nullptr, &tw, &th);
        if (!c.sdl || tw != w || th != h) {
            if (c.sdl) SDL_DestroyTexture(c.sdl);
            c.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        }
        if (c.sdl) SDL_UpdateTexture(c.sdl, nullptr, texture.pixels().data(), w * 4);
    } else {
        SDL_Surface* surface = IMG_Load(texture.path().c_str());
        if (surface) {
            if (c.sdl) SDL_DestroyTexture(c.sdl);
            c.sdl = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    if (!c.sdl) {
        logWarn("render", "cannot make a texture of " + texture.path() + ": " + SDL_GetError());
        c.failed = true;
        c.version = texture.version();
        return nullptr;
    }
    c.version = texture.version();
    ++uploads_;
    return c.sdl;
}

void SdlRenderer::evictUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::drawQuad(const QuadDraw& q) {
    if (!q.texture || q.tint.a == 0) return;
    SDL_Texture* tex = sdlTexture(*q.texture);
    if (!tex) return;
    const float tw = float(std::max(1, q.texture->pixelsWide()));
    const float th = float(std::max(1, q.texture->pixelsHigh()));
    Rect src = q.sourceRect;
    if (src.size.width <= 0 || src.size.height <= 0) src = Rect(0, 0, tw, th);
    Rect dst = q.destRect;
    if (dst.size.width <= 0 || dst.size.height <= 0) dst = Rect(Vec2::ZERO, q.contentSize);

    float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    float vTop = src.getMinY() / th, vBottom = src.getMaxY() / th;
    if (q.flipX) std::swap(u0, u1);
    if (q.flipY) std::swap(vTop, vBottom);

    const Vec2 local[4] = {{dst.getMinX(), dst.getMinY()}, {dst.getMaxX(), dst.getMinY()},
                           {dst.getMaxX(), dst.getMaxY()}, {dst.getMinX(), dst.getMaxY()}};
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    const SDL_Color color = toSdl(q.tint);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(q.world.apply(local[i]));
        v[i] = SDL_Vertex{{p.x, p.y}, color, {uv[i].x, uv[i].y}};
    }
    const SDL_Vertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    submit(tex, tri, 6, q.blend);
}

void SdlRenderer::fillRect(const AffineTransform& world, const Size& size, const Color4B& color) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    const Vec2 local[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    const SDL_Color c = toSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(world.apply(local[i]));
        v[i] = SDL_Vertex{{p.x, p.y}, c, {0, 0}};
    }
    const SDL_Vertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    submit(nullptr, tri, 6, BlendMode::Normal);
}

void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                BlendMode blend) {
    const size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0) return;
    SDL_Texture* tex = texture ? sdlTexture(*texture) : nullptr;
    if (texture && !tex) return;
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& s = vertices[i];
        const Vec2 p = toPixels(s.position);
        scratch_[i] = SDL_Vertex{{p.x, p.y}, toSdl(s.color), {s.uv.x, s.uv.y}};
    }
    submit(tex, scratch_.data(), int(n), blend);
}

// ---- clipping ----

SDL_Texture* SdlRenderer::acquireTarget() {
    SDL_Texture* t = nullptr;
    if (!freeTargets_.empty()) {
        t = freeTargets_.back();
        freeTargets_.pop_back();
    } else {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              std::max(1, outW_), std::max(1, outH_));
        if (!t) {
            logWarn("render", std::string("cannot make an off-screen target: ") + SDL_GetError());
            return nullptr;
        }
    }
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return t;
}

void SdlRenderer::releaseTarget(SDL_Texture* target) {
    if (target) freeTargets_.push_back(target);
}

void SdlRenderer::beginClipStencil(bool inverted, float /*alphaThreshold*/) {
    // The stencil's own coverage (its alpha) is the mask: soft edges stay soft.
    ClipGroup g;
    g.inverted = inverted;
    g.previousTarget = SDL_GetRenderTarget(renderer_);
    g.mask = acquireTarget();
    clips_.push_back(g);
}

void SdlRenderer::beginClipContent() {
    if (clips_.empty()) return;
    ClipGroup& g = clips_.back();
    if (g.content) return;
    g.content = acquireTarget();
}

void SdlRenderer::compositeMask(const ClipGroup& g) {
    // Cut the mask out of the content, then lay the content over what was below.
    SDL_SetRenderTarget(renderer_, g.content);
    SDL_SetTextureBlendMode(g.mask, SDL_BlendMode(g.inverted ? maskBlendInverted_ : maskBlendNormal_));
    SDL_RenderCopy(renderer_, g.mask, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, g.previousTarget);
    SDL_SetTextureBlendMode(g.content, SDL_BlendMode(premultipliedBlend_));
    SDL_RenderCopy(renderer_, g.content, nullptr, nullptr);
    drawCalls_ += 2;
}

void SdlRenderer::compositeMaskOnCpu(const ClipGroup& g) {
    const int w = outW_, h = outH_;
    std::vector<uint8_t> mask(size_t(w) * h * 4), content(size_t(w) * h * 4);
    SDL_SetRenderTarget(renderer_, g.mask);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, mask.data(), w * 4);
    SDL_SetRenderTarget(renderer_, g.content);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, content.data(), w * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        uint8_t* px = &content[i * 4];
        const float m = mask[i * 4 + 3] / 255.f;
        const float keep = g.inverted ? 1.f - m : m;
        const float a = px[3] * keep;
        // The target holds premultiplied colour; the plain blend below wants it straight.
        for (int c = 0; c < 3; ++c)
            px[c] = px[3] ? uint8_t(std::min(255.f, px[c] * 255.f / px[3] + 0.5f)) : 0;
        px[3] = uint8_t(a + 0.5f);
    }
    SDL_SetRenderTarget(renderer_, g.previousTarget);
    SDL_Texture* composed =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!composed) return;
    SDL_UpdateTexture(composed, nullptr, content.data(), w * 4);
    SDL_SetTextureBlendMode(composed, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, composed, nullptr, nullptr);
    SDL_DestroyTexture(composed);
    ++drawCalls_;
}

void SdlRenderer::endClip() {
    if (clips_.empty()) return;
    ClipGroup g = clips_.back();
    clips_.pop_back();
    if (g.mask && g.content) {
        if (customBlend_)
            compositeMask(g);
        else
            compositeMaskOnCpu(g);
    }
    SDL_SetRenderTarget(renderer_, g.previousTarget);
    releaseTarget(g.mask);
    releaseTarget(g.content);
}

// ---- read-back ----

bool SdlRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    rgba.assign(size_t(width) * height * 4, 0);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                         width * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    if (!ok) logWarn("render", std::string("cannot read the frame back: ") + SDL_GetError());
    return ok;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!readPixels(w, h, rgba)) return false;
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no see-through parts
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok)
        logError("render", "cannot write the screenshot " + path + ": " + IMG_GetError());
    else
        logInfo("render", "screenshot written: " + path);
    return ok;
}

}  // namespace zen
