/*
 * Lists files below a directory and compares the full paths with a small tree built on the real
 * file system. The fixture makes directories first, then files, then symbolic links, and each test
 * lists some part of that tree. The results are sorted before comparison, because the order in
 * which a directory is read is not fixed.
 */
#include "kit/util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "support/stage.h"

namespace {

class FileListing : public ::testing::Test {
  protected:
    void SetUp() override {
        root = stage.writablePath() + "tree/";
        // Parents come before children, as mkdir makes one level at a time; the empty name makes
        // the root itself.
        for (const char* dir : {"", "a", "a/deep", "b", "only_dirs", "only_dirs/x", "only_dirs/y"}) {
            ::mkdir((root + dir).c_str(), 0755);
        }
        // Nothing lies directly in only_dirs, so its two files are found only if the walk goes on
        // through a level without files.
        for (const char* file :
             {"top.txt", "a/one.txt", "a/deep/two.txt", "only_dirs/x/three", "only_dirs/y/four"}) {
            std::ofstream(root + file) << "x";
        }
        // Links are never followed, to files or to directories.
        ::symlink((root + "top.txt").c_str(), (root + "link_to_file").c_str());
        ::symlink((root + "a").c_str(), (root + "b/link_to_dir").c_str());
    }

    // Takes its argument by value, so the caller's list is left as it was.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    Stage stage;
    std::string root;
};

TEST_F(FileListing, ListsEveryRegularFileBelowAsFullPaths) {
    // Written in sorted order already, to match what sorted() gives. Neither link appears, nor
    // does one.txt a second time through b/link_to_dir.
    const std::vector<std::string> expected = {root + "a/deep/two.txt", root + "a/one.txt",
                                               root + "only_dirs/x/three", root + "only_dirs/y/four",
                                               root + "top.txt"};
    EXPECT_EQ(sorted(vrk::getFilesFromDirectory(root)), expected);
    // Without the trailing separator it is added.
    EXPECT_EQ(sorted(vrk::getFilesFromDirectory(root.substr(0, root.size() - 1))), expected);
    EXPECT_EQ(sorted(vrk::getFilesFromDirectory(root + "only_dirs")),
              (std::vector<std::string>{root + "only_dirs/x/three", root + "only_dirs/y/four"}));
}

TEST_F(FileListing, NothingForMissingPathsFilesLinksAndEmptyPath) {
    // With a trailing slash the system resolves the link to its directory, so that form has to be
    // refused as well. An empty path must give nothing, and must not become "/" when the separator
    // is added.
    const std::string cases[] = {root + "missing", root + "top.txt", root + "b/link_to_dir",
                                 root + "b/link_to_dir/", ""};
    for (const auto& path : cases) EXPECT_TRUE(vrk::getFilesFromDirectory(path).empty()) << path;
}

}  // namespace
