// Draws the scene graph with SDL_Renderer: textured quads and triangles through SDL_RenderGeometry,
// clipping groups through off-screen targets; on SDL's software renderer triangles go through
// TriangleSplitter first. A frame is recorded, compared with the one before, and only then drawn:
// a still frame costs no drawing, and over an output that keeps its pixels only the parts that
// changed are drawn again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawContext.h"
#include "engine/sdl/PicturePrefetch.h"
#include "engine/sdl/TurnedQuadFiller.h"

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

namespace zen {

class SdlRenderer : public DrawContext {
public:
    // How much of a frame is drawn again.
    enum class Redraw {
        // All of it, every frame (an output that may not keep its pixels: a host's buffer).
        Always,
        // All of it when anything changed, nothing otherwise (a window whose back buffer is lost
        // at each present, e.g. GL: the screen keeps showing the last frame).
        WhenChanged,
        // Only the areas that changed (an output that keeps its pixels: SDL's software renderer
        // over a window or a surface of ours).
        ChangedAreas,
    };

    // Does not own the SDL renderer; textures it made are freed with it.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // visibleSize (design units) is mapped onto the whole output, y pointing up.
    void beginFrame(const Size& visibleSize) override;
    void endFrame() override;
    bool frameChanged() const override { return changed_; }

    void setRedraw(Redraw redraw);
    Redraw redraw() const { return redraw_; }
    // The next frame is drawn whole (the output lost its pixels: a resize, a new surface).
    void invalidate() { previous_.clear(); previousValid_ = false; }
    // Output pixels drawn in the last frame (empty when nothing changed; one rectangle covering
    // the output when it was drawn whole).
    const std::vector<SDL_Rect>& changedAreas() const { return areas_; }

    void drawQuad(const QuadDraw& quad) override;
    void fillRect(const AffineTransform& world, const Size& size, const Color4B& color) override;
    void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                       BlendMode blend) override;

    void beginClipStencil(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;

    // Pictures a frame shows that are not decoded yet are taken from `prefetch` when it was
    // asked for them (the first screen's, decoded while it was built); null stops that. The
    // prefetch outlives its use here.
    void takeDecodesFrom(PicturePrefetch* prefetch) { prefetch_ = prefetch; }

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
    // Geometry calls issued in the last frame (0 when nothing changed); textures held (a copy lasts while its picture
    // lives and has been drawn in the last 600 frames).
    int drawCalls() const { return lastDrawCalls_; }
    // Of those, turned pictures filled straight into the window's pixels.
    int directFills() const { return lastDirectFills_; }
    // Pictures whose texels are kept for filling them turned.
    size_t texelCopies() const { return texels_.size(); }
    size_t cachedTextures() const { return textures_.size(); }
    // Pictures held scaled to the size they are shown at (software renderer).
    size_t scaledCopies() const {
        size_t n = 0;
        for (const auto& entry : scaled_) n += entry.second.size();
        return n;
    }
    // Pictures sent to the GPU so far (loads and refreshes), to show what a frame costs.
    uint64_t textureUploads() const { return uploads_; }

private:
    struct CachedTexture {
        SDL_Texture* sdl = nullptr;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
        bool failed = false;
        bool opaque = false;  // no pixel lets anything below show through
        // The picture this copies, when it is shared (a label's, a sprite's): once it is gone
        // the copy can never be drawn again.
        std::weak_ptr<const Texture> picture;
        bool shared = false;
        // A picture file drawn only through scaled copies lets its full-size copy go; it is
        // decoded again from the file if it is ever wanted another way.
        std::string path;
        bool released = false;
        uint64_t lastDirect = 0, lastNewCopy = 0;
        // The decoded picture of one first drawn through copies made beside its decoding, kept
        // a while for a size the first frames did not ask for (a pop-in's next step).
        SDL_Surface* kept = nullptr;
        // Frees the texture and the kept picture.
        void letGo();
    };
    struct ClipGroup {
        bool inverted = false;
        SDL_Texture* previousTarget = nullptr;
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
    };

    // One recorded drawing step. Two steps that compare equal put the same pixels in the same
    // places, given the same steps before them.
    struct Command {
        enum class Kind : uint8_t { Geometry, ClipStencil, ClipContent, ClipEnd };
        Kind kind = Kind::Geometry;
        BlendMode blend = BlendMode::Normal;
        bool inverted = false;
        SDL_Texture* sdl = nullptr;  // only valid in the frame it was recorded in
        uint64_t textureId = 0, textureVersion = 0;
        uint32_t first = 0, count = 0;  // vertices
        int texW = 0, texH = 0;         // the picture's size in texels
        bool noCopy = false;            // drawn scaled on the spot, never from a scaled copy
        uint64_t hash = 0;
        // Output pixels it may touch; a clipping group's start covers all of the group's steps.
        SDL_Rect bounds{0, 0, 0, 0};
        uint32_t end = 0;  // a clipping group's start: index of its end
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        void clear() { commands.clear(); vertices.clear(); }
    };

    Vec2 toPixels(const Vec2& world) const;
    SDL_Texture* textureForFrame(const Texture& texture, bool& pending);
    void decodePending();
    void record(const Texture* texture, SDL_Texture* sdl, const SDL_Vertex* vertices, int count,
                BlendMode blend);
    void recordMarker(Command::Kind kind, bool inverted);
    void finishRecording();
    bool sameCommand(const Frame& a, size_t i, const Frame& b, size_t j) const;
    void findChangedAreas();
    void replay(const SDL_Rect* area);
    void submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count, BlendMode blend);
    bool submitRectangle(const Command& c);
    // An upright, unmirrored step of one colour, as most are: the output pixels it covers and
    // the part of its picture it shows (none for a plain fill).
    struct Rectangle {
        SDL_Rect src{0, 0, 0, 0}, dst{0, 0, 0, 0};
        SDL_Color color{255, 255, 255, 255};
    };
    // False for any other step (turned, mirrored, shaded); a rectangle may have no area.
    bool rectangleOf(const Command& c, Rectangle& r) const;
    // Whether a rectangle is drawn from a copy of its picture scaled to its size.
    static bool drawnFromCopy(const Command& c, const Rectangle& r);
    // Lists what the frame asks of each pending picture, for copies made as it decodes.
    void planCopies();
    bool submitTurned(const Command& c);
    const TurnedQuadFiller::Texels* texelsOf(const Command& c);
    SDL_Texture* scaledCopy(const Command& c, const SDL_Rect& src, int w, int h);
    void dropScaledCopies(bool all);
    SDL_Texture* original(const Command& c);
    void releaseOriginals();
    void openClip(bool inverted);
    void openClipContent();
    void closeClip();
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
    int directFills_ = 0, lastDirectFills_ = 0;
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
    // The window's own pixels, which SDL's software renderer draws into: turned pictures are
    // filled there directly (null when the output is not a window of SDL's software renderer).
    SDL_Surface* direct_ = nullptr;
    // The pictures drawn turned, as texels one can read (SDL keeps its own copy out of reach).
    struct TexelCopy {
        uint64_t version = 0;
        bool failed = false;
        uint64_t lastUsed = 0;  // the frame it was last filled from
        TurnedQuadFiller::Texels texels;
    };
    std::unordered_map<uint64_t, TexelCopy> texels_;

