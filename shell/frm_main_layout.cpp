// The window's chrome: the drag band, the title, the image buttons, the save menu, the link
// areas, the pop-up menu with the tray icon, and the launcher in its section.

#include "editor/edit_history.h"
#include "editor/panel_layout.h"
#include "editor/section_panel.h"
#include "launcher/launcher_panel.h"
#include "platform/platform.h"
#include "shell/frm_main.h"
#include "shell/help_and_links.h"
#include "shell/tray_icon.h"
#include "shell/tray_menu.h"
#include "widgets/drag_band.h"
#include "widgets/focus_order.h"
#include "widgets/image_button.h"
#include "widgets/image_list.h"
#include "widgets/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>

namespace tavrin {
namespace {

// Builds the chrome's widgets and connects their signals to the window's commands. The layOut
// methods come first, as the wire methods connect what they made: wireChrome needs the buttons,
// the band and the save menu's actions, wireMenu needs mnuTray and form_. Labels, link areas and
// text boxes share one eventFilter, which tells them apart by type or pointer. Whether a file can
// be saved or reset is held in the buttons themselves: hiding imgSaveBut or imgResetBut also
// silences their shortcut keys.
const QColor kLightGrey{0xC0, 0xC0, 0xC0};
const QColor kDarkRed{0xC0, 0x00, 0x00}; // &H000000C0&

// An image button of the chrome: place and size in twips, its normal picture.
struct ButtonPlace {
    const char* name;
    int left, top, width, height;
    int normalPicture;
};

constexpr ButtonPlace kOpen{"imgOpenBut", 480, 1200, 1245, 480, 8};
constexpr ButtonPlace kSave{"imgSaveBut", 1800, 1200, 1245, 480, 1};
constexpr ButtonPlace kHelp{"imgHelpBut", 3120, 1200, 1245, 480, 6};
constexpr ButtonPlace kAbout{"imgAboutBut", 4440, 1200, 1245, 480, 2};
constexpr ButtonPlace kReset{"imgResetBut", 600, 1800, 2310, 480, 10};
constexpr ButtonPlace kBackup{"imgBackupBut", 3120, 1800, 1245, 480, 13};
constexpr ButtonPlace kRestore{"imgRestoreBut", 4440, 1800, 1245, 480, 15};
constexpr ButtonPlace kExit{"imgExitBut", 5520, 360, 240, 225, 4};
constexpr ButtonPlace kMin{"imgMinBut", 5520, 600, 240, 225, 25};

// The band reaches 200 twips below the top of the open button.
constexpr int kDragBandHeight = kOpen.top + 200;
constexpr int kPopupIndent = 40; // the save menu's left edge, right of the button's

// Changes one role in a copy of the label's own palette, so its other colours stay as they were.
void setTextColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

void FrmMain::layOutChrome() {
    // Made before the buttons because later siblings lie on top. The exit and minimise buttons
    // (tops 360 and 600) lie wholly inside the 1400 twips of the band, which would otherwise cover
    // them and take their clicks.
    lblTop = new DragBand(this);
    lblTop->setGeometry(twipsRect(*this, 0, 0, kWidthTwips, kDragBandHeight));

    lblCurrent = layout::label(*this, QStringLiteral("lblCurrent"), {},
                               twipsRect(*this, 1320, 960, 4800, 240));
    QFont bold = lblCurrent->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblCurrent->setFont(bold);
    setTextColour(*lblCurrent, kLightGrey);

    const auto button = [this](const ButtonPlace& place) {
        auto* image = new ImageButton(QString::fromLatin1(place.name), place.normalPicture, this);
        image->setGeometry(twipsRect(*this, place.left, place.top, place.width, place.height));
        return image;
    };
    // A plain label in the place of a button that is not offered: it shows a picture stretched to
    // the button's rectangle and runs no command.
    const auto standIn = [this](const char* name, const QPixmap& picture,
                                const ButtonPlace& place) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(name));
        image->setScaledContents(true);
        image->setPixmap(picture);
        image->setGeometry(twipsRect(*this, place.left, place.top, place.width, place.height));
        return image;
    };
    imgOpenBut = button(kOpen);
    imgSaveDis = standIn("imgSaveDis", saveDisabledPicture(), kSave);
    imgSaveBut = button(kSave);
    imgHelpBut = button(kHelp);
    imgAboutBut = button(kAbout);
    imgResetDis = standIn("imgResetDis", resetDisabledPicture(), kReset);
    imgResetBut = button(kReset);
    imgBackupBut = button(kBackup);
    imgRestoreBut = button(kRestore);
    imgExitBut = button(kExit);
    imgMinBut = button(kMin);
    imageButtons_ = new ImageButtonGroup(
        {imgOpenBut, imgSaveBut, imgHelpBut, imgAboutBut, imgResetBut, imgBackupBut, imgRestoreBut},
        imgExitBut, imgMinBut, this);

