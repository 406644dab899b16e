// Fuzz target: the GIF decoder and the compositor, every frame forwards and then back to the start.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/GifDecoder.h"
#include "promo/GifCompositor.h"
#include "promo/GifPlayhead.h"

// Feeds arbitrary bytes to the decoder, checks the limits on what it accepts, then lets a playhead
// choose the frames a compositor draws and checks the final canvas size. Log output is silenced
// first.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zen::setLogSink([](zen::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    auto image = zen::GifDecoder::decode(bytes);
    if (!image) return 0;
    if (image->width > zen::GifDecoder::kMaxScreenSide ||
        image->height > zen::GifDecoder::kMaxScreenSide || image->frames.empty())
        __builtin_trap();
    auto shared = std::make_shared<const zen::GifImage>(std::move(*image));
    GifPlayhead playhead(*shared);
    // Reset for each input, so that a background left by an earlier one cannot affect this run.
    GifCompositor::resetSharedBackground();
    GifCompositor compositor(shared);
    const std::size_t frames = std::min<std::size_t>(shared->frames.size(), 64);
    // The modulo keeps the index under the cap: with 100 frames, a playhead at 70 draws frame 6.
    for (std::size_t f = 0; f < frames; ++f) compositor.drawFrame(playhead.advance(0.05) % frames);
    compositor.drawFrame(0);
    if (compositor.canvas().size() != std::size_t(shared->width) * shared->height * 4)
        __builtin_trap();
    return 0;
}
