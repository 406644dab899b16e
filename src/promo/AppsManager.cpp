// The promoted-apps catalogue: downloads it once per run, fetches the pictures it lacks, and
// lists the apps that are not installed.
#include "promo/AppsManager.h"

#include <algorithm>
#include <charconv>

#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "platform/HostBridge.h"
#include "promo/AppsXMLParser.h"

#ifndef ZINTRA_PROMO_SERVER
#define ZINTRA_PROMO_SERVER ""
#endif

namespace {
constexpr const char* kLogTag = "promo";
}

// Built on first use and not deleted here, which keeps the raw pointer in the reset hook valid.
AppsManager* AppsManager::getInstance() {
    static AppsManager* instance = [] {
        auto* manager = new AppsManager();
        zen::ResetHooks::add("promo.apps", [manager] { manager->reset(); });
        return manager;
    }();
    return instance;
}

AppsManager::AppsManager() : generation_(std::make_shared<int>(0)) {
    setServerBase(ZINTRA_PROMO_SERVER);
}

// Trailing slashes go because the paths appended later bring their own: "host//" becomes "host".
void AppsManager::setServerBase(const std::string& base) {
    serverBase_ = base;
    while (!serverBase_.empty() && serverBase_.back() == '/') serverBase_.pop_back();
}

// Returns to the state before any download but keeps the server base and the stored catalogue
// text. The new generation token sets later requests apart from those sent before the reset.
void AppsManager::reset() {
    apps_.clear();
    listener_ = nullptr;
    downloaded_ = false;
    catalogueInFlight_ = false;
    givenUp_ = false;
    retries_ = 0;
    pictureRetries_.clear();
    generation_ = std::make_shared<int>(0);
}

// Grants a fresh set of retries. startDownload alone does not, so after giving up it makes a
// single attempt.
void AppsManager::init() {
    retries_ = 0;
    startDownload();
}

void AppsManager::startDownload() {
    if (downloaded_ || catalogueInFlight_) return;
    downloadXML();
}

std::string AppsManager::addressOf(const std::string& path) const { return serverBase_ + path; }

void AppsManager::downloadXML() {
    if (serverBase_.empty()) {
        zen::logInfo(kLogTag, "no promotion server is configured; the catalogue is not requested");
        return;
    }
    zen::HttpClient* client = zen::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeout);
    // Turns away further startDownload calls until onGetXMLFinished clears it, which it does first
    // on each outcome.
    catalogueInFlight_ = true;
    givenUp_ = false;
    client->send({addressOf(kCataloguePath), kCatalogueTag,
                  [this](const zen::HttpResponse& response) { onGetXMLFinished(response); },
                  generation_});
}

void AppsManager::onGetXMLFinished(const zen::HttpResponse& response) {
    catalogueInFlight_ = false;
    if (!response.succeeded) {
        // A failure asks again at once. The listener hears nothing until the retries are used up,
        // so it sees one final result instead of each attempt.
        if (retries_ < kMaxCatalogueRetries) {
            ++retries_;
            downloadXML();
        } else {
            zen::logWarn(kLogTag, "the catalogue could not be downloaded (" +
                                      (response.errorText.empty()
                                           ? "status " + std::to_string(response.statusCode)
                                           : response.errorText) +
                                      "); given up for now");
            givenUp_ = true;
            notify();
        }
        return;
    }
    if (response.tag != kCatalogueTag) return;
    // Checked before anything is stored, so an oversized answer leaves the previously stored
    // catalogue in place. downloaded_ stays false, and a later startDownload may ask again.
    if (response.body.size() > kMaxCatalogueBytes) {
        zen::logWarn(kLogTag, "the catalogue is " + std::to_string(response.body.size()) +
                                  " bytes, more than a catalogue can be; ignored");
        givenUp_ = true;
        notify();
        return;
    }
    // Set before parsing, so even an unreadable catalogue is not requested again until reset.
    downloaded_ = true;
    // Must come before parseXML, which takes its text from the store and not from the response.
    MYGAMESAPCE::setStoredString(MYGAMESAPCE::kAppsCatalogueKey, response.bodyText());
    parseXML();
    for (PromoPicture::Kind kind : PromoPicture::kAllKinds) startPictureBatch(kind);
    // The list is announced before its pictures have arrived; each picture saved later notifies
    // again.
    notify();
}

