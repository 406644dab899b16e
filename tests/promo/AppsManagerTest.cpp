// The catalogue against a real loopback server: parsing, the dropped id, pictures fetched once,
// the installed filter, one download per run, bounded retries and hostile titles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "PromoTestEnv.h"
#include "data/SettingAccess.h"
#include "promo/PromoPicture.h"

namespace {

// Runs the catalogue manager against a local server and checks what it requested, which files it
// wrote and which list it ended with. A test puts answers on the server, calls `init`, lets the
// requests finish with `settle` and then reads the results. Where one test needs several runs,
// `reset` begins the next one, while the files on disk and the server's request counts carry over.
// Counts are therefore totals for the whole test.
constexpr const char* kCatalogue = "/V2/GameAndroid.xml";

// The picture paths are relative; the server is asked for them with a leading slash.
const GiftXml kStarGarden{{{"title", "Star Garden"},
                           {"appid", "1001"},
                           {"packagename", "org.example.stargarden"},
                           {"icon_imagePath", "img/star.png"},
                           {"icon_gifPath", "img/star.gif"},
                           {"icon_bannerPath", "img/star_banner.png"},
                           {"info", "Grow a garden of stars"}}};
// The id before the package name, no animated icon.
const GiftXml kMoonDrop{{{"appid", "1002"},
                         {"title", "Moon Drop"},
                         {"icon_gifPath", ""},
                         {"packagename", "org.example.moondrop"},
                         {"icon_imagePath", "img/moon.png"},
                         {"info", "Catch the moon"}}};
// Present in the served text but expected to be missing from the parsed list.
const GiftXml kDropped{{{"title", "Internal"},
                        {"packagename", "org.example.internal"},
                        {"appid", "111111"},
                        {"icon_imagePath", "img/internal.png"}}};
// The id after the package name.
const GiftXml kCloverRun{{{"title", "Clover Run"},
                          {"packagename", "org.example.cloverrun"},
                          {"appid", "1003"},
                          {"icon_imagePath", "img/clover.png"}}};

// A missing file reads as an empty string, so a comparison with the expected content fails instead
// of stopping the test. Binary mode keeps the bytes as they are on disk.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AppsManagerTest : public PromoTest {
protected:
    // Each picture's body names its own path, so a picture saved under the wrong file name is
    // noticed. All six paths are answered whichever entries the catalogue lists.
    void serveCatalogue(const std::vector<GiftXml>& gifts, bool indented = false) {
        server_.serve(kCatalogue, catalogue(gifts, indented));
        for (const char* path : {"/img/star.png", "/img/star.gif", "/img/star_banner.png",
                                 "/img/moon.png", "/img/clover.png", "/img/internal.png"})
            server_.serve(path, std::string("picture of ") + path);
    }
    std::vector<std::string> titles(const std::vector<AppDetail>& list) const {
        std::vector<std::string> out;
        for (const AppDetail& app : list) out.push_back(app.title);
        return out;
    }
};

TEST_F(AppsManagerTest, CompactAndIndentedCataloguesReadTheSameAndDropTheInternalApp) {
    for (bool indented : {false, true}) {
        SCOPED_TRACE(indented ? "indented" : "compact");
        // Without this the second layout could pass on the list left by the first.
        apps()->reset();
        serveCatalogue({kStarGarden, kDropped, kMoonDrop, kCloverRun}, indented);
        apps()->init();
        settle();
        ASSERT_TRUE(apps()->isDownloaded());
        const std::vector<AppDetail>& list = apps()->getAppDetails();
        ASSERT_EQ(titles(list), (std::vector<std::string>{"Star Garden", "Moon Drop", "Clover Run"}));
        // The members stand in another order than the XML elements, and the id is a number here
        // but text there.
        const AppDetail expected{"Star Garden",          "img/star.png",
                                 "org.example.stargarden", "img/star.gif",
                                 "img/star_banner.png",  "Grow a garden of stars",
                                 1001};
        EXPECT_EQ(list[0], expected);
        EXPECT_EQ(list[1].appid, 1002);
        EXPECT_EQ(list[1].icon_gifPath, "");
        EXPECT_EQ(list[2].appid, 1003);
        EXPECT_EQ(list[2].packagename, "org.example.cloverrun");
        // The text is stored as it was received, with the dropped entry still in it; leaving that
        // entry out affects the parsed list only.
        EXPECT_EQ(MYGAMESAPCE::getStoredString(MYGAMESAPCE::kAppsCatalogueKey),
                  catalogue({kStarGarden, kDropped, kMoonDrop, kCloverRun}, indented));
    }
}

