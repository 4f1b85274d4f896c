// Saving and exporting through the document, checked in the bytes of the saved files.

#include "tests/editor/editor_fixture.h"

#include "model/dialog_tlk.h"
#include "model/field_map.h"
#include "widgets/twips.h"

#include <QMenu>
#include <QTest>

#include <system_error>

namespace tavrin::testing {
namespace {

class SaveTest : public EditorTest {
protected:
    std::filesystem::path openSample(const std::string& name = "hero.cre") {
        const auto file = putCharacterFile(name, creatureFile(sampleCreature()));
        openDiscardingEdits(file);
        return file;
    }

    // Answers the save's closing message and saves.
    void saveCompleting(const std::filesystem::path& target) {
        ui_.answerMessage(MessageAnswer::Ok);
        saveFile(target);
        EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    }

    // Into the name box, letters no key of the test's keyboard has among them.
    void typeLetters(const QString& name) {
        click(box(QStringLiteral("txtName")));
        box(QStringLiteral("txtName"))->selectAll();
        box(QStringLiteral("txtName"))->insert(name);
        click(box(QStringLiteral("txtAttributes_0")));
    }
    void typeIntoList(QComboBox* target, const QString& text) {
        ASSERT_NE(target, nullptr);
        click(target->lineEdit());
        target->lineEdit()->selectAll();
        QTest::keyClicks(target->lineEdit(), text);
    }
};

using ChangedOnDisk = SaveTest;

std::string patched(const std::string& bytes,
                    std::initializer_list<std::pair<int, std::int64_t>> bytesAt) {
    ByteImage image;
    image.put(0, bytes);
    for (const auto& [offset, value] : bytesAt)
        image.u8(static_cast<std::size_t>(offset), static_cast<std::uint8_t>(value));
    return image.bytes();
}

TEST_F(SaveTest, EditsReachTheSavedFileAndEveryOtherByteStaysAsItWas) {
    showForm();
    const auto original = openSample();
    const std::string before = readFile(original);

    typeInto(box(QStringLiteral("txtAttributes_0")), QStringLiteral("17"),
             box(QStringLiteral("txtAttributes_9")));
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99999"),
             box(QStringLiteral("txtAttributes_9")));
    showSection(QStringLiteral("More Attributes"));
    choose(list(QStringLiteral("cboClass")), QStringLiteral("Fighter"));
    choose(list(QStringLiteral("cboAlignment")), QStringLiteral("Chaotic Evil"));

    const auto target = game_ / "Characters" / "hero2.cre";
    saveCompleting(target);

    const ScriptedUi::Call& dialog = ui_.calls()[ui_.calls().size() - 2];
    EXPECT_EQ(dialog.kind, ScriptedUi::Kind::SaveFile);
    EXPECT_EQ(dialog.request.title, QStringLiteral("Save File"));
    EXPECT_EQ(dialog.request.filter, QStringLiteral("BG Creature File (*.cre)|*.cre"));
    EXPECT_EQ(dialog.request.initialName, QStringLiteral("hero"));
    EXPECT_EQ(dialog.request.defaultSuffix, QStringLiteral("cre")); // the open file's own
    // The game's Characters folder, whatever folder a file was opened from before.
    EXPECT_EQ(dialog.request.initialFolder,
              QString::fromStdString((game_ / "Characters").string()));

