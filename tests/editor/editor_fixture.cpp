/*
 * Sets up a throwaway game folder and a record form on it, and drives the form's controls with
 * simulated mouse and key events. FormTest's constructor fills the folder and points the fake
 * platform at it; EditorTest::showForm builds window, form and document on its first call, and the
 * open and save helpers need that done. Dialogs and messages are answered from ui_, so an answer
 * is queued before the command that asks for it. sampleCreature supplies the record that tests
 * write into the folder and open.
 */
#include "tests/editor/editor_fixture.h"

#include "model/field_map.h"
#include "platform/sound.h"
#include "tables/code_tables.h"
#include "tables/proficiency_limits.h"
#include "tools/demo_game/demo_game.h"
#include "widgets/focus_order.h"
#include "widgets/twips.h"
#include "widgets/window_look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

// The main window's size, which the form's lists and panels are laid out in.
constexpr int kWindowWidthTwips = 6285;
constexpr int kWindowHeightTwips = 7535;

} // namespace

FormTest::FormTest() {
    for (const char* folder : {"Characters", "Portraits", "Override"})
        std::filesystem::create_directory(game_ / folder);
    // The order of the texts makes their references: 0 is "Gorion" and 1 "Gorion of Candlekeep",
    // which sampleCreature uses as its short and long name.
    writeFile(tlkPath(), TlkBuilder().text("Gorion").text("Gorion of Candlekeep").bytes());
    platform_.lookup.GameDirectory = game_.path();
}

FormTest::~FormTest() {
    // Runs after ~EditorTest has taken the form down. An answer left over means that a dialog the
    // test counted on never came.
    EXPECT_TRUE(ui_.allAnswersUsed()) << "a scripted answer was not asked for";
}

// Needs the QCoreApplication to exist already, so it can't serve static initialisers.
std::filesystem::path FormTest::binFolder() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

std::filesystem::path FormTest::programFolderWithNullSound(bool items, bool spells) {
    const std::filesystem::path folder = program_.path();
    std::filesystem::copy_file(binFolder() / "click.wav", folder / "click.wav",
                               std::filesystem::copy_options::overwrite_existing);
    writeFile(folder / "null_.wav", readFile(binFolder() / "click.wav"));
    // Unlike the click, the tables are copied without overwrite_existing, so asking for the same
    // one twice in a test throws.
    if (items)
        std::filesystem::copy_file(binFolder() / "bg2items.tv", folder / "bg2items.tv");
    if (spells)
        std::filesystem::copy_file(binFolder() / "bg2spells.tv", folder / "bg2spells.tv");
    return folder;
}

std::filesystem::path FormTest::putCharacterFile(const std::string& name,
                                                 const std::string& bytes) {
    const std::filesystem::path file = game_ / "Characters" / name;
    writeFile(file, bytes);
    return file;
}

// A failed ASSERT leaves only this helper; the calling test goes on after it. The same holds for
// typeInto and choose.
void FormTest::click(QWidget* target, Qt::MouseButton button) {
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, button);
}

void FormTest::typeInto(QLineEdit* target, const QString& text, QWidget* next) {
    ASSERT_NE(target, nullptr);
    // Read before the click, which gives the box the focus and would make this true every time.
    const bool focused = target->hasFocus();
    click(target);
    ASSERT_TRUE(target->hasFocus()) << target->objectName().toStdString();
    if (focused)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    // Text left unselected would stay and mix with the typed one. An empty box passes, as both
    // strings are empty.
    ASSERT_EQ(target->selectedText(), target->text()) << target->objectName().toStdString();
    QTest::keyClicks(target, text);
    // With no next box the focus stays here, so a check made on leaving the box has not run yet.
    if (next != nullptr)
        click(next);
}

void FormTest::choose(QComboBox* target, const QString& entry) {
    ASSERT_NE(target, nullptr);
    const int index = target->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << entry.toStdString();
    target->showPopup();
    QAbstractItemView* view = target->view();
    ASSERT_TRUE(view->isVisible());
    const QModelIndex item = view->model()->index(index, target->modelColumn());
    // An entry further down a long list has its rectangle outside the viewport until it is
    // scrolled to, and the click would miss it.
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The drop-down closing shows that the click was taken as a choice.
    ASSERT_FALSE(view->isVisible());
}

void FormTest::showEverySection() const {
    // Looked up directly, not through list(): control() calls this function when it finds nothing,
    // so a missing cboSection would recurse without end.
    auto* sections = root().findChild<QComboBox*>(QStringLiteral("cboSection"));
    ASSERT_NE(sections, nullptr);
    const int shown = sections->currentIndex();
    for (int i = 0; i < sections->count(); ++i)
        sections->setCurrentIndex(i);
    sections->setCurrentIndex(shown);
}

