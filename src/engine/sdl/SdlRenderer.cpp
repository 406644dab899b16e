// Draws the scene graph with SDL_Renderer: textured quads and triangles through SDL_RenderGeometry,
// clipping groups through off-screen targets.
#include "engine/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/resources/Texture.h"
#include "engine/sdl/TriangleSplitter.h"

namespace zen {
namespace {

// A texture unused for this many frames is released (a picture whose node went away).
constexpr uint64_t kEvictAfterFrames = 600;

// Draw calls come in world units with y pointing up; quads, rectangles and triangle lists become
// pixel vertices through toPixels and leave through submit for whichever render target is bound.
// Pictures are uploaded on first use into a cache keyed by texture id, stamped with the frame
// number and dropped after long disuse. Clipping redirects drawing: beginClipStencil binds a mask
// target, beginClipContent a content target, and endClip combines the two into the target that was
// bound before. beginFrame must come before any drawing, since it sets the scale the conversion
// uses, and endFrame closes groups still open.
SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// True when every pixel is fully opaque: such a picture is copied over what lies below without
// blending, which gives the same pixels for a fraction of the work.
bool opaqueSurface(SDL_Surface* s) {
    if (!s || !s->format) return false;
    if (SDL_HasColorKey(s)) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return !s->format->palette;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 amask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) return false;
    }
    return true;
}

bool opaqueRgba(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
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
    // Scaled copies in the output's own format copy without a conversion.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_ISPIXELFORMAT_PACKED(format) && SDL_BYTESPERPIXEL(format) == 4)
            scaledFormat_ = SDL_ISPIXELFORMAT_ALPHA(format) ? format : uint32_t(SDL_PIXELFORMAT_ARGB8888);
        // Over pixels without alpha an unblended copy of an opaque picture is the blend's result
        // exactly; an output with alpha (a host's buffer) keeps the blend, whose alpha it expects.
        opaqueCopies_ = format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(format);
    }
    if (!customBlend_) logDebug("render", "renderer without custom blending; clipping is composed on the CPU");
}

SdlRenderer::~SdlRenderer() {
    dropScaledCopies(true);
    for (auto& [id, t] : textures_) t.letGo();
    for (SDL_Texture* t : freeTargets_) SDL_DestroyTexture(t);
    for (ClipGroup& g : clips_) {
        if (g.mask) SDL_DestroyTexture(g.mask);
        if (g.content) SDL_DestroyTexture(g.content);
    }
}

void SdlRenderer::CachedTexture::letGo() {
    if (sdl) SDL_DestroyTexture(sdl);
    sdl = nullptr;
    if (kept) SDL_FreeSurface(kept);
    kept = nullptr;
}

void SdlRenderer::setRedraw(Redraw redraw) {
    redraw_ = redraw;
    invalidate();
}

void SdlRenderer::beginFrame(const Size& visibleSize) {
    ++frame_;
    drawCalls_ = 0;
    directFills_ = 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != outW_ || h != outH_) invalidate();
    outW_ = w;
    outH_ = h;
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
    std::swap(current_, previous_);
    current_.clear();
    openGroups_.clear();
    recording_ = true;
}

void SdlRenderer::endFrame() {
    // A clipping group left open by a node that threw or returned early is closed here.
    while (!openGroups_.empty()) recordMarker(Command::Kind::ClipEnd, false);
    recording_ = false;
    decodePending();
    finishRecording();
    findChangedAreas();
    changed_ = !areas_.empty();
    switch (redraw_) {
    case Redraw::Always:
        replay(nullptr);
        break;
    case Redraw::WhenChanged:
        if (changed_) replay(nullptr);
        break;
    case Redraw::ChangedAreas:
        for (const SDL_Rect& area : areas_) replay(&area);
        break;
    }
    // A back buffer that is not drawn again holds nothing one can read.
    outputCurrent_ = redraw_ != Redraw::WhenChanged || changed_;
    previousValid_ = true;
    lastDrawCalls_ = drawCalls_;
    lastDirectFills_ = directFills_;
    // Counted in frames drawn, which a headless run makes only for a screenshot: pictures that
    // are gone (every label that ever changed or left) are dropped at once, whatever the count.
    dropCopiesOfGonePictures();
    if (frame_ % 60 == 0) {
        evictUnused();
        dropScaledCopies(false);
        releaseOriginals();
    }
}

// ---- recording and comparing frames ----

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t hashBytes(uint64_t h, const void* data, size_t size) {
    // FNV-1a over the vertex bytes: a cheap first test before the exact comparison.
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

long area(const SDL_Rect& r) { return long(r.w) * long(r.h); }

// The areas to draw again: overlapping or nearly adjacent ones become one, and a handful at most
// is kept (each area costs a pass over the frame's steps).
void mergeAreas(std::vector<SDL_Rect>& areas) {
    constexpr size_t kMostAreas = 24;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
                const SDL_Rect u = unite(areas[i], areas[j]);
                // Together when they touch, or when one rectangle costs little more than two.
                if (overlaps(areas[i], areas[j]) ||
                    area(u) <= (area(areas[i]) + area(areas[j])) * 5 / 4) {
                    areas[i] = u;
                    areas.erase(areas.begin() + long(j));
                    merged = true;
                }
            }
    }
    while (areas.size() > kMostAreas) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const long extra = area(unite(areas[i], areas[j])) - area(areas[i]) - area(areas[j]);
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        areas[bi] = unite(areas[bi], areas[bj]);
        areas.erase(areas.begin() + long(bj));
    }
}

}  // namespace