void AppsManager::parseXML() {
    const std::string text = MYGAMESAPCE::getStoredString(MYGAMESAPCE::kAppsCatalogueKey);
    if (text.empty()) return;
    AppsXMLParser parser;
    // Cleared ahead of parsing, so unreadable text leaves no apps, while the empty text handled
    // above leaves the list as it was.
    apps_.clear();
    if (!parser.parseWithString(text)) {
        zen::logWarn(kLogTag, "the catalogue is not readable XML; no apps are shown");
        givenUp_ = true;
        return;
    }
    apps_ = parser.getInfo();
    // Done before pictures are requested, because their tags are positions in this filtered list.
    apps_.erase(std::remove_if(apps_.begin(), apps_.end(),
                               [](const AppDetail& app) { return app.appid == kDroppedAppId; }),
                apps_.end());
}

void AppsManager::startPictureBatch(PromoPicture::Kind kind) {
    zen::FileUtils* files = zen::FileUtils::getInstance();
    for (size_t i = 0; i < apps_.size(); ++i) {
        const AppDetail& app = apps_[i];
        if (PromoPicture::serverPath(kind, app).empty()) continue;
        const std::string file = PromoPicture::fullPath(kind, app.title);
        if (file.empty()) {
            zen::logWarn(kLogTag, std::string("the ") + PromoPicture::kindName(kind) +
                                      " of an app whose title is no plain file name is skipped");
            continue;
        }
        // A picture already on disk is not fetched again, so a later run asks only for what is
        // still lacking.
        if (files->isFileExist(file)) continue;
        requestPicture(kind, i, file);
    }
}

// Serves first attempts and repeats alike. The tag carries the app's position, "4" for apps_[4],
// and the callback keeps its own copy of the target path. The index must be within apps_.
void AppsManager::requestPicture(PromoPicture::Kind kind, size_t index, const std::string& file) {
    zen::HttpClient* client = zen::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeout);
    client->sendImmediate({addressOf("/" + PromoPicture::serverPath(kind, apps_[index])),
                           std::to_string(index),
                           [this, kind, file](const zen::HttpResponse& response) {
                               onGetPictureFinished(kind, file, response);
                           },
                           generation_});
}

void AppsManager::onGetPictureFinished(PromoPicture::Kind kind, const std::string& file,
                                       const zen::HttpResponse& response) {
    if (response.tag.empty()) return;
    size_t index = 0;
    const char* end = response.tag.data() + response.tag.size();
    // The whole tag has to be a number: "12" gives 12, while "12a" stops at the letter and is
    // ignored.
    if (std::from_chars(response.tag.data(), end, index).ptr != end) return;
    // The list may have been replaced since the request went out, so the position is checked
    // against the current one.
    if (index >= apps_.size()) return;
    if (!response.succeeded) {
        // Counted per target file, starting from 0 on the first failure. The log adds the first
        // attempt: after 2 repeats it says 3 times.
        int& repeats = pictureRetries_[file];
        if (repeats < kMaxPictureRetries) {
            ++repeats;
            requestPicture(kind, index, file);
        } else {
            zen::logWarn(kLogTag, response.url + " failed " + std::to_string(repeats + 1) +
                                      " times; given up for this run");
        }
        return;
    }
    // The size is tested before writing, so no such file appears on disk. This case is not
    // repeated.
    if (response.body.size() > kMaxPictureBytes) {
        zen::logWarn(kLogTag, response.url + " sent " + std::to_string(response.body.size()) +
                                  " bytes, more than a picture may have; dropped");
        return;
    }
    // Written whole under a temporary name and renamed, so a file that exists is complete.
    if (!zen::FileUtils::getInstance()->writeDataToFile(response.body, file)) return;
    // Sent only after the file is in place, so a listener that looks for the picture on disk finds
    // it.
    notify();
}

// The host is asked on each call, so an app installed or removed in the meantime is reflected. The
// result holds copies in catalogue order and stays valid when apps_ changes.
std::vector<AppDetail> AppsManager::getNoExistAppDetails() const {
    std::vector<AppDetail> out;
    const auto host = Orvane::HostBridge::current();
    for (const AppDetail& app : apps_)
        if (!host->isExistApp(app.packagename)) out.push_back(app);
    return out;
}

// An index outside the list, such as 5 with five apps, gives an empty record with appid 0.
AppDetail AppsManager::getAppDetail(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= apps_.size()) return AppDetail{};
    return apps_[static_cast<size_t>(index)];
}

void AppsManager::notify() {
    // Copied first: the listener may replace or clear itself.
    if (auto listener = listener_) listener();
}
