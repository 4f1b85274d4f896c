// The one-field edits of tests/model/one_field_edit_test.cpp through tavrin-cli: every corpus
// creature and a character file made around each, saved by `set` after one edit, differs from
// its original in that field's bytes alone (and in those a rule derives from it). Each file
// takes every third edit, in turn, so that every file and every edit run, in a few seconds.

#include "tests/cli/cli_fixture.h"
#include "tests/model/one_field_edits.h"

#include <algorithm>

namespace tavrin::testing {
namespace {

class CliOneFieldEdit : public CliTest {
protected:
    void SetUp() override { SKIP_WITHOUT_CORPUS(); }
};

TEST_F(CliOneFieldEdit, EachSetChangesOnlyItsFieldAndWhatARuleDerives) {
    std::vector<std::filesystem::path> creatures;
    for (const auto& entry : std::filesystem::directory_iterator(corpusFolder() / "cre"))
        creatures.push_back(entry.path());
    std::ranges::sort(creatures);
    const auto out = dir / "saved";
    const std::vector<OneFieldEdit> edits = oneFieldEdits();
    std::size_t turn = 0;
    for (const auto& creature : creatures) {
        for (const bool character : {false, true}) {
            ++turn;
            const std::string original =
                character ? characterAround(readFile(creature), "Sir Reginald Fairweather")
                          : readFile(creature);
            const auto file = write(character ? "open.chr" : "open.cre", original);
            const int base = character ? 100 : 0;
            for (std::size_t e = turn % 3; e < edits.size(); e += 3) {
                const OneFieldEdit& edit = edits[e];
                SCOPED_TRACE(creature.filename().string() + (character ? " as .chr " : " ") +
                             edit.key);
                const std::string pair = std::string(edit.key) + "=" + std::to_string(edit.value);
                // Some values lie outside the window's ranges, which the edit does not test.
                const auto run = runInGame(
                    {"set", file.string(), "--output", out.string(), "--unchecked", pair});
                ASSERT_EQ(run.status, 0) << run.err;
                const std::string saved = readFile(out);
                EXPECT_EQ(valueAt(saved, static_cast<std::size_t>(base + edit.offset), edit.width,
                                  edit.isSigned),
                          edit.value);
                EXPECT_EQ(changedOutside(original, saved, base, spansOf(edit, character)),
                          std::vector<std::size_t>{});
            }
        }
    }
}

} // namespace
} // namespace tavrin::testing
