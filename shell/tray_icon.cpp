/*
 * Turns activations of the notification icon into window actions. TrayIcon sorts them by reason
 * and passes them to TrayActions, which decides between restoring the main window, focusing an
 * open form and opening the menu. Both classes hold references, so the windows, the menu and the
 * actions must outlive their users.
 */
#include "shell/tray_icon.h"

#include "widgets/image_list.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace tavrin {
namespace {

void focus(QWidget& window) {
    window.raise();
    window.activateWindow();
}

} // namespace

TrayActions::TrayActions(QWidget& mainWindow, Forms forms, QMenu& menu)
    : mainWindow_(mainWindow), forms_(std::move(forms)), menu_(menu) {}

bool TrayActions::isPutAway() const {
    return mainWindow_.isHidden() || mainWindow_.isMinimized();
}

void TrayActions::restore() {
    // Clearing just this bit lets a maximised window come back maximised.
    mainWindow_.setWindowState(mainWindow_.windowState() & ~Qt::WindowMinimized);
    mainWindow_.show();
    focus(mainWindow_);
}

void TrayActions::singleClick() {
    if (isPutAway()) {
        restore();
        return;
    }
    // The list is asked for at each click, so forms opened or closed since are taken into account.
    for (QWidget* form : forms_()) {
        if (form && form->isVisible()) {
            focus(*form);
            return;
        }
    }
    focus(mainWindow_);
}

void TrayActions::doubleClick() {
    // If a Trigger came first and restored the window, this pass just moves the focus.
    singleClick();
}

void TrayActions::rightClick(const QPoint& pointer) {
    menu_.popup(pointer);
}

TrayIcon::TrayIcon(TrayActions& actions, QObject* parent)
    : QObject(parent), actions_(actions), icon_(programIcon()) {
    icon_.setToolTip(QStringLiteral("Tavrin - Baldur's Gate"));
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
}

bool TrayIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::AddTrayIcon() {
    icon_.show();
}

void TrayIcon::RemoveTrayIcon() {
    icon_.hide();
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        actions_.singleClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        actions_.doubleClick();
        break;
    case QSystemTrayIcon::Context:
        // The activation carries no position, so the pointer is read here.
        actions_.rightClick(QCursor::pos());
        break;
    default:
        break;
    }
}

} // namespace tavrin
