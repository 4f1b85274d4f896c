// Opening files with the document's open and what the panels then show.

#include "tests/editor/editor_fixture.h"

#include "model/field_map.h"
#include "tables/ui/frm_state.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace tavrin::testing {
namespace {

using OpenTest = EditorTest;

struct Shown {
    const char* control;
    const char* text;
};

// The caller passes the lookup, so line edits and combo boxes share this loop. EXPECT lets the
// loop go on after a mismatch, so one run reports each wrong control by its name.
void expectTexts(std::initializer_list<Shown> expected,
                 const std::function<QString(const QString&)>& textOf) {
    for (const Shown& shown : expected)
        EXPECT_EQ(textOf(QString::fromLatin1(shown.control)), QString::fromLatin1(shown.text))
            << shown.control;
}

// The document's open asks for a file in the game's Characters folder and the form shows
// every value of it.
TEST_F(OpenTest, OpeningAFileShowsEveryValueOfIt) {
    const auto file = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
    showForm();
    openFile(file);

    expectOpenFileRequest(ui_.calls()[0]);
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(document().title(), QStringLiteral("hero.cre"));
    EXPECT_EQ(list(QStringLiteral("cboSection"))->currentText(), QStringLiteral("Attributes"));
    EXPECT_TRUE(list(QStringLiteral("cboSection"))->hasFocus());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(widget(QStringLiteral("fraSection_%1").arg(i))->isVisible(), i == 0) << i;
    EXPECT_TRUE(box(QStringLiteral("txtName"))->isEnabled());

    // No two of the values below are equal, so a box filled from another box's field fails, and a
    // swap of two fields fails in both boxes.
    const auto boxText = [this](const QString& name) { return box(name)->text(); };
    // Every box, each with a value of its own.
    expectTexts(
        {{"txtName", "Gorion"},      {"txtAttributes_0", "18"},     {"txtAttributes_1", "76"},
         {"txtAttributes_2", "12"},  {"txtAttributes_3", "11"},     {"txtAttributes_4", "16"},
         {"txtAttributes_5", "17"},  {"txtAttributes_6", "10"},     {"txtAttributes_7", "45"},
         {"txtAttributes_8", "47"},  {"txtAttributes_9", "-2"},     {"txtAttributes_10", "15"},
         {"txtAttributes_11", "30"}, {"txtAttributes_12", "89000"}, {"txtAttributes_13", "1234"},
         {"txtAttributes_14", "27"}, {"txtAttributes_15", "24"},    {"txtAttributes_16", "22"},
         {"txtAttributes_17", "60"}, {"txtAttributes_18", "61"},    {"txtAttributes_19", "62"},
         {"txtAttributes_20", "63"}, {"txtAttributes_21", "64"},    {"txtAttributes_22", "65"},
         {"txtAttributes_23", "66"}, {"txtAttributes_24", "67"},    {"txtAttributes_25", "68"},
         {"txtAttributes_26", "69"}, {"txtAttributes_27", "70"},    {"txtExpWorth", "650"},
         {"txtAnimate", "6000"},     {"txtSavThrows_0", "8"},       {"txtSavThrows_1", "9"},
         {"txtSavThrows_2", "13"},   {"txtSavThrows_3", "19"},      {"txtSavThrows_4", "20"},
         {"txtThief_0", "21"},       {"txtThief_1", "33"},          {"txtThief_2", "42"},
         {"txtThief_3", "57"}},
        boxText);
    EXPECT_TRUE(box(QStringLiteral("txtAttributes_1"))->isVisibleTo(window_));

    const auto listText = [this](const QString& name) { return list(name)->currentText(); };
    expectTexts({{"cboAttacks", "2"},
                 {"cboAlignment", "Lawful Good"},
                 {"cboClass", "Ranger"},
                 {"cboRacialEnemy", "Troll"},
                 {"cboSex", "Male"},
                 {"cboRace", "Human"},
                 {"cboEA", "PC"},
                 {"cboRep", "True"}, // a reputation below 110 shows "True"
                 {"cboSpecialty", "Non-Specialized"},
                 {"cboWeaponProficiencies_0", "2"},
                 {"cboWeaponProficiencies_1", "1"},
                 {"cboWeaponProficiencies_2", "0"},
                 {"cboWeaponProficiencies_3", "3"},
                 {"cboWeaponProficiencies_4", "5"},
                 {"cboWeaponProficiencies_5", "4"},
                 {"cboWeaponProficiencies_6", "6"},
                 {"cboWeaponProficiencies_7", "7"}},
                listText);

    // A ranger: racial enemy, Fallen and thieving, but no specialty.
    showSection(QStringLiteral("More Attributes"));
    EXPECT_TRUE(list(QStringLiteral("cboRacialEnemy"))->isVisible());
    EXPECT_TRUE(list(QStringLiteral("cboRep"))->isVisible());
    EXPECT_FALSE(list(QStringLiteral("cboSpecialty"))->isVisible());
    EXPECT_TRUE(widget(QStringLiteral("fraSection_5"))->isEnabled());

    QLabel* state = label(QStringLiteral("lblState"));
    EXPECT_EQ(state->text(), QStringLiteral("Not Normal"));
    EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(0xFF, 0x70, 0x70));
    auto* frmState = window_->findChild<FrmState*>();
    ASSERT_NE(frmState, nullptr);
    // Bits 0 and 3 make 1 + 8 = 9. All 32 boxes are compared, so a box ticked by mistake fails as
    // much as one left out.
    for (int bit = 0; bit < 32; ++bit)
        EXPECT_EQ(frmState->chkState[static_cast<std::size_t>(bit)]->isChecked(),
                  bit == 0 || bit == 3)
            << bit;

