// An animated GIF icon: a sprite that decodes its file once and shows the frame due each update.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/resources/GifImage.h"
#include "promo/GifCompositor.h"
#include "promo/GifPlayhead.h"

class InstantGifData : public zen::Sprite {
public:
    // Animated icons are downloaded; a bigger file is not one.
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;

    // Null, with one log line, when the path does not end in ".gif", the file is missing or too
    // big, or it holds no decodable frame.
    static InstantGifData* create(const std::string& path);
    // A sprite over a picture decoded already (GifLoader), for the file at fullPath.
    static InstantGifData* createWithImage(const std::string& fullPath,
                                           std::shared_ptr<const zen::GifImage> image);
    ~InstantGifData() override;

    void update(float dt) override;

    const std::string& getFullPath() const { return fullPath_; }
    // The one texture key this sprite uploads every frame under.
    const std::string& getTextureKey() const { return textureKey_; }
    size_t getCurrentFrame() const { return currentFrame_; }
    double getCurrentTimeMs() const { return playhead_ ? playhead_->timeMs() : 0.0; }
    const zen::GifImage& getImage() const { return *image_; }
    unsigned getSerial() const { return serial_; }

    InstantGifData() = default;

private:
    bool load(const std::string& path);
    void start(const std::string& fullPath, std::shared_ptr<const zen::GifImage> image);
    void show(size_t frame);

    std::string fullPath_;
    std::string textureKey_;
    std::shared_ptr<const zen::GifImage> image_;
    std::optional<GifPlayhead> playhead_;
    std::optional<GifCompositor> compositor_;
    size_t currentFrame_ = 0;
    unsigned serial_ = 0;
};
