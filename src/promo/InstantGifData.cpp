// An animated GIF icon: a sprite that decodes its file once and shows the frame due each update.
#include "promo/InstantGifData.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "promo/GifLoader.h"

namespace {

// Plays a GIF as a sprite: both factories end in start(), which sets up the playhead that picks
// the due frame and the compositor that draws it, then shows frame 0. After that update() asks the
// playhead for the frame and show() uploads the canvas if the drawing changed. All frames of one
// sprite share one texture key, which the destructor removes from the cache.
constexpr const char* kLogTag = "gif";
constexpr const char* kExtension = ".gif";

unsigned nextSerial() {
    static unsigned counter = 0;
    return counter++;
}

bool endsWithGif(const std::string& path) {
    const std::string ext = kExtension;
    // The length test comes first because the subtraction would wrap round for a path shorter than
    // the extension. The match is case-sensitive: "a.GIF" is refused.
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace

InstantGifData* InstantGifData::create(const std::string& path) {
    auto* sprite = new InstantGifData();
    if (!sprite->init() || !sprite->load(path)) {
        // The sprite is not autoreleased yet, so a failed one is deleted by hand.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

InstantGifData::~InstantGifData() {
    // The texture belongs to this sprite alone; keeping it would let the cache grow by one
    // picture for every icon ever shown.
    if (!textureKey_.empty()) zen::TextureCache::getInstance()->removeTextureForKey(textureKey_);
}

InstantGifData* InstantGifData::createWithImage(const std::string& fullPath,
                                                std::shared_ptr<const zen::GifImage> image) {
    if (!image || image->frames.empty()) return nullptr;
    auto* sprite = new InstantGifData();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->start(fullPath, std::move(image));
    sprite->autorelease();
    return sprite;
}

bool InstantGifData::load(const std::string& path) {
    if (!endsWithGif(path)) {
        zen::logWarn(kLogTag, "'" + path + "' is not a .gif file; no animated icon");
        return false;
    }
    zen::FileUtils* files = zen::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) return false;  // not downloaded (yet): the static icon shows alone
    std::shared_ptr<const zen::GifImage> image = GifLoader::shared().load(full);
    if (!image) return false;
    start(full, std::move(image));
    return true;
}

void InstantGifData::start(const std::string& fullPath, std::shared_ptr<const zen::GifImage> image) {
    fullPath_ = fullPath;
    serial_ = nextSerial();
    // The serial keeps two sprites of one file apart: "a.gif_instant_0" and "a.gif_instant_1" are
    // separate textures, so neither overwrites the other's frame.
    textureKey_ = fullPath_ + "_instant_" + std::to_string(serial_);
    image_ = std::move(image);
    playhead_.emplace(*image_);
    compositor_.emplace(image_);
    // Called directly because currentFrame_ is already 0, so update() would see no change and draw
    // nothing. The key, playhead and compositor must be in place by now.
    show(0);
    if (image_->frames.size() > 1) scheduleUpdate();
}

void InstantGifData::update(float dt) {
    const size_t due = playhead_->advance(dt);
    if (due != currentFrame_) show(due);
}

void InstantGifData::show(size_t frame) {
    currentFrame_ = frame;
    if (!compositor_->drawFrame(frame)) return;
    zen::TexturePtr texture = zen::TextureCache::getInstance()->addRawImage(
        textureKey_, compositor_->width(), compositor_->height(), compositor_->canvas());
    if (texture) setTexture(texture);
}