    for (int i = 0; i < 2; ++i) {
        auto* beta = new QLabel(QStringLiteral("-- BETA 7 --"), this);
        beta->setObjectName(QStringLiteral("Label7_%1").arg(i));
        QFont font = beta->font();
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
        font.setPointSizeF(13.5);
        font.setBold(true);
        beta->setFont(font);
        setTextColour(*beta, kDarkRed);
        beta->move(twipsToPixels(*this, i == 0 ? 600 : 3900), twipsToPixels(*this, 6960));
        // Sized only after the font is set, since the size is taken from the text in that font.
        beta->adjustSize();
        Label7[static_cast<std::size_t>(i)] = beta;
    }

    // Both entries are kept in members: wireChrome connects them, and Ctrl+E triggers the export
    // entry without opening the menu.
    mnuDropDown = new QMenu(this);
    mnuDropDown->setObjectName(QStringLiteral("mnuDropDown"));
    mnuSaveAs = mnuDropDown->addAction(QStringLiteral("Save CRE File As..."));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuDropDown->addSeparator();
    mnuExportRVH = mnuDropDown->addAction(QStringLiteral("Save and Export to RVH..."));
    mnuExportRVH->setObjectName(QStringLiteral("mnuExportRVH"));
    // Left empty here; openButtonReleased fills it at the first right click.
    mnuOpenMenu = new QMenu(this);
    mnuOpenMenu->setObjectName(QStringLiteral("mnuOpenMenu"));

    // Movements over these have rules of their own (eventFilter).
    for (QLabel* label : {lblCurrent, imgSaveDis, imgResetDis, Label7[0], Label7[1]}) {
        // Without tracking, Qt reports moves only while a mouse button is held, and merely passing
        // over a label would not reach the filter.
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
    // Reaches only the panels that exist by now, so the section panels have to be made before this
    // runs.
    for (SectionPanel* panel : findChildren<SectionPanel*>())
        connect(panel, &SectionPanel::pointerMoved, this, &FrmMain::resetOutlines);
}

// Two transparent click areas over the background picture, below the section panels.
void FrmMain::layOutLinks() {
    // A label with neither text nor picture, so the background shows through. Both areas share top
    // and size and differ in their left edge: the first ends at 120 + 2955 = 3075 twips, 105 short
    // of the second at 3180.
    const auto area = [this](const char* name, const QString& toolTip, int left) {
        auto* link = new QLabel(this);
        link->setObjectName(QString::fromLatin1(name));
        link->setToolTip(toolTip);
        link->setGeometry(twipsRect(*this, left, 5940, 2955, 960));
        link->setMouseTracking(true);
        link->installEventFilter(this);
        return link;
    };
    lblInterplay = area("lblInterplay", kInterplayToolTip, 120);
    lblURL = area("lblURL", kFanSiteToolTip, 3180);
}

// The order matters: the actions are given the menu, and the icon is given the actions.
void FrmMain::layOutTray() {
    mnuTray = new TrayMenu(this);
    trayActions_ = std::make_unique<TrayActions>(
        *this, [this] { return otherForms(); }, *mnuTray);
    trayIcon_ = new TrayIcon(*trayActions_, this);
}

// The parent is found by its object name, so the section must exist before this call; findChild
// gives null otherwise. The folder is passed as a function, not a value, so the launcher reads
// GameDirectory as it is at the moment of asking, even after lookUpClassicGame has set it later.
void FrmMain::layOutLauncher() {
    auto* fraSection8 = findChild<QWidget*>(QStringLiteral("fraSection_8"));
    launcher_ =
        new LauncherPanel(fraSection8, LauncherServices{
                                           .ui = ui_,
                                           .platform = platform_,
                                           .records = launchRecords_,
                                           .clickSound = clickSound_,
                                           .gameDirectory = [this] { return GameDirectory; },
                                           .confirmExit = [this] { return confirmExit(); },
                                           .exitSequence = [this] { exitSequence(); },
                                           .owner = this,
                                       });
}

// Returning true ends the event here; the base class's answer lets it go on to the watched widget.
// Text boxes are dealt with first and never reach the mouse rules below.
bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    // A text box would keep Ctrl+E to itself (the end of its line); the window's export key
    // goes first.
    if (qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E)) {
                // With ShortcutOverride Qt asks the focused widget whether it wants the key for
                // itself. The event is marked as not wanted and kept from the box, so the key goes
                // on to the window's shortcut.
                event->ignore();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    // Moves over lblInterplay and the two beta labels match neither case: the outlines stay as
    // they are, but the move is still consumed and does not pass to the window behind.
    if (event->type() == QEvent::MouseMove) {
        if (watched == lblURL)
            resetOutlines();
        else if (watched == lblCurrent || watched == imgSaveDis || watched == imgResetDis)
            imageButtons_->showLargeNormal();
        return true; // none of them is the window's background
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblURL)
            platform_.openWebAddress(std::string(kFanSiteAddress));
        else if (watched == lblInterplay)
            platform_.openWebAddress(std::string(kPublisherAddress));
    }
    return QWidget::eventFilter(watched, event);
}