    auto* inventory = control<QTreeWidget>(QStringLiteral("lstvInv"));
    EXPECT_EQ(inventory->topLevelItem(9)->text(0), QStringLiteral("Weapon 1"));
    EXPECT_EQ(inventory->topLevelItem(9)->text(3), QStringLiteral("SW1H01"));
    EXPECT_EQ(inventory->topLevelItem(21)->text(1), QStringLiteral("5"));
    EXPECT_EQ(inventory->topLevelItem(21)->text(3), QStringLiteral("POTN08"));
    EXPECT_TRUE(inventory->topLevelItem(0)->text(3).isEmpty());

    EXPECT_EQ(label(QStringLiteral("lblPortraitS"))->text(), QStringLiteral("HEROS.bmp"));
    EXPECT_EQ(label(QStringLiteral("lblPortraitL"))->text(), QStringLiteral("HEROL.bmp"));
}

// The name references of a creature as tavrin-cli show reads them: -1 is the table's reference
// for no text, another negative one asks for reference 0; a negative short name takes the long.
TEST_F(OpenTest, ACreatureShowsTheNameItsReferencesGive) {
    // The short reference is tried first and gives way to the long one when it is negative. In the
    // first case both are -1, so there is no text. In the second, -2 gives way to -4, which is
    // negative but not -1 and so reads reference 0, "Gorion". In the third, -1 gives way to 1, the
    // long name.
    const struct {
        std::int32_t longRef, shortRef;
        const char* name;
    } cases[] = {{-1, -1, "<No Text>"}, {-4, -2, "Gorion"}, {1, -1, "Gorion of Candlekeep"}};
    showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFile(putCharacterFile("named.cre",
                                  creatureFile(sampleCreature()
                                                   .i32(offsetOf("LongNameRef"), c.longRef)
                                                   .i32(offsetOf("ShortNameRef"), c.shortRef))));
        EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QString::fromLatin1(c.name));
    }
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& colour) {
    // Undoes the sRGB curve for one channel from 0 to 1, the range redF() and its siblings return.
    // Dark values lie on a straight line; above 0.03928 the power curve takes over.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1. The highest contrast ratio is
    // then 1.05 / 0.05 = 21.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// "Normal" and "Not Normal" stand out from the brightest pixel of the panel behind them by at
// least 4.5:1.
TEST_F(OpenTest, TheStateWordIsReadableOnItsPanel) {
    showForm();
    showSection(QStringLiteral("More Attributes"));
    QLabel* state = label(QStringLiteral("lblState"));
    for (const std::int32_t flags : {9, 0}) {
        SCOPED_TRACE(flags);
        openDiscardingEdits(putCharacterFile(
            "state.cre", creatureFile(sampleCreature().i32(offsetOf("StateFlags"), flags))));
        showSection(QStringLiteral("More Attributes"));
        const QColor text = state->palette().color(QPalette::WindowText);
        // The label must be out of the picture, or its own bright letters would count as
        // background. Its geometry is relative to its parent, so the rectangle grabbed from the
        // frame is right as long as the label is a direct child of fraSection_1.
        state->hide();
        const QImage behind = widget(QStringLiteral("fraSection_1"))
                                  ->grab(state->geometry())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        state->show();
        double brightest = 0;
        for (int y = 0; y < behind.height(); ++y)
            for (int x = 0; x < behind.width(); ++x)
                brightest = std::max(brightest, luminance(behind.pixelColor(x, y)));
        // The text is in the numerator, so it has to be the lighter of the two; dark text on a
        // light panel gives less than 1. The green of "Normal", 0x00C000, has a luminance of about
        // 0.377, so the panel may reach about 0.427 / 4.5 - 0.05 = 0.045.
        EXPECT_GE((luminance(text) + 0.05) / (brightest + 0.05), 4.5)
            << state->text().toStdString();
    }
}

struct CodeCase {
    const char* field;
    int code;
    const char* list;
    const char* text;
    int entry; // -1: none chosen
};

// A code without an entry shows as its number with index -1, but 0 depends on the field: class,
// race and gender show nothing, while alignment, EnemyAlly and RacialEnemy show "0". Specialty has
// a fallback instead: an unlisted value such as 12345 chooses entry 0, "Non-Specialized".
TEST_F(OpenTest, CodesWithoutAnEntryShowAsTheirNumber) {
    const CodeCase cases[] = {
        {"ClassCode", 201, "cboClass", "LONG_SWORD", 79},
        {"ClassCode", 202, "cboClass", "LONG_BOW", 80},
        {"ClassCode", 21, "cboClass", "21", -1},
        {"ClassCode", 0, "cboClass", "", -1},
        {"Race", 114, "cboRace", "114", -1},
        {"Race", 149, "cboRace", "SHADOW", 69}, // the second "SHADOW"
        {"Race", 0, "cboRace", "", -1},
        {"Gender", 6, "cboSex", "6", -1},
        {"Gender", 0, "cboSex", "", -1},
        {"Alignment", 0, "cboAlignment", "0", -1},
        {"EnemyAlly", 0, "cboEA", "0", -1},
        {"RacialEnemy", 0, "cboRacialEnemy", "0", -1},
        {"Proficiencies", 7, "cboWeaponProficiencies_0", "7", -1},
        {"Specialty", 16384, "cboSpecialty", "Generalist", 9},
        {"Specialty", 12345, "cboSpecialty", "Non-Specialized", 0},
        {"Specialty", 0, "cboSpecialty", "Non-Specialized", 0},
    };
    showForm();
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.code));
        CreatureBlock block = sampleCreature();
        // Specialty takes 16 bits: cut to one byte, 16384 (0x4000) would become 0 and the value
        // under test would be lost. The string_view makes the comparison go by characters, not by
        // pointer.
        if (std::string_view(c.field) == "Specialty")
            block.i16(offsetOf(c.field), static_cast<std::int16_t>(c.code));
        else
            block.u8(offsetOf(c.field), static_cast<std::uint8_t>(c.code));
        openFile(putCharacterFile("codes.cre", creatureFile(block)));
        QComboBox* shown = list(QString::fromLatin1(c.list));
        EXPECT_EQ(shown->currentText(), QString::fromLatin1(c.text));
        // The index is checked as well because the text can be ambiguous: "SHADOW" occurs twice in
        // the race list, and choosing by text could land on the first one instead of entry 69.
        EXPECT_EQ(shown->currentIndex(), c.entry);
    }
}

