// The window's chrome, the row above the panels and the stack of section panels.

#include "editor/panel_layout.h"
#include "editor/portraits_panel.h"
#include "editor/section_panel.h"
#include "shell/frm_main.h"
#include "tables/ui/inventory_panel.h"
#include "widgets/drag_band.h"
#include "widgets/image_button.h"
#include "widgets/image_list.h"
#include "widgets/qt_text.h"
#include "widgets/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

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

    connect(imgOpenBut, &ImageButton::clicked, this, &FrmMain::openFile);
    connect(imgSaveBut, &ImageButton::released, this, &FrmMain::saveButtonReleased);
    connect(imgSaveBut, &ImageButton::clicked, this, [this] { play(sounds_.ClickSound); });
    connect(imgResetBut, &ImageButton::clicked, this, &FrmMain::resetRecord);
    connect(imgExitBut, &ImageButton::clicked, this, [this] {
        play(sounds_.ClickSound);
        play(sounds_.ExitSound);
        exitProgram();
    });
    connect(mnuSaveAs, &QAction::triggered, this, &FrmMain::saveFile);
    connect(mnuExportRVH, &QAction::triggered, this, &FrmMain::exportToRvh);
}

void FrmMain::saveButtonReleased(Qt::MouseButton button) {
    imgSaveBut->showNormalPicture();
    if (kind_ == FileKind::Character) {
        saveFile();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const QPoint corner(imgSaveBut->x() + twipsToPixels(*this, kPopupIndent),
                        imgSaveBut->y() + imgSaveBut->height());
    mnuDropDown->popup(mapToGlobal(corner));
}

void FrmMain::layOutTopRow() {
    constexpr int top = 2400;
    lblName = layout::label(*this, QStringLiteral("lblName"), QStringLiteral("Name:"),
                            twipsRect(*this, 120, top, 540, layout::kRowHeight));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(twipsRect(*this, 720, top, 2220, layout::kRowHeight));
    captions_.insert(txtName, lblName);

    lblSection = layout::label(*this, QStringLiteral("lblSection"), QStringLiteral("Section:"),
                               twipsRect(*this, 3120, top, 720, layout::kRowHeight));
    cboSection = new QComboBox(this);
    cboSection->setObjectName(QStringLiteral("cboSection"));
    cboSection->setGeometry(twipsRect(*this, 3840, top, 2295, layout::kRowHeight));
    for (const std::string_view name : sectionNames())
        cboSection->addItem(toQString(name));
    connect(cboSection, &QComboBox::currentIndexChanged, this, &FrmMain::showSection);
}

void FrmMain::layOutSections() {
    for (int i = 0; i < static_cast<int>(fraSection.size()); ++i) {
        auto* panel = new SectionPanel(i, this);
        panel->setGeometry(twipsRect(*this, 120, 2880, 6015, 3000));
        connect(panel, &SectionPanel::pointerMoved, this, &FrmMain::resetOutlines);
        fraSection[static_cast<std::size_t>(i)] = panel;
    }
    layOutAttributesPanel(*fraSection[0]);
    layOutMoreAttributesPanel(*fraSection[1]);
    layOutProficienciesPanel(*fraSection[2]);
    layOutSavingThrowsPanel(*fraSection[3]);
    layOutResistancesPanel(*fraSection[4]);
    layOutThievingPanel(*fraSection[5]);

    portraits_ = new PortraitsPanel(fraSection[6]);
    portraits_->setGeometry(fraSection[6]->rect());
    inventory_ = new InventoryPanel(
        ui_, [this] { play(sounds_.ClickSound); }, fraSection[7]);
    inventory_->setGeometry(fraSection[7]->rect());
    // Both fill their section; following the pointer, they pass its moves on to the section.
    portraits_->setMouseTracking(true);
    inventory_->setMouseTracking(true);
}

void FrmMain::showSection(int position) {
    if (position == static_cast<int>(sectionNames().size()) - 1) {
        cboSection->setCurrentIndex(0); // the empty entry stands for the first section
        return;
    }
    for (SectionPanel* panel : fraSection)
        panel->hide();
    if (position >= 0)
        fraSection[static_cast<std::size_t>(position)]->show();
}

// Before a file is opened only the launcher panel shows, and nothing can be edited or saved.
void FrmMain::showEmptyState() {
    cboSection->setCurrentIndex(8);
    showSection(8);
    txtName->setEnabled(false);
    cboSection->setEnabled(false);
    imgSaveBut->hide();
    imgResetBut->hide();
    lblAttributes[1]->hide();
    txtAttributes[1]->hide();
    lblCurrent->setText(QStringLiteral("File Being Edited: -none-"));
    lblState->setText(QStringLiteral("Normal"));
    QPalette grey = lblState->palette();
    grey.setColor(QPalette::WindowText, kLightGrey);
    lblState->setPalette(grey);
}

QLineEdit* FrmMain::addTextBox(QWidget& panel, const QString& name, QLabel* caption,
                               const QString& toolTip, const QRect& twips) {
    auto* box = new QLineEdit(&panel);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    box->setGeometry(twips);
    captions_.insert(box, caption);
    return box;
}

QLineEdit* FrmMain::addAttributeBox(QWidget& panel, int index, QLabel* caption,
                                    const QString& toolTip, const QRect& twips) {
    QLineEdit*& box = txtAttributes[static_cast<std::size_t>(index)];
    box = addTextBox(panel, QStringLiteral("txtAttributes_%1").arg(index), caption, toolTip, twips);
    return box;
}

QLabel* FrmMain::addAttributeLabel(QWidget& panel, int index, const QString& text,
                                   const QRect& twips, Qt::Alignment alignment) {
    QLabel*& caption = lblAttributes[static_cast<std::size_t>(index)];
    caption =
        layout::label(panel, QStringLiteral("lblAttributes_%1").arg(index), text, twips, alignment);
    return caption;
}

QComboBox* FrmMain::addList(QWidget& panel, const QString& name, QLabel* caption, CodedList list,
                            const QRect& twips) {
    auto* box = new QComboBox(&panel);
    box->setObjectName(name);
    box->setGeometry(twips);
    const bool fixed =
        list == CodedList::Attacks || list == CodedList::Fallen || list == CodedList::Specialty;
    if (!fixed) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr); // typing never chooses an entry
    }
    for (const std::string_view entry : entriesOf(list))
        box->addItem(toQString(entry));
    // The drop-down shows whole entries even where the box is narrower.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    captions_.insert(box, caption);
    return box;
}

} // namespace tavrin
