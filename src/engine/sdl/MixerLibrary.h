// SDL_mixer, loaded when the sound device is first opened rather than with the program.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace zen {

// SDL_mixer brings its codecs and their libraries (FLAC, Opus, Vorbis, MOD, MIDI synthesis...).
// Linked in, the dynamic loader maps them all before the program's first line, which delays the
// window's first picture; the sound device opens off that path anyway. So the library is opened
// with the device, and its functions are called through this table.
class MixerLibrary {
public:
    // Null, with one log line for the run, when SDL_mixer cannot be loaded; the reason is in
    // loadError() then.
    static const MixerLibrary* get();
    static std::string loadError();

    int (*Init)(int flags) = nullptr;
    void (*Quit)() = nullptr;
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    int (*AllocateChannels)(int numchans) = nullptr;
    Mix_Chunk* (*LoadWAV)(const char* file) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* mem, Uint32 len) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    Mix_Music* (*LoadMUS)(const char* file) = nullptr;
    void (*FreeMusic)(Mix_Music* music) = nullptr;
    int (*PlayMusic)(Mix_Music* music, int loops) = nullptr;
    int (*HaltMusic)() = nullptr;
    void (*PauseMusic)() = nullptr;
    void (*ResumeMusic)() = nullptr;
    int (*PlayingMusic)() = nullptr;
    int (*PausedMusic)() = nullptr;
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*SetPanning)(int channel, Uint8 left, Uint8 right) = nullptr;
    int (*Playing)(int channel) = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
};

}  // namespace zen
