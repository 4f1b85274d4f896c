#include "shell/frm_main.h"

#include "launcher/launcher_panel.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "shell/help_and_links.h"
#include "shell/tray_icon.h"
#include "widgets/image_button.h"
#include "widgets/image_list.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QPainter>

namespace tavrin {
namespace {

// Without a notification area there is no tray icon to bring the window back, so it keeps a
// task-bar button.
Qt::WindowFlags mainWindowFlags() {
    const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    return TrayIcon::available() ? flags | Qt::Tool : flags;
}

} // namespace

FrmMain::FrmMain(Ui& ui, Platform& platform, std::filesystem::path programFolder,
                 ProgramPreferences& preferences, QWidget* parent)
    : QWidget(parent, mainWindowFlags()), ui_(ui), platform_(platform),
      programFolder_(std::move(programFolder)), preferences_(preferences),
      launchRecords_(preferences), sounds_(soundRolesFor(0)), background_(ImageList1(31)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(programIcon());
    setCursor(programCursor());
    // A tool window does not end the program when it closes; this one is the program.
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));

    applyWindowLook(*this);
    setMouseTracking(true);

    form_ = std::make_unique<RecordForm>(*this, ui_, [this] { play(sounds_.ClickSound); });
    document_ = std::make_unique<Document>(ui_, *form_);
    layOutChrome();
    layOutLinks();
    layOutTray();
    layOutLauncher();
    wireChrome();
    wireMenu();
    showEmptyState();
}

FrmMain::~FrmMain() = default;

void FrmMain::play(const std::string& name) {
    PlayWave(platform_, programFolder_, name);
}

bool FrmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(event);
}

void FrmMain::activated() {
    HelpFile = programFolder_ / kHelpDocumentName;
    const StoredPlace place = placeOnScreen(
        {preferences_.values.WindowLeft, preferences_.values.WindowTop}, platform_.screenArea());
    preferences_.values.WindowLeft = place.WindowLeft;
    preferences_.values.WindowTop = place.WindowTop;
    move(twipsToPixels(*this, place.WindowLeft), twipsToPixels(*this, place.WindowTop));
    imageButtons_->showAllNormal();
    launcher_->setLaunchToolTips();
}

void FrmMain::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(rect(), background_);
}

void FrmMain::mouseMoveEvent(QMouseEvent* /*event*/) {
    // The pointer is over the window's background.
    imageButtons_->showAllNormal();
    resetOutlines();
}

void FrmMain::resetOutlines() {
    tavrin::resetOutlines(*this);
}

std::vector<QWidget*> FrmMain::otherForms() const {
    const auto form = [this](const char* name) {
        return findChild<QWidget*>(QString::fromLatin1(name));
    };
    return {frmSplash_.data(), frmAbout_.data(), form("frmPath"), form("frmAnimate"),
            form("frmState")};
}

// Every way of closing the window, the window manager's included, is the exit sequence.
void FrmMain::closeEvent(QCloseEvent* event) {
    if (!document_->mayDiscardUnsavedWork(
            QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?"),
            QStringLiteral("EXIT WITHOUT SAVING?"))) {
        event->ignore();
        return;
    }
    trayIcon_->RemoveTrayIcon();
    // frmAnimate, frmAbout, frmPath, frmSplash, frmState.
    const std::vector<QWidget*> forms = otherForms();
    for (const std::size_t i : {3u, 1u, 2u, 0u, 4u})
        if (forms[i])
            forms[i]->close();
    event->accept();
}

} // namespace tavrin
