// A section gets its controls when it is first shown; until then its values are the record's,
// saved, undone and listed as if its controls showed them.

#include "tests/editor/editor_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

// A control of each section the form builds when first shown, and the section's name.
struct SectionControl {
    const char* section;
    const char* control;
};
constexpr SectionControl kLazySections[] = {
    {"More Attributes", "cboClass"},
    {"Weapon Proficiencies", "cboWeaponProficiencies_0"},
    {"BG2 Weapon Proficiencies", "tblBg2Proficiencies"},
    {"(Base) Saving Throws", "txtSavThrows_0"},
    {"(Base) Resistances", "txtAttributes_17"},
    {"(Base) Thieving", "txtThief_0"},
    {"Spells", "lstvSpells"},
    {"Changes", "pnlChanges"},
};

class LazySectionsTest : public EditorTest {
protected:
    // Looked for without building anything, unlike the fixture's lookups.
    bool built(const char* control) const {
        return window_->findChild<QWidget*>(QString::fromLatin1(control)) != nullptr;
    }
    std::filesystem::path openThief() {
        CreatureBlock block = sampleCreature();
        block.u8(offsetOf("ClassCode"), 4); // Thief
        const auto file = putCharacterFile("thief.cre", creatureFile(block));
        openFile(file);
        ui_.clear();
        return file;
    }
    void undo() {
        giveWindowBack();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : window_, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // Gold, on the first section, left for the intelligence box.
    void typeGold(const QString& text) {
        giveWindowBack();
        typeInto(box(QStringLiteral("txtAttributes_13")), text,
                 box(QStringLiteral("txtAttributes_2")));
        QApplication::processEvents();
    }
    void saveAs(const std::filesystem::path& target) {
        ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
        saveFile(target);
    }
};

TEST_F(LazySectionsTest, ASectionIsBuiltOnlyWhenFirstShown) {
    showForm();
    EXPECT_FALSE(built("txtAttributes_0")); // before a file only the launcher shows
    EXPECT_FALSE(built("lstvInv"));
    openThief();
    EXPECT_TRUE(built("txtAttributes_0"));
    EXPECT_TRUE(built("lstvInv"));   // the inventory keeps the items of every record shown
    EXPECT_FALSE(built("frmState")); // the dialog of the state button comes with its section
    for (const SectionControl& lazy : kLazySections) {
        SCOPED_TRACE(lazy.section);
        EXPECT_FALSE(built(lazy.control));
        showSection(QString::fromLatin1(lazy.section));
        EXPECT_TRUE(built(lazy.control));
        EXPECT_TRUE(window_->findChild<QWidget*>(QString::fromLatin1(lazy.control))->isVisible());
    }
    EXPECT_TRUE(built("frmState"));
}

// Saved without any other section shown, the file comes back byte for byte but for the one
// edit; an edit undone leaves nothing to save.
TEST_F(LazySectionsTest, SectionsNotShownAreSavedAsTheyWere) {
    showForm();
    const auto original = openThief();
    const std::string bytes = readFile(original);
    typeGold(QStringLiteral("500"));
    EXPECT_TRUE(document().hasUnsavedWork());
    undo();
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("1234"));
    EXPECT_FALSE(document().hasUnsavedWork());
    const auto same = game_ / "Characters" / "same.cre";
    saveAs(same);
    EXPECT_EQ(readFile(same), bytes);

    typeGold(QStringLiteral("500"));
    const auto edited = game_ / "Characters" / "edited.cre";
    saveAs(edited);
    std::string expected = bytes;
    const auto gold = static_cast<std::size_t>(offsetOf("Gold"));
    expected.replace(gold, 4, std::string("\xF4\x01\x00\x00", 4));
    EXPECT_EQ(readFile(edited), expected);
    for (const SectionControl& lazy : kLazySections)
        EXPECT_FALSE(built(lazy.control)) << lazy.section;
}

// A section first shown after a save, an undo or another open shows the values of that moment,
// and its building is no change.
TEST_F(LazySectionsTest, ASectionShownLaterShowsTheCurrentValues) {
    showForm();
    openThief();
    typeGold(QStringLiteral("500"));
    saveAs(game_ / "Characters" / "saved.cre");
    showSection(QStringLiteral("(Base) Saving Throws"));
    EXPECT_EQ(box(QStringLiteral("txtSavThrows_3"))->text(), QStringLiteral("19"));
    EXPECT_FALSE(document().hasUnsavedWork());
    showSection(QStringLiteral("Changes"));
    EXPECT_EQ(control<QTreeWidget>(QStringLiteral("lstChanges"))->topLevelItemCount(), 0);

    // The class rules zero the skills of the thieving section not built yet, as one step.
    showSection(QStringLiteral("More Attributes"));
    choose(list(QStringLiteral("cboClass")), QStringLiteral("Fighter"));
    giveWindowBack();
    EXPECT_FALSE(built("txtThief_0"));
    EXPECT_FALSE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_TRUE(document().hasUnsavedWork());
    undo();
    EXPECT_EQ(list(QStringLiteral("cboClass"))->currentText(), QStringLiteral("Thief"));
    EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_FALSE(document().hasUnsavedWork());
    giveWindowBack();
    QTest::keyClick(window_, Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(list(QStringLiteral("cboClass"))->currentText(), QStringLiteral("Fighter"));
    const auto fighter = game_ / "Characters" / "fighter.cre";
    saveAs(fighter);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readFile(fighter)[static_cast<std::size_t>(offsetOf("ThiefSkills") + i)], 0);
    EXPECT_FALSE(built("txtThief_0"));
    showSection(QStringLiteral("(Base) Thieving"));
    EXPECT_FALSE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_EQ(box(QStringLiteral("txtThief_1"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(document().hasUnsavedWork());

    // Another file: a section not shown yet shows its values once it is.
    CreatureBlock other = sampleCreature();
    other.u8(offsetOf("Resistances"), 42);
    openDiscardingEdits(putCharacterFile("other.cre", creatureFile(other)));
    ui_.clear();
    EXPECT_FALSE(built("txtAttributes_17"));
    showSection(QStringLiteral("(Base) Resistances"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_17"))->text(), QStringLiteral("42"));
    EXPECT_FALSE(document().hasUnsavedWork());
}

// Undone while its section is not built, a value the class rules changed shows as it was.
TEST_F(LazySectionsTest, ASectionFirstShownAfterAnUndoShowsTheValuesUndone) {
    showForm();
    openThief();
    showSection(QStringLiteral("More Attributes"));
    choose(list(QStringLiteral("cboClass")), QStringLiteral("Fighter"));
    undo();
    ASSERT_FALSE(built("txtThief_0"));
    showSection(QStringLiteral("(Base) Thieving"));
    EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());
    EXPECT_EQ(box(QStringLiteral("txtThief_1"))->text(), QStringLiteral("33"));
    EXPECT_FALSE(document().hasUnsavedWork());
}

} // namespace
} // namespace tavrin::testing