void SdlRenderer::record(const Texture* texture, SDL_Texture* sdl, const SDL_Vertex* vertices,
                         int count, BlendMode blend) {
    if (count <= 0) return;
    Command c;
    c.kind = Command::Kind::Geometry;
    c.blend = blend;
    c.sdl = sdl;
    if (texture) {
        c.textureId = texture->id();
        c.textureVersion = texture->version();
        c.texW = texture->pixelsWide();
        c.texH = texture->pixelsHigh();
    }
    c.first = uint32_t(current_.vertices.size());
    c.count = uint32_t(count);
    current_.vertices.insert(current_.vertices.end(), vertices, vertices + count);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    // A pixel of margin for filtering and the rasteriser's rounding; clamped to the output
    // (which also keeps NaN and huge coordinates out of the integer rectangle).
    const auto clampX = [this](float v) { return std::isnan(v) ? 0 : int(std::clamp(v, 0.f, float(outW_))); };
    const auto clampY = [this](float v) { return std::isnan(v) ? 0 : int(std::clamp(v, 0.f, float(outH_))); };
    const int left = clampX(std::floor(x0) - 1), right = clampX(std::ceil(x1) + 1);
    const int top = clampY(std::floor(y0) - 1), bottom = clampY(std::ceil(y1) + 1);
    c.bounds = SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1))
        c.bounds = SDL_Rect{0, 0, outW_, outH_};
    uint64_t h = mix(uint64_t(c.kind), uint64_t(blend));
    h = mix(mix(h, c.textureId), c.textureVersion);
    c.hash = hashBytes(h, vertices, sizeof(SDL_Vertex) * size_t(count));
    for (uint32_t g : openGroups_) current_.commands[g].bounds = unite(current_.commands[g].bounds, c.bounds);
    current_.commands.push_back(c);
}

void SdlRenderer::recordMarker(Command::Kind kind, bool inverted) {
    if (kind != Command::Kind::ClipStencil && openGroups_.empty()) return;  // no group open
    Command c;
    c.kind = kind;
    c.inverted = inverted;
    c.hash = mix(mix(0x51ed, uint64_t(kind)), uint64_t(inverted));
    if (kind == Command::Kind::ClipEnd) {
        const uint32_t start = openGroups_.back();
        openGroups_.pop_back();
        current_.commands[start].end = uint32_t(current_.commands.size());
        // A group inside another covers part of the outer one's area too.
        for (uint32_t g : openGroups_)
            current_.commands[g].bounds = unite(current_.commands[g].bounds, current_.commands[start].bounds);
    }
    current_.commands.push_back(c);
    if (kind == Command::Kind::ClipStencil) openGroups_.push_back(uint32_t(current_.commands.size() - 1));
}

void SdlRenderer::finishRecording() {
    // A group's end and content marker stand for the whole group when compared.
    for (Command& c : current_.commands)
        if (c.kind == Command::Kind::ClipStencil) {
            current_.commands[c.end].bounds = c.bounds;
            c.hash = mix(c.hash, uint64_t(c.end) - uint64_t(&c - current_.commands.data()));
        }
    for (size_t i = 0; i < current_.commands.size(); ++i) {
        const Command& c = current_.commands[i];
        if (c.kind != Command::Kind::ClipStencil) continue;
        for (size_t k = i + 1; k < c.end; ++k)
            if (current_.commands[k].kind == Command::Kind::ClipContent && current_.commands[k].bounds.w == 0)
                current_.commands[k].bounds = c.bounds;
    }
}

bool SdlRenderer::sameCommand(const Frame& a, size_t i, const Frame& b, size_t j) const {
    const Command& x = a.commands[i];
    const Command& y = b.commands[j];
    if (x.hash != y.hash || x.kind != y.kind || x.blend != y.blend || x.inverted != y.inverted ||
        x.textureId != y.textureId || x.textureVersion != y.textureVersion || x.count != y.count)
        return false;
    if (x.kind != Command::Kind::Geometry) return x.end - i == y.end - j || x.kind != Command::Kind::ClipStencil;
    return std::memcmp(&a.vertices[x.first], &b.vertices[y.first], sizeof(SDL_Vertex) * x.count) == 0;
}

