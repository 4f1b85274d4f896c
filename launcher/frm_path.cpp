/*
 * Lets the user pick a program file or ask for a button to be cleared, and leaves the answer in a
 * string owned by the caller, which must outlive the dialog. The folder list and the drive box
 * both lead to setFolder, which refills the lists and forgets the chosen file. Choosing a file
 * stores its full path at once; closing with it is a separate step that first puts the path
 * through the path rules. Cancelling overwrites whatever was stored.
 */
#include "launcher/frm_path.h"

#include "platform/ui.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace tavrin {
namespace {

// A row's text is only an indented name, so its full path travels under this role.
constexpr int kFolderRole = Qt::UserRole;

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// The caption whole within the box's width: the font made smaller until it fits.
void fitCaption(QCheckBox& box) {
    // The box needs its final geometry and weight before this runs, since both widths are read
    // here. The size drops by half a point at a time, 9 to 8.5 to 8, and stops at 5 even if the
    // caption is still too wide.
    QFont font = box.font();
    while (font.pointSizeF() > 5 && box.sizeHint().width() > box.width()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        box.setFont(font);
    }
}

} // namespace

// build() comes first because setFolder fills the widgets it creates. The root folder is the
// fallback when the first folder cannot be opened.
FrmPath::FrmPath(Ui& ui, QString& PathChoice, QWidget* owner, const QStringList& drives)
    : QDialog(owner), ui_(ui), PathChoice_(PathChoice), drives_(drives) {
    build();
    if (!setFolder(firstPathFolder()))
        setFolder(QDir::rootPath());
}

void FrmPath::build() {
    setObjectName(QStringLiteral("frmPath"));
    setWindowTitle(QStringLiteral("Path to Application"));
    // A fixed single border without minimise, maximise or control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsRect(*this, 0, 0, 4950, 2925).size());

    filPath = new QListWidget(this);
    filPath->setObjectName(QStringLiteral("filPath"));
    filPath->setGeometry(twipsRect(*this, 0, 0, 2415, 1650));
    // The selected entry is the choice, whether a click or the arrow keys selected it; a double
    // click or Return on it chooses it and closes.
    connect(filPath, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = filPath->selectedItems();
        if (!selected.isEmpty())
            chooseFile(selected.constFirst());
    });
    // A click on the row already selected changes no selection, so it is caught here. One click
    // may run chooseFile twice, which only assigns the same values again.
    connect(filPath, &QListWidget::itemClicked, this, &FrmPath::chooseFile);
    connect(filPath, &QListWidget::itemActivated, this, &FrmPath::chooseFileAndClose);

    chkPath = new QCheckBox(QStringLiteral("Check here to clear this button."), this);
    chkPath->setObjectName(QStringLiteral("chkPath"));
    chkPath->setGeometry(twipsRect(*this, 120, 1680, 2295, 375));
    QFont bold = chkPath->font();
    bold.setBold(true);
    chkPath->setFont(bold);
    fitCaption(*chkPath);

    cmdPath = new QPushButton(QStringLiteral("Set &Path"), this);
    cmdPath->setObjectName(QStringLiteral("cmdPath"));
    cmdPath->setGeometry(twipsRect(*this, 0, 2100, 2415, 375));
    connect(cmdPath, &QPushButton::clicked, this, &FrmPath::setPath);

    cmdPathCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdPathCancel->setObjectName(QStringLiteral("cmdPathCancel"));
    cmdPathCancel->setGeometry(twipsRect(*this, 0, 2520, 2040, 375));
    connect(cmdPathCancel, &QPushButton::clicked, this, &FrmPath::reject);

    cmdPathHelp = new QPushButton(QStringLiteral("?"), this);
    cmdPathHelp->setObjectName(QStringLiteral("cmdPathHelp"));
    cmdPathHelp->setGeometry(twipsRect(*this, 2055, 2520, 360, 375));
    QFont large;
    large.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    large.setPointSize(12);
    large.setBold(true);
    cmdPathHelp->setFont(large);
    connect(cmdPathHelp, &QPushButton::clicked, this, &FrmPath::showHelp);

    drvPath = new QComboBox(this);
    drvPath->setObjectName(QStringLiteral("drvPath"));
    drvPath->setGeometry(twipsRect(*this, 2520, 0, 2415, 315));
    // Filled before the signal is connected: the first item added becomes current, and would
    // otherwise call changeDrive during construction.
    drvPath->addItems(drives_);
    connect(drvPath, &QComboBox::currentIndexChanged, this, &FrmPath::changeDrive);

    dirPath = new QListWidget(this);
    dirPath->setObjectName(QStringLiteral("dirPath"));
    dirPath->setGeometry(twipsRect(*this, 2520, 360, 2415, 2565));
    // The path is copied out of the item before setFolder runs, because refilling the list deletes
    // that item.
    connect(dirPath, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(kFolderRole).toString()); });
}