    const int gold = offsetOf("Gold");
    const int thief = offsetOf("ThiefSkills");
    const std::string expected =
        patched(before, {{offsetOf("Strength"), 17},
                         {offsetOf("StrengthBonus"), 0}, // hidden with strength 17
                         {gold, 99999 & 0xFF},
                         {gold + 1, (99999 >> 8) & 0xFF},
                         {gold + 2, (99999 >> 16) & 0xFF},
                         {offsetOf("ClassCode"), 2},
                         {offsetOf("RacialEnemy"), 0}, // a fighter has none
                         {thief, 0},                   // nor thieving skills
                         {thief + 1, 0},
                         {thief + 2, 0},
                         {thief + 3, 0},
                         {offsetOf("Alignment"), 0x33}});
    EXPECT_EQ(readFile(target), expected);
    EXPECT_EQ(readFile(original), before);
    EXPECT_EQ(document().title(), QStringLiteral("hero2.cre"));
    // Saved: nothing is unsaved.
    EXPECT_FALSE(document().hasUnsavedWork());
}

TEST_F(SaveTest, AnUntouchedCreatureIsSavedByteForByteItsKitIncluded) {
    showForm();
    const auto original = openSample();
    const auto target = game_ / "Characters" / "copy.cre";
    saveCompleting(target);
    EXPECT_EQ(readFile(target), readFile(original));
    EXPECT_EQ(numberAt(readFile(target), static_cast<std::size_t>(offsetOf("Specialty")), 2),
              0x4001);
}

TEST_F(SaveTest, ARenamedCreatureGetsItsNameAppendedToTheDialogTable) {
    showForm();
    openSample();
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xzar"),
             box(QStringLiteral("txtAttributes_4")));
    ui_.answerMessage(MessageAnswer::Ok); // "Updating DIALOG.TLK"
    const auto target = game_ / "Characters" / "xzar.cre";
    saveCompleting(target);
    const auto messages = shownMessages();
    EXPECT_EQ(messages[messages.size() - 2], "|Updating DIALOG.TLK");

    const std::string saved = readFile(target);
    EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(offsetOf("LongNameRef")), 4), 2);
    EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(offsetOf("ShortNameRef")), 4), 3);
    const std::vector<std::uint32_t> references = {2, 3};
    EXPECT_EQ(readTexts(tlkPath(), references), (std::vector<std::string>{"Xzar", "Xzar"}));

    // Saved once, the same name is not appended again.
    const std::string table = readFile(tlkPath());
    saveCompleting(target);
    EXPECT_EQ(readFile(tlkPath()), table);
}

TEST_F(SaveTest, AFailedSaveLeavesTheRecordSoTheNextSaveStillRenames) {
    showForm();
    openSample();
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xzar"),
             box(QStringLiteral("txtAttributes_4")));
    ui_.answerMessage(MessageAnswer::Ok); // "Updating DIALOG.TLK"
    ui_.answerMessage(MessageAnswer::Ok); // the failure
    saveFile(game_ / "no such folder" / "xzar.cre");
    // The reason on a second line: the file and the system's words.
    EXPECT_EQ(shownMessages().back(),
              "FILE ERROR|File Save Error...try again.\r\n" +
                  (game_ / "no such folder" / "xzar.cre").string() + ": " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_EQ(document().title(), QStringLiteral("hero.cre"));

    ui_.answerMessage(MessageAnswer::Ok); // "Updating DIALOG.TLK" again
    const auto target = game_ / "Characters" / "xzar.cre";
    saveCompleting(target);
    const std::string saved = readFile(target);
    const std::vector<std::uint32_t> references = {
        static_cast<std::uint32_t>(
            numberAt(saved, static_cast<std::size_t>(offsetOf("LongNameRef")), 4)),
        static_cast<std::uint32_t>(
            numberAt(saved, static_cast<std::size_t>(offsetOf("ShortNameRef")), 4))};
    EXPECT_EQ(readTexts(tlkPath(), references), (std::vector<std::string>{"Xzar", "Xzar"}));
}

TEST_F(SaveTest, WhatIsTypedIsStoredByTheCaptureRules) {
    showForm();
    openSample();
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("  Xzar  "),
             box(QStringLiteral("txtAttributes_0")));
    typeInto(box(QStringLiteral("txtAttributes_0")), QStringLiteral("18.0"), nullptr);
    // Eighteen: the focus went on to the exceptional strength.
    typeInto(box(QStringLiteral("txtAttributes_1")), QStringLiteral("100"),
             box(QStringLiteral("txtAttributes_9")));
    showSection(QStringLiteral("More Attributes"));
    ui_.answerMessage(MessageAnswer::Ok); // the levels note
    typeInto(box(QStringLiteral("txtAttributes_14")), QStringLiteral("3.5"),
             box(QStringLiteral("txtExpWorth")));
    typeInto(box(QStringLiteral("txtAnimate")), QStringLiteral("ffff"),
             box(QStringLiteral("txtExpWorth")));
    ui_.answerMessage(MessageAnswer::Ok); // "Updating DIALOG.TLK": the name changed
    const auto target = game_ / "Characters" / "typed.cre";
    saveCompleting(target);

    const std::string saved = readFile(target);
    const auto at = [](std::string_view field) {
        return static_cast<std::size_t>(offsetOf(field));
    };
    EXPECT_EQ(numberAt(saved, at("Strength"), 1, false), 18);
    EXPECT_EQ(numberAt(saved, at("StrengthBonus"), 1, false), 100);
    EXPECT_EQ(numberAt(saved, at("Levels"), 1, false), 4); // a half rounds to the even neighbour
    EXPECT_EQ(numberAt(saved, at("AnimationId"), 2), -1);
    const std::vector<std::uint32_t> references = {
        static_cast<std::uint32_t>(numberAt(saved, at("ShortNameRef"), 4))};
    EXPECT_EQ(readTexts(tlkPath(), references), std::vector<std::string>{"Xzar"});
}

