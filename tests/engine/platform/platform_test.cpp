// Files, the shared random generator and the console log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {
// Exercises file lookup, reading and writing, the seeded random generator and the log sink, each
// test through a Stage of its own. The file tests work under the stage's writable path, where
// write() makes the parent folders first because an ofstream does not create them. The random
// tests lean on the seed the stage sets, so their draws are the same in each run.
void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}
}  // namespace

TEST(FileUtils, SearchPathsInOrderThenThePackageRoot) {
    Stage stage;
    FileUtils* fu = FileUtils::getInstance();
    std::string root = stage.writablePath() + "pkg/";
    write(root + "H/img.png", "H");
    write(root + "M/img.png", "M");
    write(root + "files/config.json", "{}");
    fu->setDefaultResourceRootPath(root);
    // Both folders hold img.png, so the order alone decides which is found, while
    // files/config.json is in neither and falls through to the root.
    fu->setSearchPaths({"H", "M"});
    EXPECT_EQ(fu->fullPathForFilename("img.png"), root + "H/img.png");
    EXPECT_EQ(fu->fullPathForFilename("files/config.json"), root + "files/config.json");
    fu->setSearchPaths({"M/", "H"});
    EXPECT_EQ(fu->getStringFromFile("img.png"), "M");
    EXPECT_TRUE(fu->isFileExist("files/config.json"));
    EXPECT_FALSE(fu->isFileExist("files"));  // a directory is not a file
    // A full path skips the search: M now comes first, yet the file under H is returned.
    EXPECT_EQ(fu->fullPathForFilename(root + "H/img.png"), root + "H/img.png");
}

TEST(FileUtils, MissingFileIsAClearNotFound) {
    Stage stage;
    FileUtils* fu = FileUtils::getInstance();
    // The old text shows that a failed read empties the output instead of leaving it untouched.
    std::string out = "stale";
    EXPECT_FALSE(fu->readFile("nowhere.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(fu->getStringFromFile("nowhere.txt"), "");
    // Two reads of the missing name have run by now, and the log must hold exactly one line.
    EXPECT_EQ(stage.log(), (std::vector<std::string>{"ENGINE :: File not found for reading: nowhere.txt"}));
    EXPECT_TRUE(fu->getDataFromFile("nowhere.txt").empty());
    EXPECT_EQ(fu->fullPathForFilename(""), "");
}

TEST(FileUtils, WritableDirectoryEndsWithASeparatorAndRoundTripsFiles) {
    Stage stage;
    FileUtils* fu = FileUtils::getInstance();
    std::string w = fu->getWritablePath();
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.back(), '/');
    // The explicit length of 4 keeps the zero byte; without it the string would end after "a".
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(fu->writeStringToFile(binary, w + "save.crg"));
    std::string back;
    ASSERT_TRUE(fu->readFile(w + "save.crg", back));
    EXPECT_EQ(back, binary);
    // Writing does not make a missing parent folder, so it reports failure.
    EXPECT_FALSE(fu->writeStringToFile("x", w + "missing_dir/save.crg"));
    EXPECT_TRUE(fu->removeFile(w + "save.crg"));
    EXPECT_FALSE(fu->isFileExist(w + "save.crg"));
    // A writable directory that does not exist yet is made on first use.
    fu->setWritablePath(w + "deeper/store");
    EXPECT_EQ(fu->getWritablePath(), w + "deeper/store/");
    EXPECT_TRUE(fu->isDirectoryExist(w + "deeper/store"));
}

TEST(FileUtils, RelativeWritableDirectoryIsAnchoredSoSavesAreFoundAgain) {
    Stage stage;
    FileUtils* fu = FileUtils::getInstance();
    const auto before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks; a path
    // left relative would resolve elsewhere from then on.
    std::filesystem::current_path(stage.writablePath());
    fu->setWritablePath("saves");
    const std::string w = fu->getWritablePath();
    std::filesystem::current_path(before);
    EXPECT_EQ(w, stage.writablePath() + "saves/");
    // Read back from another current folder, the way a save is loaded at the next start.
    ASSERT_TRUE(fu->writeStringToFile("progress", w + "store.crg"));
    std::string back;
    EXPECT_TRUE(fu->readFile(w + "store.crg", back));
    EXPECT_EQ(back, "progress");
}

TEST(Random, SeededSequenceRepeatsAndRangesHoldTheirEnds) {
    Stage stage;  // seed 1
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(randomUInt32());
    setRandomSeed(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(randomUInt32(), first[i]);
    std::set<int> ints;
    // These start beyond the opposite ends of the range, so the first draw replaces both.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 2000; ++i) {
        int n = random(1, 3);
        ints.insert(n);
        float f = random(0.4f, 0.6f);
        EXPECT_GE(f, 0.4f);
        EXPECT_LT(f, 0.6f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        float u = rand_0_1();
        EXPECT_GE(u, 0.f);
        EXPECT_LT(u, 1.f);
    }
    // Equality proves two things: both ends, 1 and 3, are drawn, and nothing outside them is.
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3}));
    EXPECT_LT(lo, 0.41f);
    EXPECT_GT(hi, 0.59f);
    EXPECT_EQ(random(5, 5), 5);
    EXPECT_EQ(random(2.f, 2.f), 2.f);
}

TEST(Random, IntegerDrawIsUniform) {
    Stage stage;
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) ++counts[random(0, 2)];
    // The expected count is 30000 / 3 = 10000 with a standard deviation of about 82, so 400 allows
    // nearly five deviations.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

TEST(Console, LinesGoToTheSinkOneEach) {
    Stage stage;
    log("VRK JSON :: Parse failed for file %s.", "store.crg");
    log("%d goals", 3);
    EXPECT_EQ(stage.log(),
              (std::vector<std::string>{"VRK JSON :: Parse failed for file store.crg.", "3 goals"}));
}
