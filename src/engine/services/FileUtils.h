// Finding, reading and safely writing files: asset search paths and the player's writable folder.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zen {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Asset root: the build's asset folder unless replaced. Relative search paths hang off it.
    void setAssetRoot(const std::string& dir);
    std::string getAssetRoot() const;

    // Searched in order by fullPathForFilename. Relative entries are taken under the asset root,
    // absolute ones as they are. The default is the asset root itself.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The full path of an existing file: an absolute name as it is, a relative one through the
    // search paths in order and then the writable folder. Empty when nothing exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole file through fullPathForFilename; empty when missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The player's folder, with a trailing "/", created on demand. Chosen by, strongest first:
    // setWritablePath, $ZINTRA_DATA_DIR, $XDG_DATA_HOME/zintra, ~/.local/share/zintra.
    std::string getWritablePath() const;
    // An empty dir goes back to the environment's choice.
    void setWritablePath(const std::string& dir);

    // Replace the whole file atomically: a temporary file in the same folder is written, synced
    // and renamed over the target, so a crash at any point leaves either the old or the new
    // content. Relative paths are taken under the writable folder. False (and one log line) on
    // failure, with the old file untouched.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const;
    bool writeBytesToFile(const void* bytes, std::size_t size, const std::string& path) const;

    // True when the file is gone afterwards (absent already counts).
    bool removeFile(const std::string& path) const;
    // Creates every missing folder on the way; true when the folder exists afterwards.
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();
    std::string resolveForWrite(const std::string& path) const;
    std::string writableDirLocked() const;

    mutable std::mutex mutex_;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writableOverride_;
};

}  // namespace zen