void SdlRenderer::findChangedAreas() {
    areas_.clear();
    const SDL_Rect all{0, 0, outW_, outH_};
    if (!previousValid_) {
        areas_.push_back(all);
        return;
    }
    // Steps are matched in order, as a text diff matches lines: a step without a twin in the
    // other frame marks the pixels it covers (in either frame) as changed. A pixel outside every
    // such step is touched by the same steps in the same order in both frames, so it keeps its
    // colour. A clipping group's markers cover the whole group, so a group that came, went or
    // moved its mask marks everything drawn in it.
    constexpr size_t kLookAhead = 32;
    const Frame& a = previous_;
    const Frame& b = current_;
    const size_t na = a.commands.size(), nb = b.commands.size();
    std::vector<SDL_Rect> boxes;
    const auto mark = [&boxes](const Command& c) {
        if (c.bounds.w > 0 && c.bounds.h > 0) boxes.push_back(c.bounds);
    };
    size_t i = 0, j = 0;
    while (i < na && j < nb) {
        if (sameCommand(a, i, b, j)) {
            ++i, ++j;
            continue;
        }
        // The nearest pair ahead that matches again: steps that came (0, d), went (d, 0) or
        // changed in place (d, d); anything else is marked step by step.
        size_t bestK = 1, bestL = 1;
        for (size_t d = 1; d <= kLookAhead; ++d) {
            if (j + d < nb && sameCommand(a, i, b, j + d)) {
                bestK = 0, bestL = d;
                break;
            }
            if (i + d < na && sameCommand(a, i + d, b, j)) {
                bestK = d, bestL = 0;
                break;
            }
            if (i + d < na && j + d < nb && sameCommand(a, i + d, b, j + d)) {
                bestK = d, bestL = d;
                break;
            }
        }
        for (size_t k = 0; k < bestK; ++k) mark(a.commands[i + k]);
        for (size_t l = 0; l < bestL; ++l) mark(b.commands[j + l]);
        i += bestK;
        j += bestL;
    }
    for (; i < na; ++i) mark(a.commands[i]);
    for (; j < nb; ++j) mark(b.commands[j]);
    if (boxes.empty()) return;
    mergeAreas(boxes);
    for (SDL_Rect& r : boxes) SDL_IntersectRect(&r, &all, &r);
    for (const SDL_Rect& r : boxes)
        if (r.w > 0 && r.h > 0) areas_.push_back(r);
}

void SdlRenderer::replay(const SDL_Rect* area) {
    replayArea_ = area;
    SDL_SetRenderTarget(renderer_, nullptr);
    // SDL's software renderer over a window draws into the window's surface (the same one it
    // is given here); one of another size is not the output, and gets nothing directly.
    direct_ = nullptr;
    if (SDL_Window* window = softwareTriangles_ ? SDL_RenderGetWindow(renderer_) : nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface && surface->w == outW_ && surface->h == outH_ && !SDL_MUSTLOCK(surface)) direct_ = surface;
    }
    SDL_RenderSetClipRect(renderer_, area);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (area) {
        // A clear ignores the clipping rectangle; a fill without blending keeps to it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, area);
    } else {
        SDL_RenderClear(renderer_);
    }
    const std::vector<Command>& commands = current_.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (area && c.kind != Command::Kind::ClipContent && !overlaps(c.bounds, *area)) {
            // A whole clipping group outside the area is passed over.
            if (c.kind == Command::Kind::ClipStencil) i = c.end;
            continue;
        }
        switch (c.kind) {
        case Command::Kind::Geometry:
            if (c.count == 0) break;
            if (submitRectangle(c)) break;
            if (submitTurned(c)) break;
            if (SDL_Texture* picture = c.textureId ? original(c) : nullptr) {
                textures_[c.textureId].lastDirect = frame_;
                submit(picture, &current_.vertices[c.first], int(c.count), c.blend);
            } else if (!c.textureId) {
                submit(nullptr, &current_.vertices[c.first], int(c.count), c.blend);
            }
            break;
        case Command::Kind::ClipStencil:
            openClip(c.inverted);
            break;
        case Command::Kind::ClipContent:
            openClipContent();
            break;
        case Command::Kind::ClipEnd:
            closeClip();
            break;
        }
    }
    while (!clips_.empty()) closeClip();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    replayArea_ = nullptr;
}

