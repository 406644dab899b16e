// The program's command line: the desktop options plus --open, and the run they ask for.
#include "app/ZintraMain.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "app/AlreadyRunningApp.h"
#include "app/DesktopGame.h"
#include "app/OpenViewScene.h"
#include "app/PlayScriptCommands.h"
#include "cashout/CashoutViews.h"
#include "dialogs/DialogViews.h"
#include "data/LanguageOption.h"
#include "engine/base/Log.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/DesktopOptions.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ProfileLock.h"
#include "home/HomeViews.h"
#include "rewards/RewardViews.h"
#include "platform/HostBridge.h"
#include "platform/desktop/DesktopHostOptions.h"
#include "play/PlayViews.h"
#include "profile/ProfileViews.h"
#include "promo/PromoServerOption.h"
#include "promo/PromoViews.h"
#include "ui/ViewCatalog.h"

namespace {

// Turns the command line into one run of the game and an exit code. The option modules take their
// flags in turn, and the desktop parser gets what they leave. Help, version and the view list are
// answered before assets or the data folder are touched. Then the assets are found, the data
// folder is chosen and locked, and the game runs while this function's frame keeps the catalogue
// and the lock alive.
constexpr const char* kProgram = "zintra";
constexpr const char* kOpenFlag = "--open";

// The separator goes in front of a name once `out` has text, so there is none at either end: A and
// B give "A, B", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A second game on a data folder: one line on stderr and nothing else when headless, a window
// with the same words otherwise; either way nothing in the folder is touched.
int runAlreadyRunning(zen::DesktopOptions options, const std::string& holder, std::ostream& err) {
    err << kProgram << ": already running with the data folder " << options.dataDir << " ("
        << holder << "); this one stops and touches nothing\n";
    if (options.headless) return ZintraMain::kAlreadyRunning;
    AlreadyRunningApp app;
    // The options are moved only here, after dataDir and headless have been read.
    zen::DesktopApp desktop(std::move(options));
    // The window's own result is dropped, so both ways out report the same exit code.
    desktop.run(app);
    return ZintraMain::kAlreadyRunning;
}

}  // namespace

// run fills the catalogue before it checks --open, so a module not called here has its views
// missing from the list and refused by name.
void ZintraMain::registerViews(ViewCatalog& catalog) {
    registerDialogViews(catalog);
    registerRewardViews(catalog);
    registerHomeViews(catalog);
    registerPlayViews(catalog);
    registerCashoutViews(catalog);
    registerProfileViews(catalog);
    registerPromoViews(catalog);
}

bool ZintraMain::takeOpenOption(std::vector<std::string>& args, std::optional<std::string>& view,
                                std::string& error) {
    // Cleared first, so a value left from an earlier call is not mistaken for a first --open.
    view.reset();
    for (size_t i = 0; i < args.size();) {
        if (args[i] != kOpenFlag) {
            ++i;
            continue;
        }
        if (view) {
            error = "--open given twice";
            return false;
        }
        // The length test must come first, as the others read the next argument. A following flag
        // counts as a missing name, so "--open --headless" is an error and does not look for a
        // view of that name.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
            error = "--open needs a view name (--open list names them)";
            return false;
        }
        view = args[i + 1];
        // After the erase, the next argument sits at the same index, so i is not advanced. From
        // "--open SignLayer --after 2" this leaves "--after 2" with i still at 0.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return true;
}

