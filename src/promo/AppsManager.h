// The promoted-apps catalogue: downloads it once per run, fetches the pictures it lacks, and
// lists the apps that are not installed.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "promo/AppDetail.h"
#include "promo/PromoPicture.h"

namespace zen {
struct HttpResponse;
}

// Main thread only; every answer of the HTTP client arrives there.
class AppsManager {
public:
    static constexpr const char* kCatalogueTag = "XMLGet";
    static constexpr const char* kCataloguePath = "/V2/GameAndroid.xml";
    static constexpr int kMaxCatalogueRetries = 4;
    // A picture that keeps failing is given up for this run after this many repeats.
    static constexpr int kMaxPictureRetries = 3;
    static constexpr double kConnectTimeout = 30.0;
    static constexpr int32_t kDroppedAppId = 111111;
    static constexpr size_t kMaxCatalogueBytes = size_t(1) << 20;
    static constexpr size_t kMaxPictureBytes = size_t(4) << 20;

    static AppsManager* getInstance();

    // Resets the retry count and asks for the catalogue unless this run already has it.
    void init();
    // Asks for the catalogue unless this run already has it or a request is under way.
    void startDownload();

    // The entries, in order, whose package the host does not report as installed.
    std::vector<AppDetail> getNoExistAppDetails() const;
    // A copy of that entry; an empty one (id 0) out of range.
    AppDetail getAppDetail(int index) const;
    const std::vector<AppDetail>& getAppDetails() const { return apps_; }

    // At most one listener, told whenever the catalogue or a picture has arrived.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void clearListener() { listener_ = nullptr; }

    // The promotion server's base address, e.g. "http://127.0.0.1:8080"; empty = none configured,
    // and then nothing is requested. Starts as the build's setting.
    void setServerBase(const std::string& base);
    const std::string& getServerBase() const { return serverBase_; }

    bool isDownloaded() const { return downloaded_; }
    // True when no catalogue is coming this run: no server is configured, the download was given
    // up, or what came was not a catalogue.
    bool hasGivenUp() const { return serverBase_.empty() || givenUp_; }
    int getRetryCount() const { return retries_; }

    // Forgets this run's catalogue, counters and listener; answers still on the way are ignored.
    // The server setting and the files on disk stay.
    void reset();

private:
    AppsManager();
    void downloadXML();
    void onGetXMLFinished(const zen::HttpResponse& response);
    void parseXML();
    void startPictureBatch(PromoPicture::Kind kind);
    void requestPicture(PromoPicture::Kind kind, size_t index, const std::string& file);
    void onGetPictureFinished(PromoPicture::Kind kind, const std::string& file,
                              const zen::HttpResponse& response);
    void notify();
    std::string addressOf(const std::string& path) const;

    std::vector<AppDetail> apps_;
    std::function<void()> listener_;
    bool downloaded_ = false;
    bool catalogueInFlight_ = false;
    bool givenUp_ = false;
    int retries_ = 0;
    // Repeats made per picture file this run.
    std::map<std::string, int> pictureRetries_;
    std::string serverBase_;
    // Handed to the HTTP client as the owner of every request; replaced by reset(), so answers
    // to an earlier run's requests are dropped.
    std::shared_ptr<int> generation_;
};