// The box depends on the strength alone, not on the stored bonus: it goes away at 17 although the
// block still holds a bonus, and at 18 it stays even for a bonus of 0.
TEST_F(OpenTest, TheExceptionalStrengthShowsOnlyForEighteen) {
    showForm();
    QLineEdit* bonus = box(QStringLiteral("txtAttributes_1"));
    CreatureBlock block = sampleCreature();
    openFile(putCharacterFile("a.cre", creatureFile(block.u8(offsetOf("Strength"), 18))));
    EXPECT_TRUE(bonus->isVisible());
    openFile(putCharacterFile("b.cre", creatureFile(block.u8(offsetOf("Strength"), 17))));
    EXPECT_FALSE(bonus->isVisible());
    // The setters change the block itself, so the 17 of the file before is still in it and has to
    // be set back to 18.
    block.u8(offsetOf("Strength"), 18).u8(offsetOf("StrengthBonus"), 0);
    openFile(putCharacterFile("c.cre", creatureFile(block)));
    EXPECT_TRUE(bonus->isVisible());
    EXPECT_EQ(bonus->text(), QStringLiteral("0"));
}

TEST_F(OpenTest, ShowsAnimationAndStateFlagsByTheirOwnRules) {
    showForm();
    CreatureBlock block = sampleCreature();
    // -1 fills the 16 bits of the animation, which shows as the hex digits FFFF and not as a
    // signed number. The smallest 32-bit integer has bit 31 alone set, which a test for flags
    // greater than 0 would miss. It is written as a subtraction because 2147483648 does not fit an
    // int.
    block.i16(offsetOf("AnimationId"), -1).i32(offsetOf("StateFlags"), -2147483647 - 1);
    openFile(putCharacterFile("flags.cre", creatureFile(block)));
    EXPECT_EQ(box(QStringLiteral("txtAnimate"))->text(), QStringLiteral("FFFF"));
    auto* frmState = window_->findChild<FrmState*>();
    for (int bit = 0; bit < 32; ++bit)
        EXPECT_EQ(frmState->chkState[static_cast<std::size_t>(bit)]->isChecked(), bit == 31);
    EXPECT_EQ(label(QStringLiteral("lblState"))->text(), QStringLiteral("Not Normal"));

    openFile(putCharacterFile("normal.cre", creatureFile(block.i32(offsetOf("StateFlags"), 0))));
    EXPECT_EQ(label(QStringLiteral("lblState"))->text(), QStringLiteral("Normal"));
    EXPECT_EQ(label(QStringLiteral("lblState"))->palette().color(QPalette::WindowText),
              QColor(0, 0xC0, 0));
}

