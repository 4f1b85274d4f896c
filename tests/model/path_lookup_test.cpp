#include "model/path_lookup.h"

#include "tests/model/builders.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A game folder as Linux installs leave it: names in every case.
class PathLookup : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file :
             {"CB_COW.CRE", "adangel.cre", "dialog.tlk", "characters/Foo.chr", "Portraits/x.bmp",
              "portraits/y.bmp", "Override/A.BMP", "OVERRIDE/b.bmp"}) {
            fs::create_directories((base / file).parent_path());
            testing::writeFile(base / file, file);
        }
    }
    testing::TempDir dir;
    fs::path base = dir.path();
};

TEST_F(PathLookup, ResolvesEachComponentWithoutRegardToCase) {
    struct Case {
        const char* relative;
        const char* found;
    };
    const Case cases[] = {
        {"Dialog.tlk", "dialog.tlk"},
        {"DIALOG.TLK", "dialog.tlk"},
        {"cb_cow.cre", "CB_COW.CRE"},
        {"adangel.cre", "adangel.cre"},
        {"Characters/FOO.CHR", "characters/Foo.chr"},
        // An exact name wins over one that differs only in case.
        {"Portraits/x.bmp", "Portraits/x.bmp"},
        {"portraits/y.bmp", "portraits/y.bmp"},
        // Without an exact name the first match in name order is taken.
        {"override/a.bmp", "OVERRIDE/a.bmp"},
        // The folder is found; a file to be created there keeps its own name.
        {"Characters/New.chr", "characters/New.chr"},
        // Nothing matches: the plain join.
        {"Sounds/Click.wav", "Sounds/Click.wav"},
        {"Dialog.tlk.bak", "Dialog.tlk.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findIgnoringCase(base, c.relative), base / c.found) << c.relative;
}

TEST_F(PathLookup, AFoundFileCanBeRead) {
    std::ifstream in(findIgnoringCase(base, "CHARACTERS/foo.CHR"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "characters/Foo.chr");
}

TEST_F(PathLookup, AMissingBaseGivesThePlainJoin) {
    EXPECT_EQ(findIgnoringCase(base / "nowhere", "Dialog.tlk"), base / "nowhere" / "Dialog.tlk");
}

TEST_F(PathLookup, ADanglingLinkKeepsItsExactName) {
    fs::create_symlink(base / "gone", base / "Dialog.TLK");
    EXPECT_EQ(findIgnoringCase(base, "Dialog.TLK"), base / "Dialog.TLK");
}

} // namespace
} // namespace tavrin