void SdlRenderer::dropCopiesOfGonePictures() {
    std::vector<uint64_t> gone;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.shared && it->second.picture.expired()) {
            it->second.letGo();
            gone.push_back(it->first);
            texels_.erase(it->first);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    if (gone.empty() || scaled_.empty()) return;
    // A score that changes every frame is a new picture every frame: its scaled copies go with it.
    std::sort(gone.begin(), gone.end());
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (std::binary_search(gone.begin(), gone.end(), it->first.textureId)) {
            for (ScaledCopy& copy : it->second) SDL_DestroyTexture(copy.sdl);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

Vec2 SdlRenderer::toPixels(const Vec2& world) const {
    return {world.x * scale_, originY_ - world.y * scale_};
}

// Vertices are already in pixels and count is a multiple of three, since no index array is passed.
// Without a texture SDL takes the blend mode from the renderer's draw state, hence the two ways of
// setting it.
void SdlRenderer::submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                         BlendMode blend) {
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    if (softwareTriangles_) {
        int tw = 0, th = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // When split returns true, pieces_ replaces the caller's vertices. An empty result means
        // there is nothing to draw, and it is not counted as a draw call.
        if (TriangleSplitter::split(vertices, count, tw, th, outW_, outH_, pieces_)) {
            vertices = pieces_.data();
            count = int(pieces_.size());
            if (count == 0) return;
        }
    }
    SDL_RenderGeometry(renderer_, texture, vertices, count, nullptr, 0);
    ++drawCalls_;
}

// ---- turned pictures ----

bool SdlRenderer::submitTurned(const Command& c) {
    // Only into the output itself: an off-screen target's pixels are SDL's alone.
    if (!direct_ || !clips_.empty() || c.count != 6 || !c.textureId) return false;
    SDL_Vertex corners[3];
    if (!TurnedQuadFiller::fromTriangles(&current_.vertices[c.first], corners)) return false;
    const TurnedQuadFiller::Texels* texels = texelsOf(c);
    if (!texels) return false;
    SDL_Rect clip{0, 0, direct_->w, direct_->h};
    if (replayArea_ && !SDL_IntersectRect(replayArea_, &clip, &clip)) return true;
    // What SDL has queued lies below this picture.
    SDL_RenderFlush(renderer_);
    if (!TurnedQuadFiller::fill(direct_, clip, *texels, corners, c.blend == BlendMode::Additive)) {
        direct_ = nullptr;  // a surface format this cannot write: SDL draws the rest
        return false;
    }
    ++drawCalls_;
    ++directFills_;
    return true;
}

const TurnedQuadFiller::Texels* SdlRenderer::texelsOf(const Command& c) {
    TexelCopy& copy = texels_[c.textureId];
    copy.lastUsed = frame_;
    if (copy.version == c.textureVersion && (copy.failed || !copy.texels.pixels.empty()))
        return copy.failed ? nullptr : &copy.texels;
    copy = TexelCopy{};
    copy.version = c.textureVersion;
    copy.lastUsed = frame_;
    copy.failed = true;
    auto it = textures_.find(c.textureId);
    if (it == textures_.end()) return nullptr;
    SDL_Surface* loaded = nullptr;
    std::shared_ptr<const Texture> picture = it->second.picture.lock();
    if (picture && picture->hasPixels()) {
        if (picture->version() != c.textureVersion) return nullptr;
        loaded = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture->pixels().data()),
                                                    picture->pixelsWide(), picture->pixelsHigh(), 32,
                                                    picture->pixelsWide() * 4, SDL_PIXELFORMAT_RGBA32);
    } else if (!it->second.path.empty()) {
        loaded = IMG_Load(it->second.path.c_str());
    }
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    copy.texels.width = argb->w;
    copy.texels.height = argb->h;
    copy.texels.pixels.resize(size_t(argb->w) * size_t(argb->h));
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&copy.texels.pixels[size_t(y) * size_t(argb->w)],
                    static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch),
                    size_t(argb->w) * 4);
    SDL_FreeSurface(argb);
    copy.failed = copy.texels.pixels.empty();
    return copy.failed ? nullptr : &copy.texels;
}

// ---- pictures kept at the size they are shown ----

bool SdlRenderer::rectangleOf(const Command& c, Rectangle& r) const {
    // SDL's software renderer fills triangles pixel by pixel with a division for each, while a
    // rectangle is a straight copy; most of what a scene draws is upright rectangles.
    if (!softwareTriangles_ || c.count != 6) return false;
    const SDL_Vertex* t = &current_.vertices[c.first];
    if (std::memcmp(&t[0], &t[3], sizeof(SDL_Vertex)) != 0 || std::memcmp(&t[2], &t[4], sizeof(SDL_Vertex)) != 0)
        return false;
    const SDL_Vertex &bl = t[0], &br = t[1], &tr = t[2], &tl = t[5];
    // Upright and unmirrored: left to right and top to bottom in the picture as on the screen.
    if (bl.position.y != br.position.y || br.position.x != tr.position.x || tr.position.y != tl.position.y ||
        tl.position.x != bl.position.x || !(br.position.x > bl.position.x) || !(bl.position.y > tl.position.y))
        return false;
    for (int i = 1; i < 6; ++i)
        if (std::memcmp(&t[i].color, &t[0].color, sizeof(SDL_Color)) != 0) return false;
    const float x0 = tl.position.x, y0 = tl.position.y;
    const float width = br.position.x - x0, height = br.position.y - y0;
    if (!(std::fabs(x0) < 65536 && std::fabs(y0) < 65536 && width < 65536 && height < 65536)) return false;
    // The pixels whose centres fall inside, as the triangles would cover them: neighbouring
    // quads meet without a gap or an overlap.
    const int left = int(std::ceil(x0 - 0.5f)), right = int(std::ceil(br.position.x - 0.5f));
    const int top = int(std::ceil(y0 - 0.5f)), bottom = int(std::ceil(br.position.y - 0.5f));
    r.dst = SDL_Rect{left, top, right - left, bottom - top};
    r.color = t[0].color;
    r.src = SDL_Rect{0, 0, 0, 0};
    if (!c.textureId) return true;
    if (bl.tex_coord.y != br.tex_coord.y || br.tex_coord.x != tr.tex_coord.x || tr.tex_coord.y != tl.tex_coord.y ||
        tl.tex_coord.x != bl.tex_coord.x || !(br.tex_coord.x > bl.tex_coord.x) || !(bl.tex_coord.y > tl.tex_coord.y))
        return false;
    const int tw = std::max(1, c.texW), th = std::max(1, c.texH);
    r.src = SDL_Rect{int(std::lround(tl.tex_coord.x * tw)), int(std::lround(tl.tex_coord.y * th)),
                     int(std::lround((br.tex_coord.x - tl.tex_coord.x) * tw)),
                     int(std::lround((br.tex_coord.y - tl.tex_coord.y) * th))};
    return r.src.w > 0 && r.src.h > 0;
}