struct RefusedText {
    const char* control;
    const char* text;
    const char* message;
};

// A letter that Windows-1252 cannot hold would be saved as "?": the save is refused, in a
// character file as in a creature file, and nothing is written, Dialog.tlk included.
// "Save As" onto another character's file asks before replacing it; the open file itself and a
// new name ask nothing.
TEST_F(SaveTest, SavingOverAnotherExistingFileAsksFirst) {
    showForm();
    const auto hero = openSample();
    const auto other = putCharacterFile("other.cre", "another character's bytes");
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_12")));

    ui_.clear();
    ui_.answerMessage(MessageAnswer::No);
    saveFile(other);
    ASSERT_EQ(ui_.messages().size(), 1u);
    const auto question = ui_.messages().back();
    EXPECT_EQ(question.text,
              QStringLiteral("other.cre already exists.\r\nDo you want to replace it?"));
    EXPECT_EQ(question.title, QStringLiteral("Save File"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(readFile(other), "another character's bytes");
    EXPECT_EQ(document().title(), QStringLiteral("hero.cre"));

    ui_.answerMessage(MessageAnswer::Yes);
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    saveFile(other);
    EXPECT_EQ(readFile(other).substr(0, 8), "CRE V1.0");
    EXPECT_EQ(document().title(), QStringLiteral("other.cre"));

    // Onto the open file itself, and under a new name, nothing is asked.
    ui_.clear();
    ui_.answerMessage(MessageAnswer::Ok);
    saveFile(other);
    ui_.answerMessage(MessageAnswer::Ok);
    saveFile(game_ / "Characters" / "new.cre");
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{"FILE SAVE|Save completed successfully!",
                                        "FILE SAVE|Save completed successfully!"}));
    EXPECT_TRUE(std::filesystem::exists(hero));
}

