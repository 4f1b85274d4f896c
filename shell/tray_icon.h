#pragma once

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace tavrin {

// What the tray icon's three mouse actions do to the program's windows.
class TrayActions {
public:
    // The forms looked at by a single click, in this order: frmSplash, frmAbout, frmPath,
    // frmAnimate, frmState, as they are at that moment (a form not open is left out or null).
    using Forms = std::function<std::vector<QWidget*>()>;

    TrayActions(QWidget& mainWindow, Forms forms, QMenu& menu);

    // Left release, and the one activation a StatusNotifierItem tray sends: a main window put
    // away into the tray comes back; otherwise the first visible form gets the focus, else the
    // main window.
    void singleClick();
    // Left double click: the main window comes back if it is put away, else as a single click.
    void doubleClick();
    // The main window shown in its normal state, in front and focused.
    void restore();
    // The main window is minimised or hidden into the tray.
    bool isPutAway() const;
    // Right release: mnuTray opens at the pointer, whether the main window is shown or not.
    void rightClick(const QPoint& pointer);

private:
    QWidget& mainWindow_;
    Forms forms_;
    QMenu& menu_;
};

// The icon in the desktop's notification area, with the program's icon and the tool tip
// "Tavrin - Baldur's Gate", passing its activations to the actions. Where the desktop has no
// notification area (available() is false) the icon is never seen and the program runs on.
class TrayIcon final : public QObject {
public:
    TrayIcon(TrayActions& actions, QObject* parent = nullptr);

    static bool available();

    // Puts the icon into the notification area; RemoveTrayIcon takes it out again.
    void AddTrayIcon();
    void RemoveTrayIcon();

    QSystemTrayIcon& icon() { return icon_; }

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    TrayActions& actions_;
    QSystemTrayIcon icon_;
};

} // namespace tavrin
