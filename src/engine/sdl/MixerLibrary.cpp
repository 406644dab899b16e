// SDL_mixer, loaded when the sound device is first opened rather than with the program.
#include "engine/sdl/MixerLibrary.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace zen {
namespace {

// The name SDL_mixer 2's packages ship (Debian's libsdl2-mixer-2.0-0).
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

// Outcome of the one load attempt, kept for the rest of the run. The table is handed out only when
// ok is set, so a partly filled one never reaches a caller.
struct Loaded {
    MixerLibrary table;
    bool ok = false;
    std::string error;
};

Loaded& loaded() {
    static Loaded state;
    static std::once_flag once;
    // Threads arriving together wait here until the first has finished. A failed load also returns
    // normally, which uses up the flag, so it is neither retried nor logged again.
    std::call_once(once, [] {
        // Static so that the library object outlives this lambda: the table's pointers lead into
        // its code.
        static SharedLibrary library(kSoname);
        MixerLibrary& t = state.table;
        bool all = true;
        // The &= does not short-circuit, so every name is looked up even after a miss. A single
        // missing function makes the whole load fail.
        all &= library.resolve("Mix_Init", t.Init);
        all &= library.resolve("Mix_Quit", t.Quit);
        all &= library.resolve("Mix_OpenAudio", t.OpenAudio);
        all &= library.resolve("Mix_CloseAudio", t.CloseAudio);
        all &= library.resolve("Mix_QuerySpec", t.QuerySpec);
        all &= library.resolve("Mix_AllocateChannels", t.AllocateChannels);
        all &= library.resolve("Mix_LoadWAV", t.LoadWAV);
        all &= library.resolve("Mix_QuickLoad_RAW", t.QuickLoad_RAW);
        all &= library.resolve("Mix_FreeChunk", t.FreeChunk);
        all &= library.resolve("Mix_LoadMUS", t.LoadMUS);
        all &= library.resolve("Mix_FreeMusic", t.FreeMusic);
        all &= library.resolve("Mix_PlayMusic", t.PlayMusic);
        all &= library.resolve("Mix_HaltMusic", t.HaltMusic);
        all &= library.resolve("Mix_PauseMusic", t.PauseMusic);
        all &= library.resolve("Mix_ResumeMusic", t.ResumeMusic);
        all &= library.resolve("Mix_PlayingMusic", t.PlayingMusic);
        all &= library.resolve("Mix_PausedMusic", t.PausedMusic);
        all &= library.resolve("Mix_PlayChannel", t.PlayChannel);
        all &= library.resolve("Mix_HaltChannel", t.HaltChannel);
        all &= library.resolve("Mix_Volume", t.Volume);
        all &= library.resolve("Mix_SetPanning", t.SetPanning);
        all &= library.resolve("Mix_Playing", t.Playing);
        all &= library.resolve("Mix_Pause", t.Pause);
        all &= library.resolve("Mix_Resume", t.Resume);
        if (!all) {
            state.error = library.error();
            logError("audio", state.error);
            return;
        }
        state.ok = true;
    });
    return state;
}

}  // namespace

// The first call does the loading; later ones return the same pointer, which refers to static
// storage and is not the caller's to free.
const MixerLibrary* MixerLibrary::get() {
    Loaded& state = loaded();
    return state.ok ? &state.table : nullptr;
}

// Triggers the load itself if nothing has yet; empty after a successful one.
std::string MixerLibrary::loadError() { return loaded().error; }

}  // namespace zen
