#include "shell/frm_main.h"

#include "launcher/launcher_panel.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "shell/frm_about.h"
#include "shell/frm_splash.h"
#include "shell/help_and_links.h"
#include "shell/tray_icon.h"
#include "widgets/focus_order.h"
#include "widgets/image_button.h"
#include "widgets/image_list.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

namespace tavrin {
namespace {

// How often the window in the tray looks whether the notification area is still there.
constexpr int kTrayWatchMs = 1000;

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
      launchRecords_(preferences), sounds_(soundRolesFor(0)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(programIcon());
    setCursor(programCursor());
    // A tool window does not end the program when it closes; this one is the program.
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));

    applyWindowLook(*this);
    setMouseTracking(true);

    form_ = std::make_unique<RecordForm>(*this, ui_, clickSound_);
    document_ = std::make_unique<Document>(ui_, *form_);
    layOutChrome();
    layOutLinks();
    layOutTray();
    trayWatch_ = new QTimer(this);
    trayWatch_->setInterval(kTrayWatchMs);
    connect(trayWatch_, &QTimer::timeout, this, &FrmMain::watchTray);
    layOutLauncher();
    wireChrome();
    wireMenu();
    showEmptyState();
    setReadingOrder(*this);
    showFocusMarks(*this);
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
    // The default picture is decoded when first drawn: the start-up may apply another first.
    if (background_.isNull())
        background_ = ImageList1(31);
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

void FrmMain::setSplash(FrmSplash* frmSplash) {
    frmSplash_ = frmSplash;
}

std::vector<QWidget*> FrmMain::otherForms() const {
    return {frmSplash_.data(), frmAbout_.data(), launcher_->frmPath(), form_->animationPicker(),
            form_->stateDialog()};
}

bool FrmMain::confirmExit() {
    if (exitConfirmed_)
        return true;
    // Asked over the window, which comes back from the tray for it: a No leaves the work in
    // sight.
    if (document_->hasUnsavedWork() && trayActions_->isPutAway())
        bringToFront();
    exitConfirmed_ = document_->mayDiscardUnsavedWork(
        QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?"),
        QStringLiteral("EXIT WITHOUT SAVING?"));
    return exitConfirmed_;
}

bool FrmMain::exitSequence() {
    if (!confirmExit())
        return false;
    trayIcon_->RemoveTrayIcon();
    closeOtherForms();
    close();
    // A window in the tray is hidden: its closing is not the last window's, which would end
    // the program by itself.
    QCoreApplication::quit();
    return true;
}

void FrmMain::closeOtherForms() {
    // frmAnimate, frmAbout, frmPath, frmSplash, frmState: the exit's order.
    QWidget* const order[] = {form_->animationPicker(), frmAbout_.data(), launcher_->frmPath(),
                              frmSplash_.data(), form_->stateDialog()};
    for (QWidget* form : order)
        if (form)
            form->close();
}

// Every way of closing the window, the window manager's included, is the exit sequence.
void FrmMain::closeEvent(QCloseEvent* event) {
    if (!exitConfirmed_ && !exitSequence()) {
        event->ignore();
        return;
    }
    event->accept();
}

void FrmMain::bringToFront() {
    trayWatch_->stop();
    trayActions_->restore();
}

void FrmMain::watchTray() {
    if (!trayActions_->isPutAway())
        trayWatch_->stop();
    else if (!TrayIcon::available())
        trayGone();
}

// The notification area went away with the window in it: the window comes back with a task-bar
// button of its own, as it has on a desktop without one.
void FrmMain::trayGone() {
    setWindowFlags(windowFlags() & ~Qt::Tool);
    bringToFront();
}

} // namespace tavrin
