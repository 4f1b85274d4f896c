#pragma once

#include "editor/field_rules.h"
#include "model/character_record.h"
#include "model/character_writer.h"
#include "model/field_map.h"
#include "model/game_files.h"
#include "tables/code_tables.h"
#include "tables/field_changes.h"
#include "tables/proficiency_limits.h"
#include "tables/ui/code_names.h"
#include "tables/ui/game_code_names.h"
#include "tables/ui/game_items.h"
#include "tables/value_tables.h"

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavrin {

class ChangesPanel;
class EditHistory;
class Bg2ProficienciesPanel;
class FrmState;
class InventoryPanel;
class SpellsPanel;
class PortraitsPanel;
class SectionPanel;
class Ui;

// The index of each box of txtAttributes, as its objectName shows it ("txtAttributes_7").
namespace attribute {
inline constexpr int Strength = 0;
inline constexpr int StrengthBonus = 1;
inline constexpr int Intelligence = 2;
inline constexpr int Wisdom = 3;
inline constexpr int Dexterity = 4;
inline constexpr int Constitution = 5;
inline constexpr int Charisma = 6;
inline constexpr int CurrentHp = 7;
inline constexpr int MaxHp = 8;
inline constexpr int ArmorClass = 9;
inline constexpr int Thac0 = 10;
inline constexpr int Lore = 11;
inline constexpr int Experience = 12;
inline constexpr int Gold = 13;
inline constexpr int FirstLevel = 14;      // three boxes
inline constexpr int FirstResistance = 17; // eleven boxes
} // namespace attribute

// The index of each label of lblAttributes that the form changes.
namespace attributeLabel {
inline constexpr int StrengthBonus = 1;
inline constexpr int Fallen = 26;
inline constexpr int Specialty = 27;
} // namespace attributeLabel

// The section panels by their index (fraSection_N); cboSection lists them in the order of
// positionOf.
namespace section {
inline constexpr int Thieving = 5;
inline constexpr int Portraits = 6;
inline constexpr int Inventory = 7;
inline constexpr int Launcher = 8;
inline constexpr int Bg2Proficiencies = 9;
inline constexpr int Spells = 10;
inline constexpr int Changes = 11;
inline constexpr int Count = 12;
// The place of a panel in cboSection, and the panel at a place.
int positionOf(int panel);
int panelAt(int position);
} // namespace section

// The code tables the form shows the inventory by; the start-up loads them.
struct CodeTables {
    ItemCodeTable items;
    SpellCodeTable spells;
    ProficiencyLimits proficiencyLimits; // empty: 0 to 5 stars for every class
};

// The editing part of the main window: the name and section row, the section panels with their
// boxes and lists, the checks a box gets when it loses the focus, and the class rules. Values
// move between a record and the boxes through one table of rows, in both directions.
class RecordForm final : public QObject {
    Q_OBJECT
public:
    // Builds the controls into the window; clickSound is played by the form's buttons.
    RecordForm(QWidget& window, Ui& ui, std::function<void()> clickSound);
    ~RecordForm() override;

    CodeTables& codeTables() { return codeTables_; }
    bool pointPortraitsAt(const std::filesystem::path& folder);

    // The record onto the form. The form keeps the record: choosing a class clears its racial
    // enemy, as a fresh read fixes its portrait names.
    void ShowRecord(CharacterRecord& record, bool FreshRead, const GameFiles& files);
    // Values onto the form, the open file's record staying as it was read: an undo or a redo.
    void showValues(const CharacterRecord& values);
    // The form's values, none while a box or list holds a text that cannot be taken.
    std::optional<CharacterRecord> currentValues() const;
    // What differs from the file as last opened or saved, as the "Changes" section lists it.
    std::vector<FieldChange> unsavedChanges() const;
    EditHistory& history() { return *history_; }
    QWidget& window() { return window_; }
    // A value that cannot be saved and the control that holds it.
    struct Refusal {
        CaptureFailure failure;
        QWidget* control;
    };
    // The form's values in a copy of the shown record; the record itself is untouched.
    std::expected<CharacterRecord, Refusal> CaptureRecord() const;
    // The same for a save: a value that cannot be saved refuses it with the "Value Not Valid"
    // message that names its box, and the box gets the focus with its text selected.
    std::optional<CharacterRecord> captureForSave();

    // The sections as a save laid them out: the same entries at the saved file's places.
    void takeSavedSections(const CreatureSections& sections) { sections_ = sections; }
    // What the form now shows is what was last opened or saved.
    void markShownAsSaved();
    // No file on the form: its boxes empty, the launcher shown, nothing to save.
    void close();
    // The form differs from what was last opened or saved: a box, a list, a state check box,
    // the animation or a portrait choice. False before a file is opened.
    bool hasUnsavedWork() const;

    // Whether the open file is a character file: it limits the name and picks the portraits.
    void setCharacterFile(bool characterFile) { characterFile_ = characterFile; }
    // How the game holds names: in UTF-8 a character's name must fit its field in bytes.
    void setTextEncoding(TextEncoding encoding) { encoding_ = encoding; }
    // The box being edited, checked as if the focus had left it; false when its text was
    // refused (and put back), which refuses the save too.
    bool checkFocusedBox();
    // The first section, the section list focused.
    void showFirstSection();
    // The label-buttons' outlines fall back to the idle colour.
    void resetOutlines();
    // The form's dialogs: the state flags dialog, and the animation picker while it is open.
    QWidget* stateDialog() const;
    QWidget* animationPicker() const { return frmAnimate_.data(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A section's controls were built, on its first show: the window's filters and reading
    // order take them in.
    void sectionBuilt(QWidget& panel);

private:
    // One box or list and the field it stands for: how the field is shown in it and how its text
    // is taken back (false when the text cannot be). A row of a section not built yet has no
    // control: its value stays as last shown.
    struct FieldRow {
        QWidget* control;
        std::function<void(const CharacterRecord&)> show;
        std::function<bool(CharacterRecord&)> take;
        bool pending = false;
        // The values a pending row stands for in shownValues: two for a list.
        int shownCount = 1;
        const FieldInfo* field = nullptr;
        int index = 0;
    };
    FieldRow pendingRow(const FieldInfo& field, int index);
    // The value a pending row holds, as its control would take it.
    std::int64_t pendingValue(const FieldRow& row) const;
    // The specialty entry shown, or to be shown once its list is built.
    int specialtyShown() const;
    // Marks a value of shownValues that stands for a section not built yet.
    static constexpr char16_t kPendingMark = u'\x01';
    std::vector<FieldRow> fieldRows();
    FieldRow rowFor(const FieldInfo& field, int index, QWidget* control);
    // Why the name box's text cannot be saved as the open file's name, nullopt when it can.
    std::optional<std::string> nameRefusal(const std::string& name) const;

    // Layout: the row above the panels and one function per panel.
    void layOutTopRow();
    void layOutSections();
    void layOutAttributesPanel(QWidget& panel);
    void layOutMoreAttributesPanel(QWidget& panel);
    void layOutProficienciesPanel(QWidget& panel);
    void layOutSavingThrowsPanel(QWidget& panel);
    void layOutResistancesPanel(QWidget& panel);
    void layOutThievingPanel(QWidget& panel);
    void showEmptyState();
    void showEmptyValues();
    void showOnForm(CharacterRecord& record, bool FreshRead);
    void showChanges();
    void takeBack(const FieldChange& change);
    void showSection(int position);
    // The panel's controls, built on its first show: the window starts faster and lighter.
    void buildSection(int panel);
    void layOutSection(int panel);
    // The values and state of a section just built: the record last shown, the saved texts.
    void showBuiltSection(int panel, const std::vector<std::size_t>& newRows);
    bool built(int panel) const { return built_[static_cast<std::size_t>(panel)]; }

    // A box and the label that names it in the "Value Not Valid" message.
    QLineEdit* addTextBox(QWidget& panel, const QString& name, QLabel* caption,
                          const QString& toolTip, const QRect& twips);
    QComboBox* addList(QWidget& panel, const QString& name, QLabel* caption, CodedList list,
                       const QRect& twips);
    // txtAttributes(index) and lblAttributes(index), kept at their index and named by it.
    QLineEdit* addAttributeBox(QWidget& panel, int index, QLabel* caption, const QString& toolTip,
                               const QRect& twips);
    QLabel* addAttributeLabel(QWidget& panel, int index, const QString& text, const QRect& twips,
                              Qt::Alignment alignment = Qt::AlignLeft);

    void showExceptionalStrength(bool shown);
    void hideExceptionalStrength();
    void applyClassRules();
    // The class-dependent controls by the entry shown after a record was shown.
    void showClassControls(const CharacterRecord& record);

    // Field checks on focus loss, for the boxes and lists under root.
    void installFieldChecks(QWidget& root);
    void guardLists(QWidget& root);
    bool endClassTyping(QObject& classText, QEvent& event);
    // True when the check explained itself in a message box: the text was refused or cut.
    bool checkBox(QLineEdit& box);
    // The text a box goes back to when what is typed is refused: the one shown or last accepted.
    QString acceptedText(const QLineEdit& box) const;
    void acceptText(QLineEdit& box, const QString& text);
    void acceptShownTexts();
    bool checkStrengthBox();
    void selectTextOfFocusTarget();
    bool isCheckedBox(const QObject* object) const;
    bool selectsAllOnFocus(const QObject* object) const;

    QWidget& window_;
    Ui& ui_;
    std::function<void()> clickSound_;
    CodeTables codeTables_;
    CharacterRecord* record_ = nullptr; // the shown record, owned by the open document
    bool characterFile_ = false;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    // A specialty without an entry (a kit) shown as "Non-Specialized": kept by the capture
    // until another entry is chosen.
    std::optional<std::int16_t> unlistedSpecialty_;

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblSection = nullptr;
    QComboBox* cboSection = nullptr;
    std::array<SectionPanel*, section::Count> fraSection{};
    std::array<bool, section::Count> built_{};
    // The values last put on the form: where a section not built yet takes its values from.
    CharacterRecord shown_;
    // A record is on the form (not the empty state).
    bool open_ = false;

    // lblAttributes has gaps where the form has no label of that index.
    std::array<QLineEdit*, 28> txtAttributes{};
    std::array<QLabel*, 28> lblAttributes{};
    QComboBox* cboAttacks = nullptr;
    QComboBox* cboAlignment = nullptr;
    QComboBox* cboRep = nullptr;
    QComboBox* cboClass = nullptr;
    QComboBox* cboSpecialty = nullptr;
    QComboBox* cboRacialEnemy = nullptr;
    QLabel* lblRacialEnemy = nullptr;
    QComboBox* cboSex = nullptr;
    QComboBox* cboRace = nullptr;
    QComboBox* cboEA = nullptr;
    QLineEdit* txtExpWorth = nullptr;
    QLabel* lblState = nullptr;
    QPushButton* cmdState = nullptr;
    QLineEdit* txtAnimate = nullptr;
    QPushButton* cmdAnimate = nullptr;
    std::array<QComboBox*, 8> cboWeaponProficiencies{};
    std::array<QLineEdit*, 5> txtSavThrows{};
    std::array<QLineEdit*, 7> txtThief{};
    PortraitsPanel* portraits_ = nullptr;
    InventoryPanel* inventory_ = nullptr;
    Bg2ProficienciesPanel* bg2Proficiencies_ = nullptr;
    SpellsPanel* spells_ = nullptr;
    // The shown record's sections as the panels edit them; the capture takes them.
    CreatureSections sections_;
    TableCodeNames codeNames_{codeTables_.items, codeTables_.spells};
    ChangesPanel* changes_ = nullptr;
    EditHistory* history_ = nullptr;
    // The portraits' folders of the shown file.
    GameFiles files_;
    // The form's values as last opened or saved, the "Changes" section's "Was".
    std::optional<CharacterRecord> savedRecord_;
    // The player's own game (its chitin.key, BIFFs and override), read again when a record of
    // another game is shown; its names come first, the tables' where the game has none.
    std::unique_ptr<GameItems> game_;
    std::unique_ptr<GameCodeNames> gameNames_;
    void useGame(const GameFiles& files, const CreatureSections& sections);
    FrmState* frmState = nullptr;
    QPointer<QDialog> frmAnimate_;
    // Built once the controls exist, in the order the record is shown and taken back.
    std::vector<FieldRow> rows_;
    // Every value the form would save, as text; compared with the values last opened or saved.
    QStringList shownValues() const;
    std::optional<QStringList> savedValues_;

    // The last text each checked box showed or accepted.
    QHash<const QLineEdit*, QString> accepted_;
    // The label that names each box and editable list.
    QHash<const QWidget*, const QLabel*> captions_;
    // A box whose focus came from a mouse press selects its text once that press is handled.
    QLineEdit* selectOnRelease_ = nullptr;
    // While a check runs, the focus moves it makes check nothing more.
    bool checking_ = false;
    // While the class list takes a typed text, its choice runs no class rules.
    bool classTyped_ = false;
    // The levels note is shown on the first click into a level box of the run.
    bool levelsNoteShown_ = false;
};

} // namespace tavrin