// bytes is a std::string because some contents hold zero bytes, at which a plain C string would
// end. message is the title and the text joined by a bar, the form shownMessages() gives.
struct RefusedCase {
    const char* what;
    std::string bytes;
    const char* message;
};

// hero.cre is opened once and stays the document throughout. A refused file must not replace its
// title, its values or the visibility of its boxes, so a failure after the form was partly filled
// would show up here.
TEST_F(OpenTest, ARefusedOrFailedOpenLeavesTheEditorAsItWas) {
    CreatureBlock tooMany = sampleCreature();
    tooMany.items(static_cast<int>(kDefaultItemsOffset),
                  std::vector<Item>(39, Item{"POTN08", 1, 0}));
    CreatureBlock block = sampleCreature();
    // The first case overwrites the 8 bytes at offset 100, where the creature signature follows
    // the character header, so the outer signature is right and the inner one wrong. The fourth
    // has the right signature but no content. The last has a valid signature too, and is refused
    // with the other message for its number of items.
    const RefusedCase cases[] = {
        {"a character header without its creature block",
         characterFile(block, "Imoen", "CHR V2.0").replace(100, 8, "XXX V1.0"),
         "Wrong File Type|This is not a BG2 Character File."},
        {"another signature", "CRE V2.2" + std::string(800, '\0'),
         "Wrong File Type|This is not a BG2 Character or Creature File."},
        {"an empty file", "", "Wrong File Type|This is not a BG2 Character or Creature File."},
        {"a creature signature and nothing more", "CRE V1.0",
         "Wrong File Type|This is not a BG2 Character or Creature File."},
        {"39 item entries", creatureFile(tooMany), "FILE ERROR|File Open Error...try again."},
    };
    showForm();
    openFile(putCharacterFile("hero.cre", creatureFile(block)));
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing drops the messages of the case before, so the list compared below holds just
        // this one. The answer is queued before the open, because the message is asked for during
        // it.
        ui_.clear();
        ui_.answerMessage(MessageAnswer::Ok);
        openFile(putCharacterFile("refused.cre", c.bytes));
        EXPECT_EQ(shownMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Gorion"));
        EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("18"));
        EXPECT_EQ(document().title(), QStringLiteral("hero.cre"));
        // The exceptional strength of the open file stays in view too.
        EXPECT_TRUE(box(QStringLiteral("txtAttributes_1"))->isVisible());
        EXPECT_EQ(box(QStringLiteral("txtAttributes_1"))->text(), QStringLiteral("76"));
    }
    // A name that names no file is refused like a file of another kind.
    ui_.clear();
    ui_.answerMessage(MessageAnswer::Ok);
    openFile(game_ / "Characters" / "nobody.cre");
    EXPECT_EQ(
        shownMessages(),
        std::vector<std::string>{"Wrong File Type|This is not a BG2 Character or Creature File."});
    // A failed open must leave no file behind, as opening the name for writing would.
    EXPECT_FALSE(std::filesystem::exists(game_ / "Characters" / "nobody.cre"));
}

