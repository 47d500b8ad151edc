// One game per data folder: two instances saving the same files would each overwrite the other's
// progress. The first instance holds an exclusive lock on "gridiron.lock" in the folder for as long
// as it runs; the operating system releases it when the process ends in any way (a crash or a kill
// too), so a lock never outlives its owner.
#pragma once

#include <string>

namespace host {

class DataFolderLock {
  public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // folder ends with '/'. False with error set when another process holds the folder, or the
    // lock file cannot be opened for another reason than a folder this process may not write to
    // (then it is true, unlocked, with warning set).
    bool acquire(const std::string& folder);
    const std::string& error() const { return error_; }
    const std::string& warning() const { return warning_; }

    static constexpr const char* kFileName = "gridiron.lock";

  private:
    int fd_ = -1;
    std::string error_;
    std::string warning_;
};

}  // namespace host
