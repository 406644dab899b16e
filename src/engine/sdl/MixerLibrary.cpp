// SDL_mixer, loaded when the sound device is first opened rather than with the program.
#include "engine/sdl/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/base/Log.h"

namespace zen {
namespace {

// The name SDL_mixer 2's packages ship (Debian's libsdl2-mixer-2.0-0).
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary table;
    bool ok = false;
    std::string error;
};

template <class F>
bool resolve(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && error.empty()) error = std::string("SDL_mixer has no ") + name;
    return slot != nullptr;
}

Loaded& loaded() {
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept for the life of the process: its audio thread may outlive any one device.
        void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            state.error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown");
            logError("audio", state.error);
            return;
        }
        MixerLibrary& t = state.table;
        std::string& e = state.error;
        bool all = true;
        all &= resolve(handle, "Mix_Init", t.Init, e);
        all &= resolve(handle, "Mix_Quit", t.Quit, e);
        all &= resolve(handle, "Mix_OpenAudio", t.OpenAudio, e);
        all &= resolve(handle, "Mix_CloseAudio", t.CloseAudio, e);
        all &= resolve(handle, "Mix_QuerySpec", t.QuerySpec, e);
        all &= resolve(handle, "Mix_AllocateChannels", t.AllocateChannels, e);
        all &= resolve(handle, "Mix_LoadWAV", t.LoadWAV, e);
        all &= resolve(handle, "Mix_QuickLoad_RAW", t.QuickLoad_RAW, e);
        all &= resolve(handle, "Mix_FreeChunk", t.FreeChunk, e);
        all &= resolve(handle, "Mix_LoadMUS", t.LoadMUS, e);
        all &= resolve(handle, "Mix_FreeMusic", t.FreeMusic, e);
        all &= resolve(handle, "Mix_PlayMusic", t.PlayMusic, e);
        all &= resolve(handle, "Mix_HaltMusic", t.HaltMusic, e);
        all &= resolve(handle, "Mix_PauseMusic", t.PauseMusic, e);
        all &= resolve(handle, "Mix_ResumeMusic", t.ResumeMusic, e);
        all &= resolve(handle, "Mix_PlayingMusic", t.PlayingMusic, e);
        all &= resolve(handle, "Mix_PausedMusic", t.PausedMusic, e);
        all &= resolve(handle, "Mix_PlayChannel", t.PlayChannel, e);
        all &= resolve(handle, "Mix_HaltChannel", t.HaltChannel, e);
        all &= resolve(handle, "Mix_Volume", t.Volume, e);
        all &= resolve(handle, "Mix_SetPanning", t.SetPanning, e);
        all &= resolve(handle, "Mix_Playing", t.Playing, e);
        all &= resolve(handle, "Mix_Pause", t.Pause, e);
        all &= resolve(handle, "Mix_Resume", t.Resume, e);
        if (!all) {
            logError("audio", e);
            return;
        }
        state.ok = true;
    });
    return state;
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    Loaded& state = loaded();
    return state.ok ? &state.table : nullptr;
}

std::string MixerLibrary::loadError() { return loaded().error; }

}  // namespace zen
