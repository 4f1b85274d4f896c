#include "shell/frm_main.h"

#include "editor/portraits_panel.h"
#include "model/path_lookup.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "tables/ui/frm_state.h"
#include "tables/ui/inventory_panel.h"
#include "widgets/image_list.h"
#include "widgets/twips.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

namespace tavrin {
namespace {

constexpr int kWindowPicture = 31;

const QString kStartWarning = QStringLiteral(
    "This is TAVR2 v1.0.0 Beta 7.  This release has a few limitations and missing functionality.");
const QString kFileMissingTitle = QStringLiteral("FILE MISSING");
const QString kItemsMissing =
    QStringLiteral("To be able to use Inventory Editing, the file bg2items.tv\r\nmust be in the "
                   "same directory as this editor.");
const QString kSpellsMissing =
    QStringLiteral("To be able to use Spell Editing, the file bg2spells.tv\r\nmust be in the same "
                   "directory as this editor.");

} // namespace

FrmMain::FrmMain(Ui& ui, Platform& platform, std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), ui_(ui),
      platform_(platform), programFolder_(std::move(programFolder)), sounds_(soundRolesFor(0)),
      background_(ImageList1(kWindowPicture)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    // A tool window does not end the program when it closes; this one is the program.
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));

    applyWindowLook(*this);
    setMouseTracking(true);

    frmState = new FrmState(this, [this] { play(sounds_.ClickSound); });
    layOutSections();
    layOutTopRow();
    layOutChrome();
    installFieldChecks();
    showEmptyState();
}

FrmMain::~FrmMain() = default;

bool FrmMain::Load() {
    const GamePathLookup lookup = platform_.gamePath();
    GameDirectory = lookup.GameDirectory;
    if (lookup.message)
        ui_.message(QString::fromStdString(*lookup.message));
    if (lookup.mustExit)
        return false;

    IsSaved = true;
    ui_.message(kStartWarning, QStringLiteral("WARNING"));
    play(sounds_.StartSound);

    if (!LoadItemCodeTable(programFolder_ / "bg2items.tv", itemCodes_)) {
        ui_.message(kItemsMissing, kFileMissingTitle, MessageButtons::Ok, MessageIcon::Critical);
        return true;
    }
    if (!LoadSpellCodeTable(programFolder_ / "bg2spells.tv", spellCodes_)) {
        ui_.message(kSpellsMissing, kFileMissingTitle, MessageButtons::Ok, MessageIcon::Critical);
        return true;
    }
    portraits_->pointListsAt(inGameFolder("Portraits"));
    return true;
}

void FrmMain::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(rect(), background_);
}

void FrmMain::mouseMoveEvent(QMouseEvent* /*event*/) {
    resetOutlines(); // the pointer is over the window's background
}

void FrmMain::resetOutlines() {
    inventory_->resetOutlines();
}

void FrmMain::play(const std::string& sound) {
    PlayWave(platform_, programFolder_, sound);
}

void FrmMain::setCurrentTitle(const QString& title) {
    CurrentTitle = title;
    lblCurrent->setText(QStringLiteral("File Being Edited: ") + CurrentTitle);
}

std::filesystem::path FrmMain::inGameFolder(const std::filesystem::path& relative) const {
    return findIgnoringCase(GameDirectory, relative);
}

void FrmMain::exitProgram() {
    close();
}

// Every way of closing the window, the window manager's included, asks before unsaved work
// is thrown away.
void FrmMain::closeEvent(QCloseEvent* event) {
    if (!IsSaved && ui_.message(QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?"),
                                QStringLiteral("EXIT WITHOUT SAVING?"),
                                MessageButtons::YesNo) != MessageAnswer::Yes) {
        event->ignore();
        return;
    }
    frmState->close();
    event->accept();
}

} // namespace tavrin