TEST_F(OpenTest, AFifoIsNamedAndRefusedWithoutWaiting) {
    showForm();
    openFile(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    const auto fifo = game_ / "Characters" / "pipe.cre";
    // Opening a pipe for reading normally waits until a writer comes, and here none does, so an
    // open without a look at the file type would hang the test. Mode 0644 lets the owner read it,
    // so permissions are not the reason for the refusal.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ui_.clear();
    // Two messages come, first one that names the path and then the general one, and an answer is
    // queued for each.
    ui_.answerMessage(MessageAnswer::Ok);
    ui_.answerMessage(MessageAnswer::Ok);
    openFile(fifo);
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{"FILE ERROR|" + fifo.string() + " is not a regular file",
                                        "FILE ERROR|File Open Error...try again."}));
    EXPECT_EQ(document().title(), QStringLiteral("hero.cre"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(OpenTest, AMissingDialogTableIsReportedAndTheCreatureStillOpens) {
    // The name is looked up by reference in this table, so it is what goes missing. The strength
    // is stored in the creature file itself and still shows.
    std::filesystem::remove(tlkPath());
    const auto file = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
    showForm();
    ui_.answerMessage(MessageAnswer::Ok);
    openFile(file);
    const auto messages = ui_.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Error Message"));
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("There has been an error in the program. The specific information for "
                       "this error is as follows:\r")));
    EXPECT_TRUE(box(QStringLiteral("txtName"))->text().isEmpty());
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("18"));
}

TEST_F(OpenTest, TheEmptySectionEntryShowsTheAttributes) {
    showForm();
    openFile(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    // Starts from another section, since with frame 0 already in front the return to it would not
    // be seen.
    showSection(QStringLiteral("Custom Portraits"));
    EXPECT_TRUE(widget(QStringLiteral("fraSection_6"))->isVisible());
    // Choosing the empty entry does not leave the list blank: its text goes back to "Attributes"
    // along with the frame.
    showSection(QString());
    QComboBox* sections = list(QStringLiteral("cboSection"));
    EXPECT_EQ(sections->currentText(), QStringLiteral("Attributes"));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(widget(QStringLiteral("fraSection_%1").arg(i))->isVisible(), i == 0) << i;
}

} // namespace
} // namespace tavrin::testing