// One line per button or menu entry, each to its command.
void FrmMain::wireChrome() {
    // The open button uses two signals: clicked opens a file, while released carries the mouse
    // button, by which openButtonReleased picks out the right one for its menu.
    connect(imgOpenBut, &ImageButton::clicked, this, &FrmMain::openFile);
    connect(imgOpenBut, &ImageButton::released, this, &FrmMain::openButtonReleased);
    connect(imgSaveBut, &ImageButton::released, this, &FrmMain::saveButtonReleased);
    // Only the sound hangs on the click; what is saved, or whether the menu opens, is decided in
    // saveButtonReleased.
    connect(imgSaveBut, &ImageButton::clicked, this, clickSound_);
    connect(imgHelpBut, &ImageButton::clicked, this, &FrmMain::help);
    // about() does not call playClick itself, so the button adds it; the menu's entry goes to
    // about() directly.
    connect(imgAboutBut, &ImageButton::clicked, this, [this] {
        playClick();
        about();
    });
    connect(imgResetBut, &ImageButton::clicked, this, &FrmMain::resetRecord);
    connect(imgBackupBut, &ImageButton::clicked, this, &FrmMain::backup);
    connect(imgRestoreBut, &ImageButton::clicked, this, &FrmMain::restore);
    connect(imgExitBut, &ImageButton::clicked, this, &FrmMain::exitProgram);
    connect(imgMinBut, &ImageButton::clicked, this, &FrmMain::minimise);
    connect(mnuSaveAs, &QAction::triggered, this, &FrmMain::saveFile);
    connect(mnuExportRVH, &QAction::triggered, this, &FrmMain::exportToRvh);

    connect(lblTop, &DragBand::pointerMoved, imageButtons_, &ImageButtonGroup::showAllNormal);
    connect(lblTop, &DragBand::dragged, this, &FrmMain::drag);
    connect(lblTop, &DragBand::released, this, &FrmMain::bandReleased);
    connect(lblTop, &DragBand::doubleClicked, this, &FrmMain::toggleBetaLabels);
    wireShortcutKeys();
}