// The export asks before it replaces a package.
TEST_F(SaveTest, ExportingOverAnExistingPackageAsksFirst) {
    showForm();
    const auto hero = openSample();
    const auto package = game_ / "hero-c.rvh";
    writeFile(package, "an older package");
    ui_.answerFile(QString::fromStdString(hero.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    ui_.answerFile(QString::fromStdString(package.string()));
    ui_.answerMessage(MessageAnswer::No);
    ASSERT_EQ(document().save(), Outcome::Done);
    EXPECT_EQ(document().exportRvh(), Outcome::Cancelled);
    const auto question = ui_.messages().back();
    EXPECT_EQ(question.text,
              QStringLiteral("hero-c.rvh already exists.\r\nDo you want to replace it?"));
    EXPECT_EQ(question.title, QStringLiteral("Export CRE to RVH file"));
    EXPECT_EQ(readFile(package), "an older package");
}

TEST_F(SaveTest, ALetterTheFileCannotHoldRefusesTheSave) {
    showForm();
    const auto creature = openSample();
    const auto character =
        putCharacterFile("hero.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    const std::string tlkBefore = readFile(tlkPath());
    for (const auto& file : {creature, character}) {
        SCOPED_TRACE(file.filename().string());
        openDiscardingEdits(file);
        const std::string before = readFile(file);
        typeLetters(QStringLiteral("Łukasz €"));
        ui_.clear();
        ui_.answerMessage(MessageAnswer::Ok);
        EXPECT_EQ(document().save(), Outcome::Failed);
        EXPECT_EQ(
            shownMessages(),
            std::vector<std::string>{
                "Value Not Valid|Name holds the letter \"Ł\", which a BG2 file cannot hold."});
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(readFile(tlkPath()), tlkBefore);
        EXPECT_TRUE(box(QStringLiteral("txtName"))->hasFocus());
    }
    // "€" is a letter of Windows-1252 and is saved.
    typeLetters(QStringLiteral("Imoen €"));
    ui_.answerFile(QString::fromStdString(character.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    EXPECT_EQ(document().save(), Outcome::Done);
    EXPECT_EQ(readFile(character).substr(8, 8), std::string("Imoen \x80\0", 8));
}

TEST_F(SaveTest, ATextThatCannotBeSavedRefusesTheSaveAndWritesNothing) {
    const RefusedText cases[] = {
        {"txtExpWorth", "abc", "Exp. Worth holds \"abc\", which cannot be saved."},
        {"txtAnimate", "123456789",
         "Animation holds \"123456789\", which cannot be saved."}, // beyond 32 bits
        {"cboClass", "Wizard", "Class holds \"Wizard\", which cannot be saved."},
        {"cboSex", "300", "Gender holds \"300\", which cannot be saved."},
        {"cboRace", "2.5", "Race holds \"2.5\", which cannot be saved."},
    };
    showForm();
    for (const RefusedText& c : cases) {
        SCOPED_TRACE(c.control);
        openSample();
        showSection(QStringLiteral("More Attributes"));
        const QString name = QString::fromLatin1(c.control);
        if (auto* listed = window_->findChild<QComboBox*>(name))
            typeIntoList(listed, QString::fromLatin1(c.text));
        else
            typeInto(box(name), QString::fromLatin1(c.text), nullptr);
        const auto target = game_ / "Characters" / "refused.cre";
        ui_.clear();
        ui_.answerMessage(MessageAnswer::Ok);
        // Refused before the save dialog opens: no name is asked for in vain.
        EXPECT_EQ(document().save(), Outcome::Failed);
        ASSERT_EQ(ui_.calls().size(), 1u);
        const auto refusal = ui_.messages().back();
        EXPECT_EQ(refusal.title, QStringLiteral("Value Not Valid"));
        EXPECT_EQ(refusal.text, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal.buttons, MessageButtons::Ok);
        EXPECT_FALSE(std::filesystem::exists(target));
        // The refused box has the focus, its whole text selected for typing over.
        QLineEdit* text =
            name.startsWith(QStringLiteral("cbo")) ? list(name)->lineEdit() : box(name);
        EXPECT_EQ(text->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(text->hasFocus());
        EXPECT_EQ(text->selectedText(), text->text());
    }
    // A weapon proficiency names its weapon.
    openSample();
    showSection(QStringLiteral("Weapon Proficiencies"));
    typeIntoList(list(QStringLiteral("cboWeaponProficiencies_1")), QStringLiteral("x"));
    // Refused from another section: the section of the refused list shows again.
    showSection(QStringLiteral("Attributes"));
    ui_.answerMessage(MessageAnswer::Ok);
    EXPECT_EQ(document().save(), Outcome::Failed);
    EXPECT_EQ(shownMessages().back(),
              "Value Not Valid|Small Sword holds \"x\", which cannot be saved.");
    EXPECT_TRUE(widget(QStringLiteral("fraSection_2"))->isVisible());
    EXPECT_TRUE(list(QStringLiteral("cboWeaponProficiencies_1"))->lineEdit()->hasFocus());
}

struct SpecialtyCase {
    const char* what;
    int classCode;
    int specialty;
    const char* chosenClass;       // nullptr: the class stays
    const char* chosenSpecialties; // chosen in this order, separated by '|'
    int saved;
};

TEST_F(SaveTest, AKitSurvivesUntilAnotherSpecialtyIsChosen) {
    const SpecialtyCase cases[] = {
        {"a fighter's kit", 2, 0x4001, nullptr, "", 0x4001},
        {"a fighter without specialty", 2, 0, nullptr, "", 0},
        {"a mage's kit, the class chosen again", 1, 0x4001, "Mage", "", 0x4001},
        {"a school replaced by Non-Specialized", 1, 64, nullptr, "Non-Specialized", 16384},
        {"a school dropped by a class without one", 1, 64, "Cleric", "", 16384},
        {"a kit replaced by a school", 1, 0x4001, nullptr, "Abjurer", 64},
        {"a kit replaced, then Non-Specialized", 1, 0x4001, nullptr, "Abjurer|Non-Specialized",
         16384},
        {"Generalist", 1, 0x4000, nullptr, "", 16384},
    };
    showForm();
    for (const SpecialtyCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureBlock block = sampleCreature();
        block.u8(offsetOf("ClassCode"), static_cast<std::uint8_t>(c.classCode));
        block.i16(offsetOf("Specialty"), static_cast<std::int16_t>(c.specialty));
        openFile(putCharacterFile("kit.cre", creatureFile(block)));
        showSection(QStringLiteral("More Attributes"));
        if (c.chosenClass != nullptr)
            choose(list(QStringLiteral("cboClass")), QString::fromLatin1(c.chosenClass));
        for (const QString& school :
             QString::fromLatin1(c.chosenSpecialties).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            choose(list(QStringLiteral("cboSpecialty")), school);
        const auto target = game_ / "Characters" / "kit2.cre";
        std::filesystem::remove(target); // a new file each time: replacing one would ask
        saveCompleting(target);
        EXPECT_EQ(numberAt(readFile(target), static_cast<std::size_t>(offsetOf("Specialty")), 2),
                  c.saved);
    }
}

TEST_F(SaveTest, CodesWithoutAnEntryAreWrittenBackUnchanged) {
    showForm();
    CreatureBlock block = sampleCreature();
    block.u8(offsetOf("Race"), 114).u8(offsetOf("Gender"), 6).u8(offsetOf("Alignment"), 0);
    block.u8(offsetOf("EnemyAlly"), 0).u8(offsetOf("Proficiencies") + 2, 9);
    const auto original = putCharacterFile("odd.cre", creatureFile(block));
    openFile(original);
    const auto target = game_ / "Characters" / "odd2.cre";
    saveCompleting(target);
    EXPECT_EQ(readFile(target), readFile(original));

    // A class shared by two entries stores its code from either.
    block.u8(offsetOf("ClassCode"), 201);
    openFile(putCharacterFile("sword.cre", creatureFile(block)));
    showSection(QStringLiteral("More Attributes"));
    EXPECT_EQ(list(QStringLiteral("cboClass"))->currentText(), QStringLiteral("LONG_SWORD"));
    choose(list(QStringLiteral("cboClass")), QStringLiteral("YUANTI"));
    std::filesystem::remove(target); // a new file: replacing one would ask
    saveCompleting(target);
    EXPECT_EQ(numberAt(readFile(target), static_cast<std::size_t>(offsetOf("ClassCode")), 1, false),
              201);
}

// Another program, the game or a restore changed the file between the open and the save: the
// save asks before it replaces it, No the default, and only Yes writes the values shown.
TEST_F(ChangedOnDisk, TheSaveAsksBeforeReplacingIt) {
    showForm();
    const auto file = openSample();
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("999"),
             box(QStringLiteral("txtAttributes_9")));
    CreatureBlock other = sampleCreature();
    other.i32(offsetOf("Experience"), 5);
    const std::string changed = creatureFile(other);
    writeFile(file, changed);

    const std::string question =
        "Save File|hero.cre changed on disk since it was opened. Replace it with the values shown?";
    ui_.clear();
    ui_.answerMessage(MessageAnswer::No);
    saveFile(file);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{question});
    EXPECT_EQ(ui_.messages().back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(readFile(file), changed);

    ui_.answerMessage(MessageAnswer::Yes);
    saveCompleting(file);
    const std::string saved = readFile(file);
    EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(offsetOf("Gold")), 4), 999);
    EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(offsetOf("Experience")), 4), 89000);

    // Saved, the file is the one last written: the next save asks nothing.
    ui_.clear();
    saveCompleting(file);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"FILE SAVE|Save completed successfully!"});
}

