// fraSection(1), "More Attributes": the coded lists on the left, experience, levels, state and
// animation on the right, a grey line under the first two rows.

#include "editor/frm_main.h"
#include "editor/panel_layout.h"
#include "tables/ui/frm_animate.h"
#include "tables/ui/frm_state.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {
namespace {

constexpr int kLinedRows = 2;

constexpr int rowTop(int row) {
    return 90 + 390 * row + (row >= kLinedRows ? 90 : 0);
}

const QColor kLineGrey{0x80, 0x80, 0x80};

} // namespace

void FrmMain::layOutMoreAttributesPanel(QWidget& panel) {
    using layout::label;
    using layout::twips;

    // Left half.
    constexpr int labelLeft = 120;
    constexpr int labelWidth = 1170;
    constexpr int listLeft = 1320;
    constexpr int listWidth = 1500;
    const auto leftCaption = [&](int index, const QString& text, int row) {
        return addAttributeLabel(panel, index, text,
                                 twips(panel, labelLeft, rowTop(row), labelWidth));
    };
    const auto leftList = [&](const QString& name, QLabel* caption, CodedList list, int row) {
        return addList(panel, name, caption, list, twips(panel, listLeft, rowTop(row), listWidth));
    };
    cboAlignment =
        leftList(QStringLiteral("cboAlignment"), leftCaption(14, QStringLiteral("Alignment:"), 0),
                 CodedList::Alignment, 0);
    cboRep = leftList(QStringLiteral("cboRep"), leftCaption(26, QStringLiteral("Fallen:"), 1),
                      CodedList::Fallen, 1);
    cboClass = leftList(QStringLiteral("cboClass"), leftCaption(19, QStringLiteral("Class:"), 2),
                        CodedList::Class, 2);
    cboSpecialty =
        leftList(QStringLiteral("cboSpecialty"), leftCaption(27, QStringLiteral("Specialty:"), 3),
                 CodedList::Specialty, 3);
    lblRacialEnemy = label(panel, QStringLiteral("lblRacialEnemy"), QStringLiteral("Racial Enemy:"),
                           twips(panel, labelLeft, rowTop(4), labelWidth));
    cboRacialEnemy =
        leftList(QStringLiteral("cboRacialEnemy"), lblRacialEnemy, CodedList::RacialEnemy, 4);
    cboSex = leftList(QStringLiteral("cboSex"), leftCaption(15, QStringLiteral("Gender:"), 5),
                      CodedList::Gender, 5);
    cboRace = leftList(QStringLiteral("cboRace"), leftCaption(16, QStringLiteral("Race:"), 6),
                       CodedList::Race, 6);

    auto* line = new QFrame(&panel);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette grey = line->palette();
    grey.setColor(QPalette::WindowText, kLineGrey);
    line->setPalette(grey);
    line->setGeometry(twips(panel, 60, rowTop(kLinedRows) - 105, 5895, 30));

    // Right half.
    constexpr int rightLabelLeft = listLeft + listWidth + 60;
    constexpr int rightLabelWidth = 990;
    constexpr int boxLeft = rightLabelLeft + rightLabelWidth + 15;
    constexpr int rightEdge = 6015 - 120; // the panel's width less the left margin
    constexpr int boxWidth = rightEdge - boxLeft;
    const auto rightLabelAt = [&](int row) {
        return twips(panel, rightLabelLeft, rowTop(row), rightLabelWidth);
    };
    const auto rightCaption = [&](const QString& name, const QString& text, int row) {
        return label(panel, name, text, rightLabelAt(row));
    };

    addAttributeBox(panel, 12,
                    addAttributeLabel(panel, 7, QStringLiteral("Total Exp:"), rightLabelAt(0)),
                    QStringLiteral("100 Million Max."), twips(panel, boxLeft, rowTop(0), boxWidth));

    QLabel* levels = addAttributeLabel(panel, 22, QStringLiteral("Levels:"), rightLabelAt(1));
    constexpr int slashWidth = 195;
    constexpr int levelWidth = (boxWidth - 2 * slashWidth) / 3;
    const char* const levelTips[] = {"1 to 100 (untested)", "0 to 100 (untested)",
                                     "0 to 100 (untested)"};
    for (int level = 0; level < 3; ++level) {
        const int left = boxLeft + level * (levelWidth + slashWidth);
        addAttributeBox(panel, 14 + level, levels, QString::fromLatin1(levelTips[level]),
                        twips(panel, left, rowTop(1), levelWidth));
        if (level < 2)
            addAttributeLabel(panel, 23 + level, QStringLiteral("/"),
                              twips(panel, left + levelWidth, rowTop(1), slashWidth),
                              Qt::AlignHCenter);
    }

    QLabel* lblExpWorth =
        rightCaption(QStringLiteral("lblExpWorth"), QStringLiteral("Exp. Worth:"), 2);
    txtExpWorth = addTextBox(
        panel, QStringLiteral("txtExpWorth"), lblExpWorth,
        QStringLiteral(
            "This is the amount of experience your party gets upon killing this creature."),
        twips(panel, boxLeft, rowTop(2), boxWidth));

    // "Not Normal" fits beside the button, and "Click Me" keeps room on either side.
    constexpr int valueWidth = 960;
    constexpr int buttonLeft = boxLeft + valueWidth + 45;
    constexpr int buttonWidth = boxLeft + boxWidth - buttonLeft;
    rightCaption(QStringLiteral("lblStateCaption"), QStringLiteral("State:"), 3);
    lblState =
        label(panel, QStringLiteral("lblState"), {}, twips(panel, boxLeft, rowTop(3), valueWidth));
    cmdState = new QPushButton(QStringLiteral("Click Me"), &panel);
    cmdState->setObjectName(QStringLiteral("cmdState"));
    cmdState->setGeometry(twips(panel, buttonLeft, rowTop(3), buttonWidth));

    QLabel* lblAnimate =
        rightCaption(QStringLiteral("lblAnimate"), QStringLiteral("Animation:"), 4);
    txtAnimate = addTextBox(panel, QStringLiteral("txtAnimate"), lblAnimate, {},
                            twips(panel, boxLeft, rowTop(4), valueWidth));
    cmdAnimate = new QPushButton(QStringLiteral("Click Me"), &panel);
    cmdAnimate->setObjectName(QStringLiteral("cmdAnimate"));
    cmdAnimate->setGeometry(twips(panel, buttonLeft, rowTop(4), buttonWidth));

    QLabel* lblEA = rightCaption(QStringLiteral("lblEA"), QStringLiteral("Enemy/Ally:"), 5);
    cboEA = addList(panel, QStringLiteral("cboEA"), lblEA, CodedList::EnemyAlly,
                    twips(panel, boxLeft, rowTop(5), boxWidth));

    connect(cboClass, &QComboBox::activated, this, &FrmMain::applyClassRules);
    connect(cboSpecialty, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (position != 0)
            unlistedSpecialty_.reset(); // another entry replaces the kit
    });
    connect(cmdState, &QPushButton::clicked, frmState, &FrmState::exec);
    connect(frmState, &FrmState::closedWithOk, this,
            [this] { showStateSummary(*lblState, frmState->capturedFlags()); });
    connect(cmdAnimate, &QPushButton::clicked, this, [this] {
        runAnimationPicker(this, *txtAnimate, [this] { play(sounds_.ClickSound); });
    });
}

} // namespace tavrin
