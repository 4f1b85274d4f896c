// The window's chrome: the drag band, the title, the image buttons and the save menu.

#include "editor/panel_layout.h"
#include "platform/sound.h"
#include "shell/frm_main.h"
#include "widgets/drag_band.h"
#include "widgets/image_button.h"
#include "widgets/image_list.h"
#include "widgets/twips.h"

#include <QLabel>
#include <QMenu>
#include <QShortcut>

namespace tavrin {
namespace {

const QColor kLightGrey{0xC0, 0xC0, 0xC0};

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

} // namespace

void FrmMain::layOutChrome() {
    lblTop = new DragBand(this);
    lblTop->setGeometry(twipsRect(*this, 0, 0, kWidthTwips, kDragBandHeight));

    lblCurrent = layout::label(*this, QStringLiteral("lblCurrent"), {},
                               twipsRect(*this, 1320, 960, 4800, 240));
    QFont bold = lblCurrent->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblCurrent->setFont(bold);
    QPalette grey = lblCurrent->palette();
    grey.setColor(QPalette::WindowText, kLightGrey);
    lblCurrent->setPalette(grey);

    const auto button = [this](const ButtonPlace& place) {
        auto* image = new ImageButton(QString::fromLatin1(place.name), place.normalPicture, this);
        image->setGeometry(twipsRect(*this, place.left, place.top, place.width, place.height));
        return image;
    };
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

    mnuDropDown = new QMenu(this);
    mnuDropDown->setObjectName(QStringLiteral("mnuDropDown"));
    mnuSaveAs = mnuDropDown->addAction(QStringLiteral("Save CRE File As..."));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuDropDown->addSeparator();
    mnuExportRVH = mnuDropDown->addAction(QStringLiteral("Save and Export to RVH..."));
    mnuExportRVH->setObjectName(QStringLiteral("mnuExportRVH"));
}

// One line per button or menu entry, each to its command.
void FrmMain::wireChrome() {
    connect(imgOpenBut, &ImageButton::clicked, this, &FrmMain::openFile);
    connect(imgSaveBut, &ImageButton::released, this, &FrmMain::saveButtonReleased);
    connect(imgSaveBut, &ImageButton::clicked, this, [this] { sounds_.click(); });
    connect(imgResetBut, &ImageButton::clicked, this, &FrmMain::resetRecord);
    connect(imgExitBut, &ImageButton::clicked, this, &FrmMain::exitProgram);
    connect(mnuSaveAs, &QAction::triggered, this, &FrmMain::saveFile);
    connect(mnuExportRVH, &QAction::triggered, this, &FrmMain::exportToRvh);
    wireShortcutKeys();
}

// The keys of a desktop program, each through its button: the same sound, the same command,
// and nothing while the button is not offered.
void FrmMain::wireShortcutKeys() {
    const auto key = [this](QKeyCombination keys, ImageButton* button) {
        connect(new QShortcut(keys, this), &QShortcut::activated, button, [button] {
            if (!button->isHidden())
                button->activate();
        });
    };
    key(Qt::CTRL | Qt::Key_O, imgOpenBut);
    key(Qt::CTRL | Qt::Key_S, imgSaveBut);
    key(Qt::CTRL | Qt::Key_R, imgResetBut);
    key(QKeyCombination(Qt::Key_F1), imgHelpBut);
    key(Qt::CTRL | Qt::Key_Q, imgExitBut);
    // The export is an entry of a creature's save menu.
    connect(new QShortcut(Qt::CTRL | Qt::Key_E, this), &QShortcut::activated, this, [this] {
        if (!imgSaveBut->isHidden() && document_->kind() == FileKind::Creature)
            mnuExportRVH->trigger();
    });
}

void FrmMain::saveButtonReleased(Qt::MouseButton button) {
    imgSaveBut->showNormalPicture();
    if (document_->kind() == FileKind::Character) {
        saveFile();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const QPoint corner(imgSaveBut->x() + twipsToPixels(*this, kPopupIndent),
                        imgSaveBut->y() + imgSaveBut->height());
    mnuDropDown->popup(mapToGlobal(corner));
}

// Before a file is opened nothing can be saved or reset.
void FrmMain::showEmptyState() {
    imgSaveBut->hide();
    imgResetBut->hide();
    lblCurrent->setText(QStringLiteral("File Being Edited: -none-"));
}

} // namespace tavrin