TEST_F(AppsManagerTest, PicturesArriveOnceAndAnEmptyPathIsNeverFetched) {
    serveCatalogue({kStarGarden, kMoonDrop});
    int heard = 0;
    // Set before `init`, so the notice for the catalogue itself is counted too.
    apps()->setListener([&] { ++heard; });
    apps()->init();
    settle();
    EXPECT_EQ(readFile(dir_ / "icon_Star Garden.png"), "picture of /img/star.png");
    EXPECT_EQ(readFile(dir_ / "icon_Star Garden.gif"), "picture of /img/star.gif");
    EXPECT_EQ(readFile(dir_ / "icon_banner_Star Garden.png"), "picture of /img/star_banner.png");
    EXPECT_EQ(readFile(dir_ / "icon_Moon Drop.png"), "picture of /img/moon.png");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "icon_Moon Drop.gif"));
    // Star Garden brings three pictures and Moon Drop one, since its animated path is empty: 1 + 4
    // = 5 notices.
    EXPECT_EQ(heard, 1 + 4);  // the catalogue, then each picture
    // An empty path joined to the server's base would show up as a request for the root.
    for (const std::string& path : server_.requests()) EXPECT_NE(path, "/") << "an empty path";

    // The next run downloads the catalogue again but none of the pictures it already has.
    apps()->reset();
    apps()->init();
    settle();
    // One download from each run.
    EXPECT_EQ(server_.count(kCatalogue), 2);
    for (const char* path : {"/img/star.png", "/img/star.gif", "/img/star_banner.png", "/img/moon.png"})
        EXPECT_EQ(server_.count(path), 1) << path;
}

TEST_F(AppsManagerTest, InstalledAppsAreLeftOutOfTheList) {
    serveCatalogue({kStarGarden, kMoonDrop, kCloverRun});
    apps()->init();
    settle();
    // Changed after the download, so the filter has to ask at the time of the call and not while
    // parsing.
    host_->installed = {"org.example.moondrop"};
    EXPECT_EQ(titles(apps()->getNoExistAppDetails()),
              (std::vector<std::string>{"Star Garden", "Clover Run"}));
    host_->installed = {"org.example.stargarden", "org.example.moondrop", "org.example.cloverrun"};
    EXPECT_TRUE(apps()->getNoExistAppDetails().empty());
    EXPECT_EQ(apps()->getAppDetails().size(), 3u);
    // The index counts in the full list, where Moon Drop keeps place 1 although it is installed.
    EXPECT_EQ(apps()->getAppDetail(1).title, "Moon Drop");
    // With three entries the valid indices are 0 to 2; one past the end and a negative one both
    // give a default entry.
    EXPECT_EQ(apps()->getAppDetail(3), AppDetail{});
    EXPECT_EQ(apps()->getAppDetail(-1), AppDetail{});
}

TEST_F(AppsManagerTest, ASecondOpeningDoesNotDownloadAgain) {
    serveCatalogue({kCloverRun});
    apps()->init();
    apps()->startDownload();  // while the first request is under way
    settle();
    // By now the catalogue has arrived, so this pair covers the finished state as the earlier pair
    // covered the running one.
    apps()->init();
    apps()->startDownload();
    settle();
    EXPECT_EQ(server_.count(kCatalogue), 1);
}

TEST_F(AppsManagerTest, AFailingServerIsAskedFourMoreTimesThenLeftAlone) {
    struct Case {
        const char* name;
        int status;
    };
    // A 404 carrying a readable catalogue is still a failure.
    for (const Case& c : {Case{"503", 503}, Case{"404 with a body", 404}}) {
        SCOPED_TRACE(c.name);
        apps()->reset();
        // The server's count is not cleared by `reset`, so each case measures its own share.
        const int before = server_.count(kCatalogue);
        server_.serve(kCatalogue, catalogue({kCloverRun}, false), c.status);
        apps()->init();
        settle();
        // The first attempt plus the retries.
        EXPECT_EQ(server_.count(kCatalogue) - before, 1 + AppsManager::kMaxCatalogueRetries);
        EXPECT_FALSE(apps()->isDownloaded());
        EXPECT_TRUE(apps()->getAppDetails().empty());
        EXPECT_TRUE(logged("given up"));
    }
    // Opening the panel again asks anew, and a server that has recovered is heard.
    server_.serve(kCatalogue, catalogue({kCloverRun}, false));
    // No `reset` comes before this call: having given up must not count as having downloaded.
    apps()->init();
    settle();
    EXPECT_TRUE(apps()->isDownloaded());
    EXPECT_EQ(apps()->getAppDetails().size(), 1u);
}

TEST_F(AppsManagerTest, TheFifthAttemptStillCounts) {
    server_.serve(kCatalogue, catalogue({kCloverRun}, false));
    // The first four requests fail and the fifth is answered. The literal 5 below also pins the
    // retry constant at 4.
    server_.failFirst(kCatalogue, AppsManager::kMaxCatalogueRetries);
    apps()->init();
    settle();
    EXPECT_EQ(server_.count(kCatalogue), 5);
    EXPECT_TRUE(apps()->isDownloaded());
}

