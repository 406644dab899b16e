// Finding, reading and safely writing files: asset search paths and the player's writable folder.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zen {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Asset root: the build's asset folder unless replaced. Relative search paths hang off it.
    void setAssetRoot(const std::string& dir);
    std::string getAssetRoot() const;

    // Where a program finds its assets when nothing names them, in the order tried: the installed
    // layout beside the program (<folder of exePath>/../share/zintra), then the build tree's asset
    // folder. An empty exePath leaves the first out.
    static std::vector<std::string> assetRootCandidates(const std::string& exePath);
    // The first candidate that holds the assets (the text table and the layouts), or empty.
    static std::string firstAssetRoot(const std::vector<std::string>& candidates);
    // This program's own file, from /proc/self/exe; empty when the system does not say.
    static std::string executablePath();
    // Points the asset root at the first candidate that holds the assets. False, with one line
    // naming every folder tried in error, when none does; the root stays as it was.
    bool useFirstAssetRoot(const std::vector<std::string>& candidates, std::string& error);
    // The same over this program's own candidates.
    bool useProgramAssets(std::string& error);

    // Searched in order by fullPathForFilename. Relative entries are taken under the asset root,
    // absolute ones as they are. The default is the asset root itself.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The full path of an existing file: an absolute name as it is, a relative one through the
    // search paths in order and then the writable folder. A file in the writable folder is found
    // only when no asset of that name exists, so something downloaded or saved there never
    // shadows an asset; a name that climbs out of the writable folder ("../x") is not looked up
    // there at all. Empty when nothing exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole file through fullPathForFilename; empty when missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The same look-up, for input that may be hostile or damaged: a file larger than maxBytes is
    // refused from its size before anything is read, and reading stops at maxBytes + 1 in case it
    // grows meanwhile. Nullopt when missing, unreadable or too big. A too-big file logs one line,
    // unless the caller passed tooBig: then *tooBig tells that case apart and the caller, which
    // knows what the file was for, says so in its own words.
    std::optional<std::vector<std::uint8_t>> getDataFromFileCapped(const std::string& name,
                                                                   std::size_t maxBytes,
                                                                   bool* tooBig = nullptr) const;
    std::optional<std::string> getStringFromFileCapped(const std::string& name,
                                                       std::size_t maxBytes,
                                                       bool* tooBig = nullptr) const;

    // The player's folder, absolute, with a trailing "/", created on demand. Chosen by, strongest
    // first: setWritablePath, $ZINTRA_DATA_DIR, $XDG_DATA_HOME/zintra, ~/.local/share/zintra,
    // ./zintra-data. A relative choice is made absolute against the current folder once, when it
    // is chosen, so a later change of folder cannot move the player's data; the environment is
    // read at the first use and again after setWritablePath("").
    std::string getWritablePath() const;
    // An empty dir goes back to the environment's choice.
    void setWritablePath(const std::string& dir);

    // Replace the whole file atomically: a temporary file in the same folder is written, synced
    // and renamed over the target, so a crash at any point leaves either the old or the new
    // content. Temporaries of the same target left by an earlier crash are removed first (one
    // process owns the writable folder). Relative paths are taken under the writable folder.
    // False (and one log line) on failure, with the old file untouched.
    //
    // Every write, remove and createDirectory is confined to the writable folder: a path that
    // resolves outside it ("..", another absolute folder, a link leading out) is refused with one
    // log line and false.
    //
    // Sync::Atomic leaves out the two syncs: the replacement is still whole or not at all for
    // any reader and for a program killed midway, and costs no wait for the disk, but a power
    // cut soon after may bring back the old content. For a file rewritten many times a minute.
    enum class Sync { Durable, Atomic };
    bool writeStringToFile(const std::string& text, const std::string& path,
                           Sync sync = Sync::Durable) const;
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const;
    bool writeBytesToFile(const void* bytes, std::size_t size, const std::string& path,
                          Sync sync = Sync::Durable) const;

    // True when the file is gone afterwards (absent already counts).
    bool removeFile(const std::string& path) const;

    // Where a damaged file is kept for whoever looks into it: "<path>.<tag>-YYYYMMDDTHHMMSS" in
    // local time, with "-2", "-3", ... when that name is taken, so no earlier copy is replaced.
    // Any existing companion ("<name>-wal" for a store) also counts as taken. Empty when the
    // folder cannot be read.
    static std::string asideName(const std::string& path, const std::string& tag = "corrupt",
                                 const std::vector<std::string>& companions = {});
    // Moves a damaged file to asideName(path, tag); the new name, or empty (with the reason in
    // *why) when it could not be moved.
    static std::string setAside(const std::string& path, const std::string& tag = "corrupt",
                                std::string* why = nullptr);
    // Creates every missing folder on the way (relative paths under the writable folder); true
    // when the folder exists afterwards.
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();
    // The absolute target inside the writable folder, or nullopt (logged) when it lies outside.
    std::optional<std::string> resolveForWrite(const std::string& path, const char* what,
                                               bool mayBeTheFolder = false) const;
    std::string writableDirLocked() const;

    mutable std::mutex mutex_;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writableOverride_;
    mutable std::string environmentChoice_;  // absolute; empty until first asked
};

}  // namespace zen