// A renamed creature's save writes Dialog.tlk too: a table changed since the open is asked
// about by its name.
TEST_F(ChangedOnDisk, ATableARenameWritesIsAskedAboutToo) {
    showForm();
    const auto file = openSample();
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xzar"),
             box(QStringLiteral("txtAttributes_4")));
    const std::string table =
        TlkBuilder().text("Gorion").text("Gorion of Candlekeep").text("New").bytes();
    writeFile(tlkPath(), table);
    const std::string before = readFile(file);
    ui_.clear();
    ui_.answerMessage(MessageAnswer::No);
    saveFile(file);
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{"Save File|" + tlkPath().filename().string() +
                                       " changed on disk since it was opened. Replace it with "
                                       "the values shown?"});
    EXPECT_EQ(readFile(tlkPath()), table);
    EXPECT_EQ(readFile(file), before);
}

// After a restore put another copy of the open file in place, the editor offers to open it
// again; Yes shows what the file now holds.
TEST_F(ChangedOnDisk, ARestoreThatReplacedTheOpenFileOffersToOpenItAgain) {
    showForm();
    const auto file = openSample();
    // A restore that left the open file alone asks nothing.
    document().offerReopenAfterRestore();
    CreatureBlock restored = sampleCreature();
    restored.i32(offsetOf("Gold"), 4242);
    writeFile(file, creatureFile(restored));

    ui_.clear();
    ui_.answerMessage(MessageAnswer::Yes);
    document().offerReopenAfterRestore();
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{
                  "Restore|Restore replaced hero.cre, the file being edited. Open it again?"});
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("4242"));
    EXPECT_FALSE(document().hasUnsavedWork());

    // Read again, the save asks nothing.
    ui_.clear();
    saveCompleting(file);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"FILE SAVE|Save completed successfully!"});
    EXPECT_EQ(readFile(file), creatureFile(restored));
}