TEST_F(AppsManagerTest, AFailingPictureIsRepeatedABoundedNumberOfTimes) {
    serveCatalogue({kCloverRun});
    // Far more failures than there are attempts, so no request in this run can succeed.
    server_.failFirst("/img/clover.png", 1000);
    apps()->init();
    settle();
    EXPECT_EQ(server_.count("/img/clover.png"), 1 + AppsManager::kMaxPictureRetries);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "icon_Clover Run.png"));

    // One that fails once and then answers arrives.
    apps()->reset();
    server_.failFirst("/img/clover.png", 0);
    apps()->init();
    settle();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "icon_Clover Run.png"));
}

TEST_F(AppsManagerTest, AnOversizedPictureIsDropped) {
    serveCatalogue({kCloverRun});
    // Replaces the body set by `serveCatalogue`, so it has to come after it. One byte over the
    // limit is enough, and the answer is otherwise a normal one.
    server_.serve("/img/clover.png", std::string(AppsManager::kMaxPictureBytes + 1, 'x'));
    apps()->init();
    settle();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "icon_Clover Run.png"));
    EXPECT_TRUE(logged("dropped"));
}

TEST_F(AppsManagerTest, HostileTitlesNeverNameAFileOutsideTheFolder) {
    // Between them these climb out of the folder, name a folder, contain either kind of separator,
    // are empty, hold a control character or are very long.
    const std::vector<std::string> hostile = {"../escaped", "..", ".", "a/b", "a\\b", "",
                                              "line\nbreak", std::string(200, 'x')};
    std::vector<GiftXml> gifts;
    for (size_t i = 0; i < hostile.size(); ++i)
        gifts.push_back({{{"title", hostile[i]},
                          {"appid", std::to_string(2000 + i)},
                          {"icon_imagePath", "img/evil.png"},
                          {"icon_gifPath", "img/evil.gif"}}});
    // An ordinary entry at the end shows that the refused titles do not stop the ones after them.
    gifts.push_back(kCloverRun);
    // The XML text cannot hold every byte as it is; escape what it must.
    std::string xml = catalogue(gifts, false);
    // The replacement contains no line break, so searching again from the same position moves on
    // and the loop ends.
    for (size_t at = xml.find('\n'); at != std::string::npos; at = xml.find('\n', at))
        xml.replace(at, 1, "&#10;");
    // Called for the picture answers alone; the catalogue it sets is replaced on the next line.
    serveCatalogue({});
    server_.serve(kCatalogue, xml);
    server_.serve("/img/evil.png", "evil");
    server_.serve("/img/evil.gif", "evil");
    // Pictures go to a folder inside the sandbox, so the sandbox shows anything that got out.
    const std::filesystem::path inner = dir_ / "writable";
    std::filesystem::create_directories(inner);
    zen::FileUtils::getInstance()->setWritablePath(inner.string());
    auto listing = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
            names.insert(entry.path().lexically_relative(dir_).string());
        return names;
    };
    // Taken after the inner folder is made, so that folder does not count as something added.
    const std::set<std::string> before = listing();
    apps()->init();
    settle();
    // The eight odd titles stay in the list, giving nine entries with Clover Run; only their
    // pictures are withheld.
    EXPECT_EQ(apps()->getAppDetails().size(), hostile.size() + 1);
    EXPECT_EQ(server_.count("/img/evil.png"), 0);
    EXPECT_EQ(server_.count("/img/evil.gif"), 0);
    std::set<std::string> added;
    for (const std::string& name : listing())
        if (!before.count(name)) added.insert(name);
    EXPECT_EQ(added, (std::set<std::string>{"writable/icon_Clover Run.png"}));
    // An empty file name is how a title is refused.
    for (const std::string& title : hostile)
        EXPECT_EQ(PromoPicture::fileName(PromoPicture::Kind::Icon, title), "") << title;
    EXPECT_EQ(PromoPicture::fileName(PromoPicture::Kind::Banner, "Clover Run"),
              "icon_banner_Clover Run.png");
}

TEST_F(AppsManagerTest, WithoutAServerNothingIsRequested) {
    apps()->setServerBase("");
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it is in place only around `init` and the previous one
    // is put back before anything else runs.
    auto previous = zen::setLogSink([&](zen::LogLevel, std::string_view tag, std::string_view m) {
        lines.push_back(std::string(tag) + ": " + std::string(m));
    });
    apps()->init();
    zen::setLogSink(previous);
    // Gives a request that should not exist the time to reach the server before the count is read.
    settle();
    EXPECT_EQ(server_.requests().size(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no promotion server"), std::string::npos);
}

TEST_F(AppsManagerTest, AnUnreadableCatalogueLeavesTheListEmpty) {
    server_.serve(kCatalogue, "<apps><gift><title>Half</title></gift><gift>");
    apps()->init();
    settle();
    // Downloaded means that an answer came, not that it could be read. The complete first entry is
    // not kept either.
    EXPECT_TRUE(apps()->isDownloaded());
    EXPECT_TRUE(apps()->getAppDetails().empty());
}

}  // namespace