    // A picture's region scaled to the size it is shown at (software renderer).
    struct ScaledKey {
        uint64_t textureId, textureVersion;
        int sx, sy, sw, sh;
        bool operator==(const ScaledKey& o) const {
            return textureId == o.textureId && textureVersion == o.textureVersion && sx == o.sx &&
                   sy == o.sy && sw == o.sw && sh == o.sh;
        }
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const {
            size_t h = std::hash<uint64_t>()(k.textureId * 31 + k.textureVersion);
            for (int v : {k.sx, k.sy, k.sw, k.sh}) h = h * 1000003u ^ size_t(v);
            return h;
        }
    };
    struct ScaledCopy {
        SDL_Texture* sdl = nullptr;
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<ScaledKey, std::vector<ScaledCopy>, ScaledKeyHash> scaled_;
    uint32_t scaledFormat_ = SDL_PIXELFORMAT_RGBA32;
    bool opaqueCopies_ = false;  // opaque pictures copied without blending

    // Picture files this frame shows that are not decoded yet.
    struct PendingPicture {
        uint64_t id = 0, version = 0;
        std::string path;
        SDL_Surface* surface = nullptr;
        bool decoded = false;
        bool opaque = false;
        // The sizes this frame shows it at as upright rectangles, made on the decoding threads
        // too; a picture shown only so needs no texture of its own.
        struct Copy {
            SDL_Rect src;
            int w, h;
            SDL_Surface* surface;
        };
        std::vector<Copy> copies;
        bool onlyCopies = false;
    };
    std::vector<PendingPicture> toDecode_;
    PicturePrefetch* prefetch_ = nullptr;

    Redraw redraw_ = Redraw::Always;
    Frame current_, previous_;
    bool previousValid_ = false;
    bool recording_ = false;
    std::vector<uint32_t> openGroups_;  // starts of the clipping groups being recorded
    bool changed_ = true;
    // The output holds the last recorded frame (false after a still frame under WhenChanged,
    // whose back buffer is undefined).
    bool outputCurrent_ = false;
    std::vector<SDL_Rect> areas_;
    const SDL_Rect* replayArea_ = nullptr;  // the area being drawn again, null for all
};

}  // namespace zen