void FormTest::showSection(const QString& section) {
    choose(list(QStringLiteral("cboSection")), section);
}

void FormTest::giveWindowBack() const {
    // Pending events, such as those of a closing pop-up, are handled before the active window is
    // read; the second pass delivers what the activation posted.
    QApplication::processEvents();
    if (QApplication::activeWindow() != &root())
        QApplication::setActiveWindow(&root());
    QApplication::processEvents();
}

QStringList FormTest::changesShown() const {
    auto* rows = control<QTreeWidget>(QStringLiteral("lstChanges"));
    QStringList shown;
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = rows->topLevelItem(i);
        shown << row->text(0) + '|' + row->text(1) + '|' + row->text(2);
    }
    return shown;
}

void FormTest::expectOpenFileRequest(const ScriptedUi::Call& call) const {
    EXPECT_EQ(call.kind, ScriptedUi::Kind::OpenFile);
    EXPECT_EQ(call.request.title, QStringLiteral("Open File"));
    EXPECT_EQ(call.request.filter,
              QStringLiteral("BG Character or Creature File (*.chr; *.cre)|*.chr; *.cre|BG "
                             "Character File (*.chr)|*.chr|BG Creature File (*.cre)|*.cre"));
    EXPECT_EQ(call.request.initialFolder, QString::fromStdString((game_ / "Characters").string()));
    EXPECT_TRUE(call.request.initialName.isEmpty());
}

std::vector<std::string> FormTest::shownMessages() const {
    std::vector<std::string> shown;
    for (const ScriptedUi::Call& call : ui_.messages())
        shown.push_back((call.title + QLatin1Char('|') + call.text).toStdString());
    return shown;
}

// Writes the demo game into a folder that lives only for this call, hence bytes are returned and
// not a path. The file name alone is compared, in whatever subfolder it lies. An unknown name
// fails the test and gives an empty string.
std::string demoCharacter(std::string_view name) {
    TempDir prefix;
    const auto written = demo::writeDemoPrefix(prefix.path());
    EXPECT_TRUE(written) << written.error();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix.path()))
        if (entry.path().filename() == name)
            return readFile(entry.path());
    ADD_FAILURE() << "the demo game has no " << name;
    return {};
}

void expectWholeOrElided(const QLabel& label, const QString& lead, const QString& whole) {
    SCOPED_TRACE(label.objectName().toStdString() + " " + whole.toStdString());
    const int width = label.fontMetrics().horizontalAdvance(label.text());
    // The drawn text must fit the label in both cases, whole or elided.
    EXPECT_LE(width, label.contentsRect().width());
    if (label.text() == lead + whole) {
        // A tip left over from an earlier, longer text fails here.
        EXPECT_TRUE(label.toolTip().isEmpty());
    } else {
        EXPECT_TRUE(label.text().startsWith(lead));
        EXPECT_TRUE(label.text().contains(QChar(0x2026))); // the ellipsis
        EXPECT_EQ(label.toolTip(), whole);
    }
}

EditorTest::EditorTest() = default;

EditorTest::~EditorTest() {
    // The reverse of buildForm's order: the document was given the form and the form the window,
    // so each goes before what it was built on. window_ only points to what host_ owns.
    document_.reset();
    form_.reset();
    window_ = nullptr;
    host_.reset();
}

// As the main window builds its form and the start-up loads the tables.
void EditorTest::buildForm() {
    host_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window_ = host_.get();
    window_->setFixedSize(twipsToPixels(*window_, kWindowWidthTwips),
                          twipsToPixels(*window_, kWindowHeightTwips));
    applyWindowLook(*window_);
    form_ = std::make_unique<RecordForm>(
        *window_, ui_, [this] { PlayWave(platform_, binFolder(), soundRolesFor(0).ClickSound); });
    document_ = std::make_unique<Document>(ui_, *form_);
    document_->setGameDirectory(game_.path());
    document_->close();
    setReadingOrder(*window_);
    showFocusMarks(*window_);
    // A section's controls come when it is first shown, and take their place in the Tab order.
    QObject::connect(form_.get(), &RecordForm::sectionBuilt, window_,
                     [this](QWidget&) { setReadingOrder(*window_); });
    const std::filesystem::path folder = binFolder();
    // A table that fails to load ends the build here with form_ already set, so a later showForm
    // does not build again.
    ASSERT_TRUE(LoadItemCodeTable(folder / "bg2items.tv", form_->codeTables().items));
    LoadProficiencyLimits(folder / "bg2profs.tv", form_->codeTables().proficiencyLimits);
    ASSERT_TRUE(LoadSpellCodeTable(folder / "bg2spells.tv", form_->codeTables().spells));
    // Follows setGameDirectory, as the portraits come from the game's folder. A test that moves
    // the document to another game repeats this call, as EeGameTest does.
    form_->pointPortraitsAt(document_->portraitsFolder());
}

