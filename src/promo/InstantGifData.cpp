// An animated GIF icon: a sprite that decodes its file once and shows the frame due each update.
#include "promo/InstantGifData.h"

#include "engine/base/Log.h"
#include "engine/resources/GifDecoder.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace {

// Checks the path, reads and decodes the file once, then plays it by uploading each new picture
// under one texture key. The playhead and the compositor are built in load from the same decoded
// image; after that, update asks the playhead which frame is due and calls show only when it
// differs from the current one. Both are empty until load succeeds, so update relies on a sprite
// that came from create.
constexpr const char* kLogTag = "gif";
constexpr const char* kExtension = ".gif";

unsigned nextSerial() {
    static unsigned counter = 0;
    return counter++;
}

bool endsWithGif(const std::string& path) {
    const std::string ext = kExtension;
    // The length is tested first because the unsigned subtraction would wrap for a shorter path.
    // The match is case-sensitive, so "a.GIF" is refused.
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace

InstantGifData* InstantGifData::create(const std::string& path) {
    auto* sprite = new InstantGifData();
    // Until autorelease is called the raw pointer is owned here, so a failed init or load has to
    // delete it.
    if (!sprite->init() || !sprite->load(path)) {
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

bool InstantGifData::load(const std::string& path) {
    if (!endsWithGif(path)) {
        zen::logWarn(kLogTag, "'" + path + "' is not a .gif file; no animated icon");
        return false;
    }
    zen::FileUtils* files = zen::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) return false;  // not downloaded (yet): the static icon shows alone
    bool tooBig = false;
    std::optional<std::vector<uint8_t>> bytes =
        files->getDataFromFileCapped(full, kMaxFileBytes, &tooBig);
    if (!bytes) {
        zen::logWarn(kLogTag, "'" + full + "' " +
                                  (tooBig ? "is too big for an animated icon" : "cannot be read"));
        return false;
    }
    std::string why;
    std::optional<zen::GifImage> decoded = zen::GifDecoder::decode(*bytes, &why);
    if (!decoded) {
        zen::logWarn(kLogTag, "'" + full + "' cannot be shown: " + why);
        return false;
    }
    fullPath_ = full;
    serial_ = nextSerial();
    // The serial keeps two sprites of the same file on separate keys, such as "..._instant_0" and
    // "..._instant_1", so destroying one does not remove the texture of the other.
    textureKey_ = fullPath_ + "_instant_" + std::to_string(serial_);
    image_ = std::make_shared<const zen::GifImage>(std::move(*decoded));
    playhead_.emplace(*image_);
    compositor_.emplace(image_);
    // Frame 0 is drawn now so the sprite has a picture before its first update; a single-frame
    // image never asks for updates at all.
    show(0);
    if (image_->frames.size() > 1) scheduleUpdate();
    return true;
}

void InstantGifData::update(float dt) {
    const size_t due = playhead_->advance(dt);
    if (due != currentFrame_) show(due);
}

void InstantGifData::show(size_t frame) {
    currentFrame_ = frame;
    // An unchanged canvas needs no new upload, but the frame index above has already moved on, so
    // update does not ask for the same frame again.
    if (!compositor_->drawFrame(frame)) return;
    zen::TexturePtr texture = zen::TextureCache::getInstance()->addRawImage(
        textureKey_, compositor_->width(), compositor_->height(), compositor_->canvas());
    if (texture) setTexture(texture);
}
