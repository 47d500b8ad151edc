// Asset lookup and the writable directory. A relative path is tried in each search path in order
// (relative search paths sit under the package root), then at the package root itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// How a bounded read of an open file ended.
enum class BoundedRead { Done, TooLarge, Failed, Stopped };

// Reads the open file descriptor fd to its end into out (appending), in pieces, and refuses more
// than maxBytes, so an endless source (a device, a pipe) stops at the limit in bounded memory and
// time. After each piece, keepGoing(out, from) may end the read early (false: Stopped); from is
// where the piece begins in out. On Failed, error_number holds errno. fd is left open.
BoundedRead readBounded(int fd, size_t maxBytes, std::string& out, int& error_number,
                        const std::function<bool(const std::string&, size_t)>& keepGoing = nullptr);

class FileUtils {
  public:
    static FileUtils* getInstance();

    // Where the application package is laid out; ends with a separator.
    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return root_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of an existing file, or empty when it is nowhere. Absolute paths are checked as is.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;

    // Whole file as text; empty when missing (check with readFile to tell the two apart).
    std::string getStringFromFile(const std::string& filename) const;
    // False when the file is not found or cannot be read, with the reason in error when given
    // ("not found", "open: Permission denied", ...). Files larger than kMaxReadBytes are refused:
    // nothing the game reads comes near it, and a wrong file must not take all memory.
    static constexpr size_t kMaxReadBytes = size_t(256) << 20;
    bool readFile(const std::string& filename, std::string& out, std::string* error = nullptr) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // Ends with a separator. Created if missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Writes (replacing) a file; false on failure.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;

    // Search paths and root back to empty, the writable path to its default.
    void reset();

  private:
    FileUtils();
    std::string root_;
    std::vector<std::string> searchPaths_;  // each ends with a separator
    std::string writablePath_;
};

}  // namespace eng