void EditorTest::showForm() {
    // Later calls keep the form and whatever is in it.
    if (!form_)
        buildForm();
    window_->show();
    window_->activateWindow();
    // A widget has the focus only in an active window, so the focus checks in typeInto rest on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
}

void EditorTest::openFile(const std::filesystem::path& file) {
    ui_.answerFile(QString::fromStdString(file.string()));
    document_->open();
}

void EditorTest::openDiscardingEdits(const std::filesystem::path& file) {
    // Queued only when the question will come; otherwise the unused answer would fail ~FormTest.
    if (document_->hasUnsavedWork())
        ui_.answerMessage(MessageAnswer::Yes); // "...OPEN ANOTHER FILE WITHOUT SAVING?"
    openFile(file);
}

void EditorTest::saveFile(const std::filesystem::path& target) {
    // Only the file dialog is answered here. The message after a completed save needs its own
    // answerMessage from the caller.
    ui_.answerFile(QString::fromStdString(target.string()));
    document_->save();
}

int offsetOf(std::string_view field, FileKind kind) {
    const FieldInfo* info = findField(field);
    EXPECT_NE(info, nullptr) << field;
    // An unknown field fails the test without stopping it, and 0 keeps the null info from being
    // read.
    return info == nullptr ? 0 : CreBaseOf(kind) + info->creatureOffset;
}

CreatureBlock sampleCreature(FileKind kind) {
    CreatureBlock block;
    // These are creature file offsets whatever kind is asked for; kind decides only where the slot
    // words go.
    const auto at = [](std::string_view field) { return offsetOf(field); };
    block.i32(at("LongNameRef"), 1).i32(at("ShortNameRef"), 0);
    block.i32(at("XpWorth"), 650).i32(at("Experience"), 89000).i32(at("Gold"), 1234);
    block.i32(at("StateFlags"), 9).i16(at("CurrentHp"), 45).i16(at("MaxHp"), 47);
    block.i16(at("AnimationId"), 0x6000);
    block.text(at("SmallPortrait"), "HEROS").text(at("LargePortrait"), "HEROL");
    block.u8(at("Reputation"), 100).i16(at("ArmorClass"), -2).u8(at("Thac0"), 15);
    block.u8(at("Attacks"), 2).u8(at("Lore"), 30);
    const std::uint8_t savingThrows[] = {8, 9, 13, 19, 20};
    for (int i = 0; i < 5; ++i)
        block.u8(at("SavingThrows") + i, savingThrows[i]);
    // Gives 60 for the first resistance up to 70 for the eleventh.
    for (int i = 0; i < 11; ++i)
        block.u8(at("Resistances") + i, static_cast<std::uint8_t>(60 + i));
    // FieldCheckTest expects numbers from this block back after a refused text, such as 21, 33 and
    // 42 here, so a change here needs one there.
    const std::uint8_t thiefSkills[] = {21, 33, 42, 57};
    for (int i = 0; i < 4; ++i)
        block.u8(at("ThiefSkills") + i, thiefSkills[i]);
    // 6 and 7 have no entry; their lists show the numbers.
    const std::uint8_t proficiencies[] = {2, 1, 0, 3, 5, 4, 6, 7};
    for (int i = 0; i < 8; ++i)
        block.u8(at("Proficiencies") + i, proficiencies[i]);
    block.u8(at("Levels"), 27).u8(at("Levels") + 1, 24).u8(at("Levels") + 2, 22);
    // The exceptional strength box shows only while the strength is 18, so 76 would be hidden with
    // another value.
    block.u8(at("Strength"), 18).u8(at("StrengthBonus"), 76).u8(at("Intelligence"), 12);
    block.u8(at("Wisdom"), 11).u8(at("Dexterity"), 16).u8(at("Constitution"), 17);
    block.u8(at("Charisma"), 10);
    block.u8(at("RacialEnemy"), 129).i16(at("Specialty"), 0x4001).u8(at("EnemyAlly"), 2);
    block.u8(at("General"), 1).u8(at("Race"), 1).u8(at("ClassCode"), 12).u8(at("Gender"), 1);
    block.u8(at("Alignment"), 0x11);
    const int items = static_cast<int>(kDefaultItemsOffset);
    block.items(items, {{"SW1H01", 0, 0}, {"POTN08", 5, 0}});
    // Behind the two entries in a creature file, 80 bytes before them in a character file.
    const int slotWords = kind == FileKind::Creature ? items + 40 : items - 80;
    // Each word holds the index of an item entry, or -1 for an empty slot: word 9 points to SW1H01
    // and word 21 to POTN08.
    for (int k = 0; k < 38; ++k)
        block.i16(slotWords + 2 * k, k == 9 ? 0 : k == 21 ? 1 : -1);
    return block;
}

} // namespace tavrin::testing