void FrmMain::wireMenu() {
    connect(mnuTray, &TrayMenu::backgroundChosen, this, &FrmMain::chooseBackground);
    connect(mnuTray, &TrayMenu::screenLimitChosen, this, &FrmMain::chooseScreenLimit);
    connect(mnuTray, &TrayMenu::soundChosen, this, &FrmMain::chooseSound);
    connect(mnuTray, &TrayMenu::gameChosen, this, &FrmMain::chooseGame);
    connect(mnuTray, &TrayMenu::otherGameChosen, this, &FrmMain::chooseOtherGameFolder);
    // Listed afresh at each opening: games installed or removed since count.
    connect(mnuTray->mnuGame, &QMenu::aboutToShow, this, &FrmMain::listGames);
    connect(mnuTray->mnuWebSite, &QAction::triggered, this,
            [this] { platform_.openWebAddress(std::string(kFanSiteAddress)); });
    connect(mnuTray->mnuHelp, &QAction::triggered, this, &FrmMain::help);
    connect(mnuTray->mnuAbout, &QAction::triggered, this, &FrmMain::about);
    // Goes straight to exitSequence, without the two sounds that exitProgram plays first for the
    // button.
    connect(mnuTray->mnuExit, &QAction::triggered, this, &FrmMain::exitSequence);
    connect(mnuTray->mnuSavedGame, &QAction::triggered, this, &FrmMain::openSavedGame);
    connect(mnuTray->mnuRestoreSave, &QAction::triggered, this, &FrmMain::restoreSavedGame);
    EditHistory& history = form_->history();
    connect(mnuTray->mnuUndo, &QAction::triggered, &history, &EditHistory::undo);
    connect(mnuTray->mnuRedo, &QAction::triggered, &history, &EditHistory::redo);
    // Undo and redo are brought up to date at each opening, so the entries need not follow every
    // edit.
    connect(mnuTray, &QMenu::aboutToShow, this, [this] {
        const QUndoStack& steps = form_->history().stack();
        mnuTray->mnuUndo->setEnabled(steps.canUndo());
        mnuTray->mnuRedo->setEnabled(steps.canRedo());
    });
}

// The keys of a desktop program, each through its button: the same sound, the same command,
// and nothing while the button is not offered.
void FrmMain::wireShortcutKeys() {
    const auto key = [this](QKeyCombination keys, ImageButton* button) {
        connect(new QShortcut(keys, this), &QShortcut::activated, button, [button] {
            // isHidden asks about the button's own state, not that of its parents. After
            // showEmptyState, Ctrl+S and Ctrl+R therefore do nothing until showOpenFile shows the
            // buttons again.
            if (!button->isHidden())
                button->activate();
        });
    };
    key(Qt::CTRL | Qt::Key_O, imgOpenBut);
    key(Qt::CTRL | Qt::Key_S, imgSaveBut);
    key(Qt::CTRL | Qt::Key_R, imgResetBut);
    key(QKeyCombination(Qt::Key_F1), imgHelpBut);
    key(Qt::CTRL | Qt::Key_Q, imgExitBut);
    // The filter is what lets Ctrl+E past a text box, so each box needs it: those already made get
    // it here, later ones as their section is built.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
    // A section's boxes come when it is first shown.
    connect(form_.get(), &RecordForm::sectionBuilt, this, [this](QWidget& panel) {
        for (QLineEdit* box : panel.findChildren<QLineEdit*>())
            box->installEventFilter(this);
        // Widgets made later join the end of Qt's focus chain, so the order is set again for the
        // whole window.
        setReadingOrder(*this);
    });
    // The export is an entry of a creature's save menu.
    connect(new QShortcut(Qt::CTRL | Qt::Key_E, this), &QShortcut::activated, this, [this] {
        // Matches the choice in saveButtonReleased: a character, or anything from a saved game, is
        // saved without the menu and so has no export entry to trigger.
        if (!imgSaveBut->isHidden() && document_->kind() == FileKind::Creature &&
            !document_->isSaveCharacter())
            mnuExportRVH->trigger();
    });
}

void FrmMain::saveButtonReleased(Qt::MouseButton button) {
    imgSaveBut->showNormalPicture();
    // A character of a saved game is saved into its BALDUR.gam, without a choice to make.
    if (document_->kind() == FileKind::Character || document_->isSaveCharacter()) {
        saveFile();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The menu opens at the button's lower edge: 1800 + 40 = 1840 twips from the left, 1200 + 480
    // = 1680 from the top. popup wants screen coordinates, hence mapToGlobal.
    const QPoint corner(imgSaveBut->x() + twipsToPixels(*this, kPopupIndent),
                        imgSaveBut->y() + imgSaveBut->height());
    mnuDropDown->popup(mapToGlobal(corner));
}

// Before a file is opened, and after the game changed, nothing can be saved or reset.
void FrmMain::showEmptyState() {
    // The counterpart of showOpenFile, which swaps the same four widgets back. Hiding the save
    // button also stops Ctrl+E.
    document_->close();
    imgSaveBut->hide();
    imgResetBut->hide();
    imgSaveDis->show();
    imgResetDis->show();
    lblCurrent->setText(QStringLiteral("File Being Edited: -none-"));
}

} // namespace tavrin