bool SdlRenderer::drawnFromCopy(const Command& c, const Rectangle& r) {
    // No copy of a picture larger than a big screen (a headless frame of 16384 pixels square).
    constexpr long kMostCopyPixels = 2560L * 2560L;
    const int w = r.dst.w, h = r.dst.h;
    return (r.src.w != w || r.src.h != h) && long(w) * h <= kMostCopyPixels && !c.noCopy;
}

bool SdlRenderer::submitRectangle(const Command& c) {
    Rectangle r;
    if (!rectangleOf(c, r)) return false;
    const int w = r.dst.w, h = r.dst.h;
    const SDL_Color col = r.color;
    if (!c.textureId) {
        if (w <= 0 || h <= 0) return true;
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(c.blend));
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(renderer_, &r.dst);
        ++drawCalls_;
        return true;
    }
    if (w <= 0 || h <= 0) return true;
    const SDL_Rect& src = r.src;
    const SDL_Rect& dst = r.dst;
    SDL_Texture* picture = nullptr;
    SDL_Rect from = src;
    if (drawnFromCopy(c, r)) {
        // Scaling with linear filtering goes through temporary surfaces on every copy; a picture
        // is scaled once to the size it is shown at and kept.
        if (SDL_Texture* copy = scaledCopy(c, src, w, h)) {
            picture = copy;
            from = SDL_Rect{0, 0, w, h};
        }
    }
    if (!picture) {
        picture = original(c);
        if (!picture) return true;
        textures_[c.textureId].lastDirect = frame_;
    }
    auto known = textures_.find(c.textureId);
    const bool opaque = opaqueCopies_ && c.blend == BlendMode::Normal && col.a == 255 && known != textures_.end() && known->second.opaque;
    SDL_SetTextureBlendMode(picture, opaque ? SDL_BLENDMODE_NONE : sdlBlend(c.blend));
    SDL_SetTextureColorMod(picture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(picture, col.a);
    SDL_RenderCopy(renderer_, picture, &from, &dst);
    ++drawCalls_;
    return true;
}

