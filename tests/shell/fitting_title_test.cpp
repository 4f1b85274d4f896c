// The title shows a file name that does not fit elided, its tool tip holding it whole. Laid
// out with the longest names of the corpus.

#include "tests/shell/window_fixture.h"

#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// The longest file name of a corpus folder.
std::string longestNameIn(const fs::path& folder) {
    std::string longest;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().size() > longest.size())
            longest = entry.path().filename().string();
    return longest;
}

class FittingTextTest : public WindowTest {};

TEST_F(FittingTextTest, TheFileNameIsElidedInTheMiddleWithTheWholeNameAsToolTip) {
    const fs::path corpus = fs::path(TAVRIN_CORPUS_DIR) / "cre";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    startWindow();
    const std::string longest = longestNameIn(corpus);
    const std::string names[] = {longest, "a_much_longer_name_than_any_" + longest};
    for (const std::string& name : names) {
        fs::copy_file(corpus / longest, game_ / "Characters" / name,
                      fs::copy_options::overwrite_existing);
        openDiscardingEdits(game_ / "Characters" / name);
        expectWholeOrElided(*label(QStringLiteral("lblCurrent")),
                            QStringLiteral("File Being Edited: "), QString::fromStdString(name));
    }
    // The longer one cannot fit: its middle goes.
    const QString shown = label(QStringLiteral("lblCurrent"))->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("File Being Edited: a_much")));
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(longest.substr(longest.size() - 4))));
}

} // namespace
} // namespace tavrin::testing