int ZintraMain::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    const std::string& version) {
    // The simulated host's flags first; what is left is the program's own.
    Orvane::DesktopHostArgs host = Orvane::DesktopHostOptions::parse(arguments);
    if (!host.options) {
        err << kProgram << ": " << host.error << "\n";
        return 2;
    }
    std::vector<std::string> args = std::move(host.rest);
    std::optional<std::string> viewName;
    std::string error;
    zen::DesktopOptions options;
    // The chain stops at the first failure, so `error` holds that one message. DesktopOptions
    // comes last because the others must have taken their flags by then.
    if (!takeOpenOption(args, viewName, error) || !PromoServerOption::take(args, error) ||
        !LanguageOption::take(args, error) || !zen::DesktopOptions::parse(args, options, error)) {
        err << kProgram << ": " << error << "\n";
        return 2;
    }
    if (options.showHelp) {
        out << zen::DesktopOptions::usage(kProgram)
            << "  --open VIEW           start with that view (its class name) on the screen;\n"
               "                        --open list names them\n"
            << PlayScriptCommands::usage() << PromoServerOption::usage() << LanguageOption::usage()
            << Orvane::DesktopHostOptions::usage()
            << "one game per data folder: a second one on it says so and exits with status "
            << kAlreadyRunning << "\n";
        return 0;
    }
    if (options.showVersion) {
        out << kProgram << " " << version << "\n";
        return 0;
    }

    // Declared ahead of firstScene and the app, since the scene factory keeps a reference to it.
    ViewCatalog catalog;
    registerViews(catalog);
    // An unset viewName never equals the word, so a plain start goes past this test.
    if (viewName == kListViews) {
        for (const std::string& name : catalog.names()) out << name << "\n";
        return 0;
    }
    // Checked before any window or data folder is opened, so a mistyped name ends with status 2 at
    // once.
    if (viewName && !catalog.contains(*viewName)) {
        err << kProgram << ": no view named \"" << *viewName
            << "\"; known views: " << joined(catalog.names()) << "\n";
        return 2;
    }

    // Installed or in the build tree, the program finds its pictures and texts from any folder.
    std::string assetError;
    if (!zen::FileUtils::getInstance()->useProgramAssets(assetError)) {
        zen::logError("app", assetError);
        return 1;
    }
    zen::logInfo("app", "assets from " + zen::FileUtils::getInstance()->getAssetRoot());

    // The data folder is chosen and locked before anything in it is opened: a second game on it
    // would lose gems and requests to the first one's writes.
    std::string dataError;
    if (!zen::DesktopApp::useDataDir(options.dataDir, dataError)) {
        zen::logError("app", dataError);
        return 2;
    }
    // Replaced by the folder actually in use, so that the lock, the messages and the runner all
    // mean the same path.
    options.dataDir = zen::FileUtils::getInstance()->getWritablePath();
    zen::ProfileLock::Outcome locked = zen::ProfileLock::Outcome::Unlocked;
    // Held by a local declared before the app and the runner, so it is released only after both
    // are destroyed.
    const std::unique_ptr<zen::ProfileLock> profileLock =
        zen::ProfileLock::acquire(options.dataDir, locked, dataError);
    // Only Taken stops the start. Unlocked means that no lock could be had, and the game then runs
    // with a warning.
    if (locked == zen::ProfileLock::Outcome::Taken)
        return runAlreadyRunning(options, dataError, err);
    if (locked == zen::ProfileLock::Outcome::Unlocked)
        zen::logWarn("app", "running without the data folder's lock (" + dataError +
                                "); a second game on it would not be stopped");

    ZintraApp::SceneFactory firstScene;
    if (viewName) {
        // Looks for the flag itself, so a delay that was typed in stays as given, whatever its
        // value.
        const bool afterGiven = std::find(args.begin(), args.end(), "--after") != args.end();
        if (!options.screenshotFile.empty() && !afterGiven)
            options.screenshotAfter = kOpenScreenshotAfter;
        // The scene is built later, when the app launches, so the name is copied into the factory.
        // Without --open the factory stays empty and the app picks its own first scene.
        firstScene = [&catalog, name = *viewName]() -> zen::Scene* {
            return OpenViewScene::create(catalog, name);
        };
    }
    DesktopGame app(std::move(firstScene), *host.options,
                    options.fixedStep ? DesktopGame::HostClock::Game : DesktopGame::HostClock::Real);
    zen::DesktopApp desktop(options);
    // Added before run, so that a script can use them from its first line.
    PlayScriptCommands::install(desktop);
    const int code = desktop.run(app);
    // The host's thread is joined and its overlay let go here, on the main thread, not during
    // static destruction.
    Orvane::HostBridge::install(nullptr);
    return code;
}
