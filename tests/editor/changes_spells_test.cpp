// Memorised spells in the "Changes" section: a spell memorised and one forgotten through the
// Spells section are listed by name, and each taken back leaves the saved file as it was.

#include "tests/editor/editor_fixture.h"

#include "model/creature_sections.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

class ChangesSpellsTest : public EditorTest {
protected:
    void chooseSpell(const QString& code) {
        auto* spells = control<QTreeWidget>(QStringLiteral("lstvSpells"));
        const auto found = spells->findItems(code, Qt::MatchExactly, 3);
        ASSERT_EQ(found.size(), 1) << code.toStdString();
        QTest::mouseClick(spells->viewport(), Qt::LeftButton, {},
                          spells->visualItemRect(found.front()).center());
    }
    void takeBack(const QString& change) {
        auto* rows = control<QTreeWidget>(QStringLiteral("lstChanges"));
        const auto row = changesShown().indexOf(change);
        ASSERT_GE(row, 0) << change.toStdString();
        auto* button =
            qobject_cast<QPushButton*>(rows->itemWidget(rows->topLevelItem(int(row)), 3));
        ASSERT_NE(button, nullptr);
        click(button);
        QApplication::processEvents();
    }
};

const QString kMemorised = QStringLiteral("Memorised spell||Bless (priest 1)");
const QString kForgotten = QStringLiteral("Memorised spell|Cure Light Wounds (priest 1)|");

TEST_F(ChangesSpellsTest, AMemorisedAndAForgottenSpellAreListedAndTakenBackExactly) {
    struct Case {
        const char* what;
        QStringList takenBack;
        bool forgottenStays; // the saved file lacks the memorised Cure Light Wounds
    };
    const std::vector<Case> cases = {
        {"both taken back", {kMemorised, kForgotten}, false},
        {"the memorised one taken back", {kMemorised}, true},
    };
    showForm();
    // A ranger who knows Bless, Cure Light Wounds and a second level spell, with Cure Light
    // Wounds memorised.
    const std::string before = demoCharacter("Kaelis.chr");
    ASSERT_FALSE(before.empty());
    const CreatureSections read = readSections(before, 100);
    ASSERT_TRUE(read.editable()) << read.problem;
    ASSERT_EQ(read.memorized.size(), 1u);
    ASSERT_EQ(read.memorized[0].code(), "SPPR103");
    const auto file = putCharacterFile("Kaelis.chr", before);
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDiscardingEdits(file);
        showSection(QStringLiteral("Spells"));
        chooseSpell(QStringLiteral("SPPR101"));
        click(control<QPushButton>(QStringLiteral("cmdMemorize")));
        chooseSpell(QStringLiteral("SPPR103"));
        click(control<QPushButton>(QStringLiteral("cmdForget")));
        QApplication::processEvents();

        showSection(QStringLiteral("Changes"));
        EXPECT_EQ(changesShown(), (QStringList{kForgotten, kMemorised}));
        for (const QString& change : c.takenBack)
            takeBack(change);
        EXPECT_EQ(changesShown().contains(kForgotten), c.forgottenStays);
        EXPECT_FALSE(changesShown().contains(kMemorised));
        EXPECT_EQ(label(QStringLiteral("lblNoChanges"))->isVisible(), !c.forgottenStays);

        const auto saved = game_ / "Characters" / ("Kaelis" + std::to_string(++saves) + ".chr");
        ui_.answerMessage(MessageAnswer::Ok);
        saveFile(saved);
        ASSERT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
        const std::string after = readFile(saved);
        if (!c.forgottenStays) {
            EXPECT_EQ(after, before);
            continue;
        }
        CreatureSections expected = read;
        expected.removeMemorizedSpell(0);
        const auto laidOut = layOutSections(before, 100, expected);
        ASSERT_TRUE(laidOut);
        // Beside the sections, a save changes only fixed fields of the creature's header.
        EXPECT_EQ(after.substr(100 + kCreatureHeaderLength),
                  laidOut->substr(100 + kCreatureHeaderLength));
        EXPECT_EQ(after.size(), before.size() - kMemorizedSpellSize);
    }
}

} // namespace
} // namespace tavrin::testing