// A female character saved from the window gets the female voice: the window's gender reaches
// the save.
TEST_F(SaveTest, AWindowSaveOfAFemaleCharacterGivesHerTheFemaleSounds) {
    showForm();
    const auto file =
        putCharacterFile("Imoen.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    const std::string before = readFile(file);
    openFile(file);
    showSection(QStringLiteral("More Attributes"));
    choose(list(QStringLiteral("cboSex")), QStringLiteral("Female"));
    saveCompleting(file);
    const std::string saved = readFile(file);
    const std::vector<std::pair<int, int>> sounds = {
        {0xBC, 108},  {0xC0, 109},  {0xC4, 110},  {0xC8, 107},  {0xEC, 118},
        {0xF0, 119},  {0xF4, 111},  {0x10C, 112}, {0x110, 113}, {0x114, 114},
        {0x124, 115}, {0x128, 116}, {0x12C, 117}};
    for (const auto& [at, reference] : sounds)
        EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(100 + at), 4), reference + 13) << at;
    EXPECT_EQ(numberAt(saved, 100 + 0x275, 1, false), 2); // the gender
    EXPECT_EQ(numberAt(saved, 100 + 0x237, 1, false), 2); // the sex byte the game reads
}

// A rename from the window with dialogF.tlk beside Dialog.tlk appends the name to both.
TEST_F(SaveTest, AWindowRenameKeepsDialogFTlkInStep) {
    const auto female = game_ / "dialogF.tlk";
    writeFile(female, TlkBuilder().text("Gorion").text("Gorion of Candlekeep").bytes());
    showForm();
    const auto file = openSample();
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xzar"),
             box(QStringLiteral("txtAttributes_4")));
    ui_.answerMessage(MessageAnswer::Ok); // "Updating DIALOG.TLK"
    saveCompleting(file);
    const std::string saved = readFile(file);
    EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(offsetOf("LongNameRef")), 4), 2);
    EXPECT_EQ(numberAt(saved, static_cast<std::size_t>(offsetOf("ShortNameRef")), 4), 3);
    const std::string expected =
        tlkWithAppended({"Gorion", "Gorion of Candlekeep"}, {"Xzar", "Xzar"});
    EXPECT_EQ(readFile(tlkPath()), expected);
    EXPECT_EQ(readFile(female), expected);
}

} // namespace
} // namespace tavrin::testing
