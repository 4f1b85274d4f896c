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

// The label shows `whole` after `lead`, or elides it and holds it whole in its tool tip.
void expectWholeOrElided(const QLabel& label, const QString& lead, const QString& whole) {
    SCOPED_TRACE(label.objectName().toStdString() + " " + whole.toStdString());
    const int width = label.fontMetrics().horizontalAdvance(label.text());
    EXPECT_LE(width, label.contentsRect().width());
    if (label.text() == lead + whole) {
        EXPECT_TRUE(label.toolTip().isEmpty());
    } else {
        EXPECT_TRUE(label.text().startsWith(lead));
        EXPECT_TRUE(label.text().contains(QChar(0x2026))); // the ellipsis
        EXPECT_EQ(label.toolTip(), whole);
    }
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
