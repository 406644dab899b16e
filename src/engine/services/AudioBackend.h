// What a sound device must offer the audio facade: one music track and any number of effects.
#pragma once

#include <string>

namespace zen {

// Paths reaching a back-end are full paths of files that exist; the facade resolves them.
// Every call comes from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Replaces any music that is playing.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // Stopped music may keep its decoded data for a quick restart unless releaseData is set.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True from play until stop (or a non-looping track's end); paused music still counts, so a
    // screen that starts the music "when none is playing" does not restart it over a pause.
    virtual bool isMusicPlaying() const = 0;

    // Returns an effect id above 0, or 0 when nothing could be played. pitch scales the playback
    // rate (1 = as recorded, up to 2), pan runs from -1 (left) to 1 (right), gain from 0 to 1.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    // Unknown or finished ids are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;

    // Decodes ahead of the first play; unloading stops the effects playing that file.
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
};

}  // namespace zen