// All checks come before the first change, which is what lets a refusal keep the old folder and
// lists.
bool FrmPath::setFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    folder_ = nativePath(info.absoluteFilePath());
    fillFolderList();
    // A new folder shows its programs and has none chosen.
    filPath->clear();
    filPath->addItems(programFilesOf(folder_));
    // PathChoice_ may still hold a file of the previous folder, but setPath goes by this name and
    // answers "-1" until a file is chosen again.
    fileName_.clear();
    selectDriveOf(folder_);
    return true;
}

void FrmPath::fillFolderList() {
    dirPath->clear();
    QStringList chain;
    // Climbs until cdUp fails at the root, prepending each step so that the root ends up first.
    // For /usr/local the rows are "/", "usr" and "local", indented by 0, 2 and 4 spaces, and the
    // subfolders follow with 6.
    for (QDir dir(folder_);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // A root has an empty dirName, so its whole path is shown instead.
        const QString name = QDir(path).isRoot() ? nativePath(path) : QDir(path).dirName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dirPath);
        item->setData(kFolderRole, nativePath(path));
        ++depth;
    }
    // Must run before the subfolders are added, while the last row is still the current folder.
    dirPath->setCurrentRow(dirPath->count() - 1);
    const QStringList subfolders =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dirPath);
        item->setData(kFolderRole, nativePath(QDir(folder_).filePath(name)));
    }
}

void FrmPath::selectDriveOf(const QString& folder) {
    // The longest drive that holds the folder wins: if "/" and "/mnt/disk" both hold it,
    // "/mnt/disk" is selected. With no match the index stays -1 and the box shows no drive.
    int best = -1;
    for (int i = 0; i < drives_.size(); ++i) {
        const QString& drive = drives_[i];
        const bool holds = folder == drive || folder.startsWith(joinFolderAndName(drive, {}));
        if (holds && (best < 0 || drive.size() > drives_[best].size()))
            best = i;
    }
    // Without the blocker the new index would call changeDrive, which would move the dialog from
    // the folder to the top of its drive.
    const QSignalBlocker quiet(drvPath);
    drvPath->setCurrentIndex(best);
    driveIndex_ = best;
}

void FrmPath::chooseFile(QListWidgetItem* item) {
    fileName_ = item->text();
    PathChoice_ = joinFolderAndName(folder_, fileName_);
}

void FrmPath::chooseFileAndClose(QListWidgetItem* item) {
    chooseFile(item);
    // The ticked box outranks the file, even one just double-clicked.
    if (chkPath->isChecked())
        PathChoice_ = QStringLiteral("-1");
    closeWithChoice();
}

void FrmPath::setPath() {
    // Pressing the button with no file chosen means the same as ticking the box.
    if (fileName_.isEmpty() || chkPath->isChecked())
        PathChoice_ = QStringLiteral("-1");
    closeWithChoice();
}

void FrmPath::closeWithChoice() {
    // "-1" is no path and skips the rules. After a refusal the dialog stays open with the refused
    // path still stored, until another choice or Cancel replaces it.
    if (PathChoice_ != QStringLiteral("-1")) {
        if (const auto refusal = refusalOf(PathChoice_)) {
            ui_.message(refusal->text, refusal->title, MessageButtons::Ok,
                        MessageIcon::Exclamation);
            return;
        }
    }
    accept();
}

void FrmPath::reject() {
    // Replaces a path that chooseFile may already have stored, and does so before the dialog ends,
    // so the caller finds it when exec() returns.
    PathChoice_ = QStringLiteral("0");
    QDialog::reject();
}

void FrmPath::changeDrive(int index) {
    if (index >= 0 && index < drives_.size() && setFolder(drives_[index]))
        return;
    ui_.message(QStringLiteral("There was a problem, try again."), QStringLiteral("Ooops"),
                MessageButtons::Ok, MessageIcon::Exclamation);
    // The box already shows the drive that failed. It goes back to the drive of the current
    // folder, silently, so that changeDrive is not entered again.
    const QSignalBlocker quiet(drvPath);
    drvPath->setCurrentIndex(driveIndex_);
}

void FrmPath::showHelp() {
    ui_.message(QStringLiteral("Set the path to the application you wish\r\n"
                               "to correspond to the Launch button which\r\n"
                               "you selected."),
                QStringLiteral("Set Application Path"), MessageButtons::Ok,
                MessageIcon::Information);
}

} // namespace tavrin
