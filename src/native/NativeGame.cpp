// The library's life cycle: the host's folders, the surface runner around the game's delegate,
// the engine's thread, and a shut-down that leaves nothing behind.
#include "native/NativeGame.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/core/Director.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SurfaceRunner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ProfileLock.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/TextInput.h"
#include "game/ZintraApp.h"
#include "platform/HostBridge.h"
#include "platform/jni/HostActivity.h"
#include "platform/jni/JniHostBridge.h"
#include "platform/jni/JniManager.h"
#include "ui/PopViewManage.h"

namespace {

constexpr const char* kTag = "native";
// Every build of the assets has the text table at its top; without it the host gave the wrong
// folder, and the game would show text keys on black.
constexpr const char* kAssetMarker = "globalString-table.csv";
// The host method that hears whether an edit box wants the keyboard.
constexpr const char* kKeyboardMethod = "setKeyboardVisible";

}  // namespace

NativeGame& NativeGame::shared() {
    // Never destroyed: a host may exit with the game still running, and tearing it down from a
    // static destructor on whatever thread ends the process would be worse than leaving it.
    static NativeGame* const game = new NativeGame();
    return *game;
}

namespace {

// The host's life-cycle entries reach the game through the bridge from the moment the library
// is loaded.
[[maybe_unused]] const bool kInstalled =
    (Orvane::GameLifecycle::install(&NativeGame::shared()), true);

}  // namespace

void NativeGame::setOptions(Options options) { options_ = std::move(options); }

bool NativeGame::start(const std::string& writableFolder, const std::string& assetFolder,
                       int width, int height) {
    bool expected = false;
    if (!running_.compare_exchange_strong(expected, true)) {
        zen::logWarn(kTag, "the game runs already in this process; a second start is refused");
        return false;
    }
    // A launch cut short (a folder refused, the memory gone) leaves nothing half started behind:
    // a later start must find the game as if this one had never been tried.
    try {
        if (launch(writableFolder, assetFolder, width, height)) return true;
    } catch (...) {
        abandonLaunch();
        throw;
    }
    abandonLaunch();
    return false;
}

bool NativeGame::launch(const std::string& writableFolder, const std::string& assetFolder,
                        int width, int height) {
    // The host's render thread is the engine's from here on; the Director and every service
    // check that they stay on it.
    zen::mainThread::adopt();
    engineThread_.store(std::this_thread::get_id());
    reportedWrongThread_.store(false);
    reportedBuffer_ = nullptr;
    if (!takeFolders(writableFolder, assetFolder)) return false;
    // Boards, chests and spins differ from run to run, as on the desktop without --seed.
    const uint32_t seed = zen::Random::seedFromSystem();
    zen::logInfo(kTag, "random seed " + std::to_string(seed));

    zen::SurfaceRunner::Options runnerOptions;
    runnerOptions.clock = options_.clock;
    runnerOptions.sound = options_.sound;
    runner_ = std::make_unique<zen::SurfaceRunner>(std::move(runnerOptions));
    app_ = std::make_unique<ZintraApp>(ZintraApp::SceneFactory{}, [] {
        Orvane::HostBridge::install(std::make_shared<Orvane::JniHostBridge>());
    });
    zen::TextInput::shared().setActivationHandler([](bool wanted) {
        Orvane::JniManager::callFuncWithFlag(Orvane::kHostActivityClass, kKeyboardMethod, wanted);
    });
    if (!runner_->start(*app_, width, height)) return false;
    width_ = width;
    height_ = height;
    zen::logInfo(kTag, "started on a surface of " + std::to_string(width) + "x" +
                           std::to_string(height) + " pixels");
    return true;
}

void NativeGame::abandonLaunch() {
    // Whatever the launch built before it stopped: a scene, schedules, services' state.
    if (runner_) {
        runner_->shutdown();
        zen::Director::getInstance()->reset();
    }
    release();
}

bool NativeGame::takeFolders(const std::string& writableFolder, const std::string& assetFolder) {
    namespace fs = std::filesystem;
    if (writableFolder.empty() || assetFolder.empty()) {
        zen::logError(kTag, std::string("cannot start: the host gave no ") +
                                (writableFolder.empty() ? "writable" : "asset") + " folder");
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(assetFolder) / kAssetMarker, ec)) {
        zen::logError(kTag, "cannot start: " + assetFolder + " holds no game assets (no " +
                                kAssetMarker + ")");
        return false;
    }
    zen::FileUtils* files = zen::FileUtils::getInstance();
    files->setAssetRoot(fs::absolute(assetFolder, ec).lexically_normal().string());
    files->setSearchPaths({""});

    // As the desktop program does: the folder made absolute and created, then locked before
    // anything in it is opened, since a second game on it would lose the first one's writes.
    std::string error;
    if (!zen::DesktopApp::useDataDir(writableFolder, error)) {
        zen::logError(kTag, "cannot start: " + error);
        return false;
    }
    const std::string folder = files->getWritablePath();
    zen::ProfileLock::Outcome outcome = zen::ProfileLock::Outcome::Unlocked;
    lock_ = zen::ProfileLock::acquire(folder, outcome, error);
    if (outcome == zen::ProfileLock::Outcome::Taken) {
        zen::logError(kTag, "cannot start: the data folder " + folder + " is in use (" + error +
                                "); nothing in it was touched");
        return false;
    }
    if (outcome == zen::ProfileLock::Outcome::Unlocked) {
        zen::logWarn(kTag, "running without the data folder's lock (" + error +
                               "); a second game on it would not be stopped");
    }
    // A store left open by an earlier run in this process belongs to that run's folder.
    zen::UserDefault::destroyInstance();
    return true;
}