SDL_Texture* SdlRenderer::scaledCopy(const Command& c, const SDL_Rect& src, int w, int h) {
    // Always drawn from a copy, never scaled on the spot, so that a part drawn again matches the
    // pixels around it that were drawn earlier.
    const ScaledKey key{c.textureId, c.textureVersion, src.x, src.y, src.w, src.h};
    if (!scaled_.count(key)) {
        // Pixels replaced in place (an animated icon's next frame) leave the old copies useless.
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            if (it->first.textureId == c.textureId && it->first.textureVersion != c.textureVersion) {
                for (ScaledCopy& copy : it->second) SDL_DestroyTexture(copy.sdl);
                it = scaled_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<ScaledCopy>& sizes = scaled_[key];
    for (ScaledCopy& copy : sizes)
        if (copy.w == w && copy.h == h) {
            copy.lastFrame = frame_;
            return copy.sdl;
        }
    // A new size: the sizes not shown in this frame are the steps of a scaling (a pop-in, a
    // pulse) that has moved on, and go; sizes shown side by side in one frame stay.
    for (auto it = sizes.begin(); it != sizes.end();) {
        if (it->lastFrame != frame_) {
            SDL_DestroyTexture(it->sdl);
            it = sizes.erase(it);
        } else {
            ++it;
        }
    }
    SDL_Texture* full = original(c);
    if (!full) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, scaledFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(full, 255, 255, 255);
    SDL_SetTextureAlphaMod(full, 255);
    SDL_RenderCopy(renderer_, full, &src, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    sizes.push_back(ScaledCopy{copy, w, h, frame_});
    textures_[c.textureId].lastNewCopy = frame_;
    return copy;
}

SDL_Texture* SdlRenderer::original(const Command& c) {
    if (c.sdl) return c.sdl;
    auto it = textures_.find(c.textureId);
    if (it == textures_.end()) return nullptr;
    CachedTexture& t = it->second;
    if (t.sdl) return t.sdl;
    if (!t.released || t.path.empty()) return nullptr;
    // Wanted at a size or in a way no copy holds: decoded again (rare, and one picture), unless
    // the picture decoded for the first copies is still kept.
    SDL_Surface* surface = t.kept ? t.kept : PicturePrefetch::decode(t.path);
    t.kept = nullptr;
    if (surface) {
        t.sdl = SDL_CreateTextureFromSurface(renderer_, surface);
        t.opaque = opaqueSurface(surface);
        SDL_FreeSurface(surface);
    }
    t.released = false;
    if (!t.sdl) {
        t.failed = true;
        logWarn("render", "cannot make a texture of " + t.path + ": " + SDL_GetError());
        return nullptr;
    }
    ++uploads_;
    return t.sdl;
}

void SdlRenderer::releaseOriginals() {
    // Only over kept pixels (where copies are made), and only pictures that for a while were
    // drawn through copies alone (scaled, or the texels a turned one is filled from) and got no
    // new size: a pulsing picture keeps its original.
    constexpr uint64_t kSteadyFrames = 120;
    if (redraw_ != Redraw::ChangedAreas) return;
    std::unordered_map<uint64_t, bool> copied;
    for (const auto& [key, sizes] : scaled_)
        if (!sizes.empty()) copied[key.textureId] = true;
    // A picture drawn turned is filled from its texel copy, so that copy stands for it too.
    for (const auto& [id, copy] : texels_)
        if (!copy.failed && !copy.texels.pixels.empty() && frame_ - copy.lastUsed <= kSteadyFrames)
            copied[id] = true;
    for (auto& [id, t] : textures_) {
        if (t.kept && frame_ - t.lastNewCopy > kSteadyFrames) {
            SDL_FreeSurface(t.kept);
            t.kept = nullptr;
        }
        if (!t.sdl || t.path.empty() || !copied.count(id)) continue;
        if (frame_ - t.lastDirect <= kSteadyFrames || frame_ - t.lastNewCopy <= kSteadyFrames) continue;
        SDL_DestroyTexture(t.sdl);
        t.sdl = nullptr;
        t.released = true;
    }
}

void SdlRenderer::dropScaledCopies(bool all) {
    // Kept while shown in the last ten seconds of frames.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        std::vector<ScaledCopy>& sizes = it->second;
        for (auto s = sizes.begin(); s != sizes.end();) {
            if (all || frame_ - s->lastFrame > kEvictAfterFrames) {
                SDL_DestroyTexture(s->sdl);
                s = sizes.erase(s);
            } else {
                ++s;
            }
        }
        it = sizes.empty() ? scaled_.erase(it) : std::next(it);
    }
}

SDL_Texture* SdlRenderer::textureForFrame(const Texture& texture, bool& pending) {
    pending = false;
    // A picture file not decoded yet is decoded with the others of this frame, side by side,
    // before the frame is drawn (the first frame shows dozens).
    if (recording_ && !texture.hasPixels()) {
        auto it = textures_.find(texture.id());
        const bool known = it != textures_.end() && it->second.version == texture.version() &&
                           (it->second.sdl || it->second.failed || it->second.released);
        if (known && it->second.released) {
            it->second.lastFrame = frame_;
            pending = true;  // drawn from its scaled copies, or decoded again when drawn
            return nullptr;
        }
        if (!known) {
            CachedTexture& c = textures_[texture.id()];
            c.lastFrame = frame_;
            if (!c.shared) {
                c.picture = texture.weak_from_this();
                c.shared = !c.picture.expired();
            }
            if (std::none_of(toDecode_.begin(), toDecode_.end(),
                             [&](const PendingPicture& p) { return p.id == texture.id(); }))
            {
                PendingPicture p;
                p.id = texture.id();
                p.version = texture.version();
                p.path = texture.path();
                toDecode_.push_back(std::move(p));
            }
            pending = true;
            return nullptr;
        }
    }
    return sdlTexture(texture);
}

namespace {

// Whether textures made now are scaled with linear filtering, as SDL decides it for each new
// texture from its hint.
bool texturesScaleLinearly() {
    const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    return quality && (SDL_strcasecmp(quality, "linear") == 0 || SDL_strcasecmp(quality, "best") == 0 ||
                       SDL_strcmp(quality, "1") == 0 || SDL_strcmp(quality, "2") == 0);
}

// A region of a picture scaled as SDL's software renderer scales it into a copy, so the pixels
// match: with linear filtering, scaled in the picture's own format and then converted; without,
// through SDL's scaling blit. Null when it cannot be.
SDL_Surface* scaledRegion(SDL_Surface* picture, SDL_Rect src, int w, int h, uint32_t format, bool linear) {
    const uint32_t own = picture->format->format;
    if (picture->format->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(own)) return nullptr;
    if (!linear) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        // The picture itself keeps its blend mode: a second header over its pixels is copied.
        SDL_Surface* from = out ? SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels, picture->w, picture->h, 32,
                                                                     picture->pitch, own)
                                : nullptr;
        const bool ok = from && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) == 0 &&
                        SDL_BlitScaled(from, &src, out, nullptr) == 0;
        if (from) SDL_FreeSurface(from);
        if (!ok && out) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
        return out;
    }
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, own);
    if (!scaled) return nullptr;
    if (SDL_SoftStretchLinear(picture, &src, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    if (own == format) return scaled;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(scaled, format, 0);
    SDL_FreeSurface(scaled);
    return out;
}

}  // namespace

void SdlRenderer::planCopies() {
    // Only where pictures are shown through copies (SDL's software renderer over kept pixels).
    if (!softwareTriangles_ || redraw_ != Redraw::ChangedAreas) return;
    std::unordered_map<uint64_t, PendingPicture*> pending;
    for (PendingPicture& p : toDecode_) {
        p.onlyCopies = true;
        pending.emplace(p.id, &p);
    }
    for (const Command& c : current_.commands) {
        if (c.kind != Command::Kind::Geometry || c.sdl || c.textureId == 0) continue;
        auto found = pending.find(c.textureId);
        if (found == pending.end()) continue;
        PendingPicture& p = *found->second;
        Rectangle r;
        if (!rectangleOf(c, r) || c.textureVersion != p.version) {
            p.onlyCopies = false;
            continue;
        }
        if (r.dst.w <= 0 || r.dst.h <= 0) continue;
        if (!drawnFromCopy(c, r)) {
            p.onlyCopies = false;
            continue;
        }
        const bool known = std::any_of(p.copies.begin(), p.copies.end(), [&](const PendingPicture::Copy& k) {
            return k.w == r.dst.w && k.h == r.dst.h && SDL_RectEquals(&k.src, &r.src);
        });
        if (!known) p.copies.push_back({r.src, r.dst.w, r.dst.h, nullptr});
    }
    for (PendingPicture& p : toDecode_)
        if (p.copies.empty()) p.onlyCopies = false;
}

