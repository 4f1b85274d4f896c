#pragma once

#include "editor/field_rules.h"
#include "model/character_record.h"
#include "model/character_writer.h"
#include "platform/sound.h"
#include "tables/code_tables.h"
#include "tables/value_tables.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <expected>
#include <filesystem>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace tavrin {

class DragBand;
class FrmState;
class ImageButton;
class InventoryPanel;
class Platform;
class PortraitsPanel;
class SectionPanel;
class Ui;

// The program's one editing window: borderless, without a task-bar button. It owns the open
// file's record and the editor state for the whole run.
class FrmMain final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6285;
    static constexpr int kHeightTwips = 7535;

    // programFolder holds bg2items.tv, bg2spells.tv and the sounds.
    FrmMain(Ui& ui, Platform& platform, std::filesystem::path programFolder,
            QWidget* parent = nullptr);
    ~FrmMain() override;

    // The start-up sequence, run once before the window is shown. False when the program must
    // end at once.
    bool Load();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout: the chrome, the row above the panels, and one function per panel.
    void layOutChrome();
    void layOutTopRow();
    void layOutSections();
    void layOutAttributesPanel(QWidget& panel);
    void layOutMoreAttributesPanel(QWidget& panel);
    void layOutProficienciesPanel(QWidget& panel);
    void layOutSavingThrowsPanel(QWidget& panel);
    void layOutResistancesPanel(QWidget& panel);
    void layOutThievingPanel(QWidget& panel);
    void showEmptyState();

    // A box and the label that names it in the "Value Not Valid" message.
    QLineEdit* addTextBox(QWidget& panel, const QString& name, QLabel* caption,
                          const QString& toolTip, const QRect& twips);
    QComboBox* addList(QWidget& panel, const QString& name, QLabel* caption, CodedList list,
                       const QRect& twips);
    // txtAttributes(index) and lblAttributes(index), kept at their index and named by it
    // ("txtAttributes_7").
    QLineEdit* addAttributeBox(QWidget& panel, int index, QLabel* caption, const QString& toolTip,
                               const QRect& twips);
    QLabel* addAttributeLabel(QWidget& panel, int index, const QString& text, const QRect& twips,
                              Qt::Alignment alignment = Qt::AlignLeft);

    // Commands.
    void openFile();
    void saveFile();
    void exportToRvh();
    void resetRecord();
    void exitProgram();
    void saveButtonReleased(Qt::MouseButton button);

    // Moving values between the record and the form.
    void ShowRecord(bool FreshRead);
    // The form's values in a copy of the record; the record itself is untouched.
    std::expected<CharacterRecord, CaptureFailure> CaptureRecord() const;

    // Sections and class rules.
    void showSection(int position);
    void applyClassRules();

    // Field checks on focus loss.
    void installFieldChecks();
    // True when the check explained itself in a message box.
    bool checkBox(QLineEdit& box);
    bool checkStrengthBox();
    void checkFocusedBox();
    void selectTextOfFocusTarget();
    bool isCheckedBox(const QObject* object) const;
    bool selectsAllOnFocus(const QObject* object) const;

    // The label-buttons' outlines fall back to the idle colour.
    void resetOutlines();
    void play(const std::string& sound);
    void setCurrentTitle(const QString& title);
    SaveFacts saveFacts() const;
    QString savedFileSuffix() const;
    // A file or folder of the game, found without regard to the case of its name.
    std::filesystem::path inGameFolder(const std::filesystem::path& relative) const;

    Ui& ui_;
    Platform& platform_;
    std::filesystem::path programFolder_;
    SoundRoles sounds_;
    std::filesystem::path GameDirectory;
    ItemCodeTable itemCodes_;
    SpellCodeTable spellCodes_;

    // The open file and the editor state beside it.
    CharacterRecord record_;
    FileKind kind_ = FileKind::Creature;
    std::filesystem::path CurrentFile;
    QString CurrentTitle;
    bool IsSaved = true;
    bool SaveSucceeded = false;
    // A specialty without an entry (a kit) shown as "Non-Specialized": kept by the capture
    // until another entry is chosen.
    std::optional<std::int16_t> unlistedSpecialty_;

    // Chrome.
    QPixmap background_;
    DragBand* lblTop = nullptr;
    QLabel* lblCurrent = nullptr;
    ImageButton* imgOpenBut = nullptr;
    ImageButton* imgSaveBut = nullptr;
    ImageButton* imgHelpBut = nullptr;
    ImageButton* imgAboutBut = nullptr;
    ImageButton* imgResetBut = nullptr;
    ImageButton* imgBackupBut = nullptr;
    ImageButton* imgRestoreBut = nullptr;
    ImageButton* imgExitBut = nullptr;
    ImageButton* imgMinBut = nullptr;
    QLabel* imgSaveDis = nullptr;
    QLabel* imgResetDis = nullptr;
    QMenu* mnuDropDown = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExportRVH = nullptr;

    // Above the panels.
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblSection = nullptr;
    QComboBox* cboSection = nullptr;
    std::array<SectionPanel*, 9> fraSection{};

    // The editing panels. lblAttributes has gaps where the form has no label of that index.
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
    std::array<QLineEdit*, 4> txtThief{};
    PortraitsPanel* portraits_ = nullptr;
    InventoryPanel* inventory_ = nullptr;
    FrmState* frmState = nullptr;

    // The label that names each box and editable list.
    QHash<const QWidget*, const QLabel*> captions_;
    // A box whose focus came from a mouse press selects its text once that press is handled.
    QLineEdit* selectOnRelease_ = nullptr;
    // While a check runs, the focus moves it makes check nothing more.
    bool checking_ = false;
};

} // namespace tavrin
