/*
 * Tests the packing of a creature file into a package and the choice of the package's path. A
 * package is a 53-byte header, the bytes of the file and then the character's name twice; the
 * header holds the sizes and offsets that lead to these parts. The tests read the package back and
 * compare its bytes, and one runs the export with a failure at each write step in turn to show
 * that an older package survives.
 */
#include "model/rvh_export.h"

#include "tests/model/builders.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::FaultyFileSystem;
using testing::numberAt;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A path that ends in -c.rvh, in upper or lower case, is kept. Otherwise the extension is dropped
// and -c.rvh appended, so ajantis.rvh becomes ajantis-c.rvh.
TEST(RvhPackagePath, KeepsOrAddsTheSuffix) {
    const struct {
        const char* chosen;
        const char* package;
    } cases[] = {
        {"/g/out/ajantis-c.rvh", "/g/out/ajantis-c.rvh"},
        {"/g/out/ajantis-C.RVH", "/g/out/ajantis-C.RVH"},
        {"/g/out/ajantis.rvh", "/g/out/ajantis-c.rvh"},
        {"/g/out/ajantis.cre", "/g/out/ajantis-c.rvh"},
        {"/g/out/abc", "/g/out/abc-c.rvh"}, // no extension: nothing is cut from the folder
        {"/g/out/ajantis", "/g/out/ajantis-c.rvh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rvhPackagePath(c.chosen), std::filesystem::path(c.package)) << c.chosen;
}

class RvhTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(RvhTest, PacksTheHeaderTheFileAndTheNameTwice) {
    std::string creature(1000, '\0');
    for (std::size_t i = 0; i < creature.size(); ++i)
        creature[i] = static_cast<char>(i % 251);
    writeFile(dir / "keldorn.cre", creature);
    ASSERT_TRUE(exportRvh(dir / "keldorn.cre", "keldorn.cre", "Keldor", dir / "k-c.rvh"));
    const std::string package = readFile(dir / "k-c.rvh");
    ASSERT_EQ(package.size(), 1065u);
    EXPECT_EQ(numberAt(package, 0, 2), 53);
    EXPECT_EQ(numberAt(package, 2, 2), 0);
    EXPECT_EQ(numberAt(package, 4, 4), 1000);
    // Each offset follows from the sizes before it: 53 + 1000 = 1053 for the first name, 1053 + 6
    // = 1059 for the second and 1059 + 6 = 1065 for the end, where the two entries of length 0
    // point.
    EXPECT_EQ(numberAt(package, 8, 4), 1053);
    EXPECT_EQ(numberAt(package, 12, 4), 6);
    EXPECT_EQ(numberAt(package, 16, 4), 1059);
    EXPECT_EQ(numberAt(package, 20, 4), 6);
    EXPECT_EQ(numberAt(package, 24, 4), 1065);
    EXPECT_EQ(numberAt(package, 28, 4), 0);
    EXPECT_EQ(numberAt(package, 32, 4), 1065);
    EXPECT_EQ(numberAt(package, 36, 4), 0);
    EXPECT_EQ(package.substr(40, 12), std::string("keldorn.cre\0", 12));
    EXPECT_EQ(package[52], 1);
    EXPECT_EQ(package.substr(53, 1000), creature);
    EXPECT_EQ(package.substr(1053), "KeldorKeldor");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"k-c.rvh", "keldorn.cre"}));
}

TEST_F(RvhTest, AnEmptyNamePointsEveryOffsetBehindTheFile) {
    writeFile(dir / "x.cre", std::string(100, 'c'));
    ASSERT_TRUE(exportRvh(dir / "x.cre", "x.cre", "", dir / "x-c.rvh"));
    const std::string package = readFile(dir / "x-c.rvh");
    ASSERT_EQ(package.size(), 153u);
    for (std::size_t at : {8u, 16u, 24u, 32u})
        EXPECT_EQ(numberAt(package, at, 4), 153) << at;
}

TEST_F(RvhTest, StoresTwelveCharactersOfTheTitleAndTheNameInWindows1252) {
    writeFile(dir / "x.cre", "CRE V1.0");
    // The title field is 12 bytes without a terminator of its own: twelve_c.cre fills it, abc.cre
    // is padded with five zeros and a longer title is cut.
    const struct {
        const char* title;
        std::string stored;
    } cases[] = {
        {"twelve_c.cre", "twelve_c.cre"},
        {"abc.cre", std::string("abc.cre\0\0\0\0\0", 12)},
        {"fifteen_chars.cre", "fifteen_char"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(exportRvh(dir / "x.cre", c.title, "D\u00e9", dir / "x-c.rvh"));
        const std::string package = readFile(dir / "x-c.rvh");
        EXPECT_EQ(package.substr(40, 12), c.stored);
        // The names start at 53 + 8 = 61. The literal is split because \xe9D would be read as one
        // escape with three hex digits.
        EXPECT_EQ(package.substr(61), "D\xe9"
                                      "D\xe9");
    }
}

TEST_F(RvhTest, ReplacesALongerPackageEntirely) {
    writeFile(dir / "x.cre", "CRE V1.0");
    writeFile(dir / "x-c.rvh", std::string(10000, '#'));
    ASSERT_TRUE(exportRvh(dir / "x.cre", "x.cre", "Ab", dir / "x-c.rvh"));
    EXPECT_EQ(readFile(dir / "x-c.rvh").size(), 53u + 8 + 4);
}

TEST_F(RvhTest, AFailureAtAnyStepLeavesThePackageAsItWasAndTheSavedFileUntouched) {
    writeFile(dir / "x.cre", std::string(200000, 'c')); // more than one copy block
    writeFile(dir / "x-c.rvh", "old package");
    // A run without a failure counts the calls of each step, so that the loops below can fail each
    // call once, numbered from 1.
    FaultyFileSystem counting;
    ASSERT_TRUE(exportRvh(dir / "x.cre", "x.cre", "Name", dir / "x-c.rvh", counting));
    for (auto op : testing::kWriteSteps) {
        for (int nth = 1; nth <= counting.calls(op); ++nth) {
            SCOPED_TRACE(std::string(testing::nameOf(op)) + " " + std::to_string(nth));
            // The counting run has replaced the package, so the old one is put back before each
            // pass.
            writeFile(dir / "x-c.rvh", "old package");
            FaultyFileSystem fs;
            fs.failAt(op, nth);
            EXPECT_FALSE(exportRvh(dir / "x.cre", "x.cre", "Name", dir / "x-c.rvh", fs));
            EXPECT_EQ(readFile(dir / "x-c.rvh"), "old package");
            EXPECT_EQ(readFile(dir / "x.cre"), std::string(200000, 'c'));
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"x-c.rvh", "x.cre"}));
        }
    }
    EXPECT_FALSE(exportRvh(dir / "absent.cre", "absent.cre", "Name", dir / "x-c.rvh"));
}

} // namespace
} // namespace tavrin
