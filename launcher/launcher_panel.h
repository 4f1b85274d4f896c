#pragma once

#include "launcher/launch_records.h"
#include "widgets/label_button.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>

namespace tavrin {

class Platform;
class Ui;

// What the launcher works with; the owner connects the callbacks.
struct LauncherServices {
    Ui& ui;
    Platform& platform;
    LaunchRecordStore& records;
    std::function<void()> clickSound;                     // PlayWave(ClickSound)
    std::function<std::filesystem::path()> gameDirectory; // GameDirectory
    std::function<bool()> confirmExit;  // the exit question, before the game starts; false: No
    std::function<void()> exitSequence; // after the game was started
    QWidget* owner = nullptr;           // the dialogs' owner
};

// A launch button: the label-button that tells which mouse button was released over it.
class LaunchLabel final : public LabelButton {
    Q_OBJECT
public:
    using LabelButton::LabelButton;

signals:
    void releasedWith(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The launcher section: it fills the panel it is given (fraSection(8)) with the title, the ten
// launch buttons and their outlines, and the hint line.
class LauncherPanel final : public QWidget {
    Q_OBJECT
public:
    LauncherPanel(QWidget* fraSection8, LauncherServices services);

    // Reads records 1 to 9 into LaunchPath and LaunchCaption and shows them on the buttons.
    void LoadLaunchButtons();
    // The path dialog and the caption prompt for button i (1 to 9), then record i written or
    // cleared. The caller runs LoadLaunchButtons afterwards.
    void ConfigureLaunchButton(int i);
    // The main window's activation: button 0 shows the game's program, 1 to 9 their paths.
    void setLaunchToolTips();
    // All ten outlines in the idle colour.
    void resetOutlines();

    const QString& LaunchPath(int i) const { return LaunchPath_.at(static_cast<std::size_t>(i)); }
    const QString& LaunchCaption(int i) const {
        return LaunchCaption_.at(static_cast<std::size_t>(i));
    }
    const QString& PathChoice() const { return PathChoice_; }
    // The path dialog while it is open, else null.
    QWidget* frmPath() const { return frmPath_.data(); }

    std::array<LaunchLabel*, kLaunchButtons> lblLaunch{};
    std::array<OutlineShape*, kLaunchButtons> shaLaunch{};
    std::array<QLabel*, 2> lblLauncher{};
    QLabel* lblLauncherDir = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void build();
    void released(int i, Qt::MouseButton button);
    void launch(int i);
    void launchGame();
    std::optional<QString> askCaption();
    std::filesystem::path gameProgram() const;

    LauncherServices services_;
    std::array<QString, kLaunchButtons> LaunchPath_;
    std::array<QString, kLaunchButtons> LaunchCaption_;
    QString PathChoice_;
    QPointer<QWidget> frmPath_;
};

} // namespace tavrin