void SdlRenderer::decodePending() {
    if (toDecode_.empty()) return;
    // Those decoded ahead are taken as they are; the rest are decoded now.
    if (prefetch_)
        for (PendingPicture& p : toDecode_)
            if (std::optional<SDL_Surface*> ahead = prefetch_->take(p.id)) {
                p.surface = *ahead;
                p.decoded = true;
            }
    planCopies();
    // Decoding and scaling are CPU work that any thread may do; making textures of the results
    // is not. Only as many threads as there is work for: starting one costs more than a small
    // picture does.
    const size_t jobs = size_t(std::count_if(toDecode_.begin(), toDecode_.end(), [](const PendingPicture& p) {
        return !p.decoded || !p.copies.empty();
    }));
    const size_t workers = std::min<size_t>(jobs, std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    // The largest first, so that the last to finish is a small one.
    std::vector<size_t> order(toDecode_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto pixels = [this](size_t i) {
        long most = 0;
        for (const PendingPicture::Copy& k : toDecode_[i].copies) most += long(k.src.w) * k.src.h;
        return most;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels(a) > pixels(b); });
    const bool linear = texturesScaleLinearly();
    std::atomic<size_t> next{0};
    const auto work = [this, &next, &order, linear] {
        for (size_t n = next++; n < order.size(); n = next++) {
            PendingPicture& p = toDecode_[order[n]];
            if (!p.decoded) p.surface = PicturePrefetch::decode(p.path);
            if (!p.surface) continue;
            if (!p.copies.empty()) p.opaque = opaqueSurface(p.surface);
            for (PendingPicture::Copy& copy : p.copies)
                copy.surface = scaledRegion(p.surface, copy.src, copy.w, copy.h, scaledFormat_, linear);
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    if (jobs > 0) work();
    for (std::thread& t : threads) t.join();
    for (PendingPicture& p : toDecode_) {
        CachedTexture& c = textures_[p.id];
        c.path = p.path;
        c.version = p.version;
        c.letGo();
        const bool allCopied = p.onlyCopies && p.surface && !p.path.empty() &&
                               std::all_of(p.copies.begin(), p.copies.end(),
                                           [](const PendingPicture::Copy& k) { return k.surface; });
        if (allCopied) {
            // Shown only through its copies: no texture of the whole picture, as if it had been
            // let go; the decoded picture stays a while for a size not asked for yet.
            c.released = true;
            c.failed = false;
            c.opaque = p.opaque;
            c.kept = p.surface;
        } else {
            c.released = false;
            c.sdl = p.surface ? SDL_CreateTextureFromSurface(renderer_, p.surface) : nullptr;
            c.opaque = p.copies.empty() ? opaqueSurface(p.surface) : p.opaque;
            if (p.surface) SDL_FreeSurface(p.surface);
            c.failed = !c.sdl;
            if (c.failed)
                logWarn("render", "cannot make a texture of " + p.path + ": " + SDL_GetError());
            else
                ++uploads_;
        }
        for (PendingPicture::Copy& k : p.copies) {
            if (!k.surface) continue;
            SDL_Texture* copy = SDL_CreateTexture(renderer_, scaledFormat_, SDL_TEXTUREACCESS_TARGET, k.w, k.h);
            if (copy && SDL_UpdateTexture(copy, nullptr, k.surface->pixels, k.surface->pitch) == 0) {
                scaled_[ScaledKey{p.id, p.version, k.src.x, k.src.y, k.src.w, k.src.h}].push_back(
                    ScaledCopy{copy, k.w, k.h, frame_});
                c.lastNewCopy = frame_;
                ++uploads_;
            } else if (copy) {
                SDL_DestroyTexture(copy);
            }
            SDL_FreeSurface(k.surface);
        }
    }
    toDecode_.clear();
    // The steps recorded before their picture was ready get it now; one whose picture failed
    // draws nothing.
    for (Command& c : current_.commands) {
        if (c.kind != Command::Kind::Geometry || c.sdl || c.textureId == 0) continue;
        auto it = textures_.find(c.textureId);
        if (it == textures_.end() || it->second.failed) c.count = 0;
        else c.sdl = it->second.sdl;
    }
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
        c.opaque = opaqueRgba(texture.pixels());
    } else {
        c.path = texture.path();
        c.released = false;
        SDL_Surface* surface = IMG_Load(texture.path().c_str());
        if (surface) {
            if (c.sdl) SDL_DestroyTexture(c.sdl);
            c.sdl = SDL_CreateTextureFromSurface(renderer_, surface);
            c.opaque = opaqueSurface(surface);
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
            it->second.letGo();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Texels go with their picture's copy, and once it has stopped turning: a popup that turns
    // as it pops in would otherwise keep a copy of every picture in it for as long as it is open.
    constexpr uint64_t kTexelsKeptFrames = 120;
    for (auto it = texels_.begin(); it != texels_.end();)
        it = textures_.count(it->first) && frame_ - it->second.lastUsed <= kTexelsKeptFrames
                 ? std::next(it)
                 : texels_.erase(it);
}

void SdlRenderer::drawQuad(const QuadDraw& q) {
    if (!q.texture || q.tint.a == 0) return;
    bool pending = false;
    SDL_Texture* tex = textureForFrame(*q.texture, pending);
    if (!tex && !pending) return;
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
    record(q.texture, tex, tri, 6, q.blend);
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
    record(nullptr, nullptr, tri, 6, BlendMode::Normal);
}

void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                BlendMode blend) {
    const size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0) return;
    bool pending = false;
    SDL_Texture* tex = texture ? textureForFrame(*texture, pending) : nullptr;
    if (texture && !tex && !pending) return;
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& s = vertices[i];
        const Vec2 p = toPixels(s.position);
        scratch_[i] = SDL_Vertex{{p.x, p.y}, toSdl(s.color), {s.uv.x, s.uv.y}};
    }
    // Over pixels that are kept, a batch of separate quads (particles) is recorded quad by quad,
    // so that a few moving particles mark a few small areas rather than the whole batch's.
    const size_t piece = redraw_ == Redraw::ChangedAreas && n % 6 == 0 ? 6 : n;
    for (size_t at = 0; at < n; at += piece) {
        record(texture, tex, scratch_.data() + at, int(piece), blend);
        // Particles change size every frame: a copy per size would be made and thrown away.
        if (!current_.commands.empty()) current_.commands.back().noCopy = true;
    }
}

// ---- clipping ----

SDL_Texture* SdlRenderer::acquireTarget() {
    SDL_Texture* t = nullptr;
    // Any pooled target fits, because beginFrame empties the pool when the output size changes.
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
    // A reused target still holds its last picture. It is cleared to alpha 0, so untouched pixels
    // count as uncovered in a mask and as empty in the content.
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return t;
}

// Keeps the target for the next group instead of destroying it. Null is accepted, since a group
// may end without a mask or content.
void SdlRenderer::releaseTarget(SDL_Texture* target) {
    if (target) freeTargets_.push_back(target);
}

void SdlRenderer::beginClipStencil(bool inverted, float /*alphaThreshold*/) {
    if (recording_) recordMarker(Command::Kind::ClipStencil, inverted);
}

void SdlRenderer::beginClipContent() {
    if (recording_) recordMarker(Command::Kind::ClipContent, false);
}

void SdlRenderer::endClip() {
    if (recording_) recordMarker(Command::Kind::ClipEnd, false);
}

void SdlRenderer::openClip(bool inverted) {
    // The stencil's own coverage (its alpha) is the mask: soft edges stay soft.
    ClipGroup g;
    g.inverted = inverted;
    g.previousTarget = SDL_GetRenderTarget(renderer_);
    g.mask = acquireTarget();
    clips_.push_back(g);
}

void SdlRenderer::openClipContent() {
    if (clips_.empty()) return;
    ClipGroup& g = clips_.back();
    if (g.content) return;
    g.content = acquireTarget();
}

void SdlRenderer::compositeMask(const ClipGroup& g) {
    // Cut the mask out of the content, then lay the content over what was below.
    SDL_SetRenderTarget(renderer_, g.content);
    // The mask's colour is multiplied by ZERO, so only its alpha matters: content alpha 200 under
    // mask alpha 51 becomes 40, or 160 when inverted.
    SDL_SetTextureBlendMode(g.mask, SDL_BlendMode(g.inverted ? maskBlendInverted_ : maskBlendNormal_));
    SDL_RenderCopy(renderer_, g.mask, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, g.previousTarget);
    SDL_SetTextureBlendMode(g.content, SDL_BlendMode(premultipliedBlend_));
    SDL_RenderCopy(renderer_, g.content, nullptr, nullptr);
    drawCalls_ += 2;
}

void SdlRenderer::compositeMaskOnCpu(const ClipGroup& g) {
    // Only the area being drawn again is read back and composed: the rest is clipped anyway.
    SDL_Rect r{0, 0, outW_, outH_};
    if (replayArea_ && !SDL_IntersectRect(replayArea_, &r, &r)) return;
    const int w = r.w, h = r.h;
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> mask(size_t(w) * h * 4), content(size_t(w) * h * 4);
    SDL_SetRenderTarget(renderer_, g.mask);
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, mask.data(), w * 4);
    SDL_SetRenderTarget(renderer_, g.content);
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, content.data(), w * 4);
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
    SDL_RenderCopy(renderer_, composed, nullptr, &r);
    SDL_DestroyTexture(composed);
    ++drawCalls_;
}

void SdlRenderer::closeClip() {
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
    if (!outputCurrent_ && !recording_) {
        replay(nullptr);
        outputCurrent_ = true;
    }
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
    // The surface borrows the bytes of rgba, which therefore has to outlive it.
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
