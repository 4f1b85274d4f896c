#pragma once

#include "launcher/path_rules.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavrin {

class Ui;

// The path dialog "Path to Application": a program is chosen from a folder's file list, or the
// button is to be cleared. Its answer goes into `PathChoice`: "0" cancelled, "-1" clear,
// otherwise the program's full path.
class FrmPath final : public QDialog {
    Q_OBJECT
public:
    FrmPath(Ui& ui, QString& PathChoice, QWidget* owner,
            const QStringList& drives = launcherDrives());

    // The folder list's folder; false (and the folder as it was) when it cannot be opened.
    bool setFolder(const QString& folder);
    const QString& folder() const { return folder_; }

    QListWidget* filPath = nullptr;
    QCheckBox* chkPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QPushButton* cmdPathCancel = nullptr;
    QPushButton* cmdPathHelp = nullptr;
    QComboBox* drvPath = nullptr;
    QListWidget* dirPath = nullptr; // the folders down to the current one, then its subfolders

    void reject() override; // Cancel, and Escape, answer "0"

private:
    void build();
    void fillFolderList();
    void chooseFile(QListWidgetItem* item);
    void chooseFileAndClose(QListWidgetItem* item);
    void setPath();
    void changeDrive(int index);
    void showHelp();
    // Closes with PathChoice as it is, unless it is a path the launch record cannot hold.
    void closeWithChoice();
    void selectDriveOf(const QString& folder);

    Ui& ui_;
    QString& PathChoice_;
    QStringList drives_;
    QString folder_;
    QString fileName_; // the file chosen in filPath, empty when none
    int driveIndex_ = -1;
};

} // namespace tavrin