bool NativeGame::onEngineThread(const char* entry) const {
    if (!running_.load() || !runner_) return false;
    if (std::this_thread::get_id() == engineThread_.load()) return true;
    if (!reportedWrongThread_.exchange(true)) {
        zen::logError(kTag, std::string(entry) +
                                " came from another thread than the one that started the game; "
                                "ignored (the host must make every life-cycle call on one thread)");
    }
    return false;
}

void NativeGame::surfaceChanged(int width, int height) {
    if (!onEngineThread("gameSurfaceChanged")) return;
    if (width < 1 || height < 1 || width > zen::HostSurface::kMaxSide ||
        height > zen::HostSurface::kMaxSide) {
        zen::logWarn(kTag, "surface size " + std::to_string(width) + "x" + std::to_string(height) +
                               " ignored");
        return;
    }
    width_ = width;
    height_ = height;
    runner_->resize(width, height);
}

bool NativeGame::frame(void* pixels, int64_t capacityBytes) {
    if (!onEngineThread("gameFrame")) return false;
    if (runner_->isPaused()) return false;
    const int64_t needed = int64_t(width_) * int64_t(height_) * 4;
    const char* trouble = !pixels ? "is not a direct buffer"
                          : capacityBytes < needed ? "is smaller than the surface"
                                                   : nullptr;
    if (trouble) {
        if (trouble != reportedBuffer_) {
            zen::logError(kTag, std::string("frame not drawn: the host's buffer ") + trouble +
                                    " (" + std::to_string(capacityBytes) + " bytes for " +
                                    std::to_string(width_) + "x" + std::to_string(height_) +
                                    " pixels, " + std::to_string(needed) + " needed)");
        }
        reportedBuffer_ = trouble;
        return false;
    }
    reportedBuffer_ = nullptr;
    return runner_->frame({pixels, width_, height_, width_ * 4});
}

void NativeGame::touchBegan(int pointerId, float x, float y) {
    if (onEngineThread("gameTouchBegan")) runner_->touchBegan(pointerId, x, y);
}

void NativeGame::touchMoved(int pointerId, float x, float y) {
    if (onEngineThread("gameTouchMoved")) runner_->touchMoved(pointerId, x, y);
}

void NativeGame::touchEnded(int pointerId, float x, float y) {
    if (onEngineThread("gameTouchEnded")) runner_->touchEnded(pointerId, x, y);
}

void NativeGame::touchCancelled(int pointerId, float x, float y) {
    if (onEngineThread("gameTouchCancelled")) runner_->touchCancelled(pointerId, x, y);
}

void NativeGame::backKey() {
    if (onEngineThread("gameBackKey")) runner_->backKey();
}

void NativeGame::textInput(const std::string& utf8) {
    if (onEngineThread("gameTextInput") && !runner_->isPaused())
        zen::TextInput::shared().insertText(utf8);
}

void NativeGame::textDelete() {
    if (onEngineThread("gameTextDelete") && !runner_->isPaused())
        zen::TextInput::shared().backspace();
}

void NativeGame::textDone() {
    if (onEngineThread("gameTextDone") && !runner_->isPaused())
        zen::TextInput::shared().pressReturn();
}

std::optional<NativeGame::ChargeWord> NativeGame::chargeExchange(const std::string& productId) {
    if (!onEngineThread("gameChargeExchange")) return std::nullopt;
    if (!MYGAMESAPCE::isProfileReadable()) {
        zen::logWarn(kTag, "the settings cannot be read; " + productId +
                               " stays uncharged until a later start");
        return std::nullopt;
    }
    switch (MYGAMESAPCE::chargeExchange(productId)) {
        case MYGAMESAPCE::ExchangeCharge::Charged:
            zen::logWarn(kTag, "recorded request for " + productId +
                                   " was never charged; its price is taken now");
            // The screen on show has the balance from before.
            zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
                PopViewManage::kEventUpdateGems);
            return ChargeWord::Taken;
        case MYGAMESAPCE::ExchangeCharge::AlreadyPending:
            return ChargeWord::TakenBefore;
        case MYGAMESAPCE::ExchangeCharge::Refused:
            zen::logWarn(kTag, "recorded request for " + productId +
                                   " was never charged and cannot be now; refused");
            return ChargeWord::Refused;
    }
    return std::nullopt;
}

void NativeGame::pause() {
    if (onEngineThread("gamePause")) runner_->pause();
}

void NativeGame::resume() {
    if (onEngineThread("gameResume")) runner_->resume();
}

void NativeGame::shutdown() {
    if (!onEngineThread("gameShutdown")) return;
    runner_->shutdown();
    // The scene, its schedules and every service's state go now, while this is still the
    // engine's thread, so nothing of this run reaches the next one.
    zen::Director::getInstance()->reset();
    zen::logInfo(kTag, "shut down");
    release();
}

void NativeGame::release() {
    // What the game keeps of the profile it ran on outside the settings store: the next start
    // may be on another folder, and the SDK answers that run afresh.
    MYGAMESAPCE::THEME_UNLOCK.clear();
    MYGAMESAPCE::gModel = 0;
    MYGAMESAPCE::setIsTurnPP(false);
    zen::TextInput::shared().attach(nullptr);
    zen::TextInput::shared().setActivationHandler({});
    runner_.reset();
    app_.reset();
    zen::UserDefault::destroyInstance();
    lock_.reset();
    width_ = 0;
    height_ = 0;
    engineThread_.store(std::thread::id{});
    running_.store(false);
}
