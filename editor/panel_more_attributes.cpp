// fraSection(1), "More Attributes": the coded lists on the left, experience, levels, state and
// animation on the right, a grey line under the first two rows.

#include "editor/panel_layout.h"
#include "editor/record_form.h"
#include "tables/ui/frm_animate.h"
#include "tables/ui/frm_state.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {
namespace {

// Rows 0 and 1 stand above the grey line; rowTop and the line's own position both depend on this
// count.
constexpr int kLinedRows = 2;

// Rows below the line are pushed down by 90 twips to make room for it: row 1 starts at 480, row 2
// at 90 + 780 + 90 = 960.
constexpr int rowTop(int row) {
    return 90 + 390 * row + (row >= kLinedRows ? 90 : 0);
}

const QColor kLineGrey{0x80, 0x80, 0x80};

} // namespace

// Works out the columns from the right edge leftwards, creates the controls row by row, and
// connects the signals last, when the widgets they name exist.
void RecordForm::layOutMoreAttributesPanel(QWidget& panel) {
    using layout::label;
    using layout::twips;

    // The right half is as narrow as its widest row, the animation box with its button, so
    // that the lists on the left show long entries such as "Fighter/Mage/Cleric" whole.
    constexpr int rightEdge = 6015 - 120; // the panel's width less the left margin
    // Traced through, boxWidth is 600 + 45 + 1005 = 1650, so the boxes start at 5895 - 1650 =
    // 4245, the buttons at 4890 and the right captions at 4245 - 15 - 990 = 3240. A wider button
    // or animation box therefore narrows the lists on the left.
    constexpr int animateWidth = 600;
    constexpr int buttonWidth = 1005;
    constexpr int boxWidth = animateWidth + 45 + buttonWidth;
    constexpr int boxLeft = rightEdge - boxWidth;
    constexpr int buttonLeft = rightEdge - buttonWidth;
    constexpr int rightLabelWidth = 990;
    constexpr int rightLabelLeft = boxLeft - 15 - rightLabelWidth;

    // Left half. "Racial Enemy:" is the one long caption; its list, of short entries, starts
    // after it, the others right after their captions.
    constexpr int labelLeft = 120;
    constexpr int labelWidth = 945;
    constexpr int listLeft = labelLeft + labelWidth + 30;
    constexpr int racialEnemyLabelWidth = 1170;
    constexpr int racialEnemyListLeft = labelLeft + racialEnemyLabelWidth + 30;
    // 3240 - 60 = 3180. Lists that start at 1095 are 2085 wide; the racial enemy list starts at
    // 1320 and is 1860 wide.
    constexpr int listRight = rightLabelLeft - 60;
    const auto leftCaption = [&](int index, const QString& text, int row) {
        return addAttributeLabel(panel, index, text,
                                 twips(panel, labelLeft, rowTop(row), labelWidth));
    };
    // The width is computed from the left edge, so every list ends at listRight wherever it
    // starts.
    const auto listFrom = [&](int left, const QString& name, QLabel* caption, CodedList list,
                              int row) {
        return addList(panel, name, caption, list,
                       twips(panel, left, rowTop(row), listRight - left));
    };
    const auto leftList = [&](const QString& name, QLabel* caption, CodedList list, int row) {
        return listFrom(listLeft, name, caption, list, row);
    };
    cboAlignment =
        leftList(QStringLiteral("cboAlignment"), leftCaption(14, QStringLiteral("Alignment:"), 0),
                 CodedList::Alignment, 0);
    // applyClassRules addresses the captions of this list and of the specialty by the numbers 26
    // and 27, so the numbers must stay the same in both places.
    cboRep = leftList(QStringLiteral("cboRep"), leftCaption(26, QStringLiteral("Fallen:"), 1),
                      CodedList::Fallen, 1);
    cboClass = leftList(QStringLiteral("cboClass"), leftCaption(19, QStringLiteral("Class:"), 2),
                        CodedList::Class, 2);
    cboSpecialty =
        leftList(QStringLiteral("cboSpecialty"), leftCaption(27, QStringLiteral("Specialty:"), 3),
                 CodedList::Specialty, 3);
    // This caption has no number among the attribute labels; it is kept in a member so that the
    // class rules can show and hide it with its list.
    lblRacialEnemy = label(panel, QStringLiteral("lblRacialEnemy"), QStringLiteral("Racial Enemy:"),
                           twips(panel, labelLeft, rowTop(4), racialEnemyLabelWidth));
    cboRacialEnemy = listFrom(racialEnemyListLeft, QStringLiteral("cboRacialEnemy"), lblRacialEnemy,
                              CodedList::RacialEnemy, 4);
    cboSex = leftList(QStringLiteral("cboSex"), leftCaption(15, QStringLiteral("Gender:"), 5),
                      CodedList::Gender, 5);
    cboRace = leftList(QStringLiteral("cboRace"), leftCaption(16, QStringLiteral("Race:"), 6),
                       CodedList::Race, 6);

    // The line is drawn at 960 - 105 = 855 and is 30 high, between the end of row 1 at 480 + 315 =
    // 795 and the start of row 2 at 960.
    auto* line = new QFrame(&panel);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    // A plain frame is drawn in the palette's WindowText colour, which is why that role is set to
    // grey below.
    line->setFrameShadow(QFrame::Plain);
    QPalette grey = line->palette();
    grey.setColor(QPalette::WindowText, kLineGrey);
    line->setPalette(grey);
    line->setGeometry(twips(panel, 60, rowTop(kLinedRows) - 105, 5895, 30));

    // Right half.
    const auto rightLabelAt = [&](int row) {
        return twips(panel, rightLabelLeft, rowTop(row), rightLabelWidth);
    };
    const auto rightCaption = [&](const QString& name, const QString& text, int row) {
        return label(panel, name, text, rightLabelAt(row));
    };

    addAttributeBox(panel, attribute::Experience,
                    addAttributeLabel(panel, 7, QStringLiteral("Total Exp:"), rightLabelAt(0)),
                    QStringLiteral("100 Million Max."), twips(panel, boxLeft, rowTop(0), boxWidth));

    // One caption serves all three level boxes.
    QLabel* levels = addAttributeLabel(panel, 22, QStringLiteral("Levels:"), rightLabelAt(1));
    constexpr int slashWidth = 150;
    // (1650 - 300) / 3 = 450, so the boxes start at 4245, 4845 and 5445, and the last ends at
    // 5895, flush with the other boxes.
    constexpr int levelWidth = (boxWidth - 2 * slashWidth) / 3;
    const char* const levelTips[] = {"1 to 100 (untested)", "0 to 100 (untested)",
                                     "0 to 100 (untested)"};
    for (int level = 0; level < 3; ++level) {
        const int left = boxLeft + level * (levelWidth + slashWidth);
        addAttributeBox(panel, attribute::FirstLevel + level, levels,
                        QString::fromLatin1(levelTips[level]),
                        twips(panel, left, rowTop(1), levelWidth));
        // A slash follows the first two boxes only; these are labels 23 and 24.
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

    // The state's word stands between its short caption and its button, the buttons of the
    // state and the animation one above the other.
    constexpr int stateCaptionWidth = 555;
    // 3240 + 555 + 15 = 3810, which leaves 4890 - 45 - 3810 = 1035 twips for the word.
    constexpr int stateLeft = rightLabelLeft + stateCaptionWidth + 15;
    label(panel, QStringLiteral("lblStateCaption"), QStringLiteral("State:"),
          twips(panel, rightLabelLeft, rowTop(3), stateCaptionWidth));
    // Created empty; closing the state dialog with OK fills it through showStateSummary.
    lblState =
        label(panel, QStringLiteral("lblState"), {},
              twips(panel, stateLeft, rowTop(3), buttonLeft - 45 - stateLeft), Qt::AlignRight);
    // The dialog of its button comes with the section.
    frmState = new FrmState(&window_, clickSound_);
    cmdState = new QPushButton(QStringLiteral("Click Me"), &panel);
    cmdState->setObjectName(QStringLiteral("cmdState"));
    cmdState->setGeometry(twips(panel, buttonLeft, rowTop(3), buttonWidth));

    QLabel* lblAnimate =
        rightCaption(QStringLiteral("lblAnimate"), QStringLiteral("Animation:"), 4);
    txtAnimate = addTextBox(panel, QStringLiteral("txtAnimate"), lblAnimate, {},
                            twips(panel, boxLeft, rowTop(4), animateWidth));
    cmdAnimate = new QPushButton(QStringLiteral("Click Me"), &panel);
    cmdAnimate->setObjectName(QStringLiteral("cmdAnimate"));
    cmdAnimate->setGeometry(twips(panel, buttonLeft, rowTop(4), buttonWidth));

    QLabel* lblEA = rightCaption(QStringLiteral("lblEA"), QStringLiteral("Enemy/Ally:"), 5);
    cboEA = addList(panel, QStringLiteral("cboEA"), lblEA, CodedList::EnemyAlly,
                    twips(panel, boxLeft, rowTop(5), boxWidth));

    // activated is emitted when the user picks an entry, not when code sets the index, so filling
    // the form does not run the class rules through this connection. They are also skipped while
    // classTyped_ is set.
    connect(cboClass, &QComboBox::activated, this, [this] {
        if (!classTyped_)
            applyClassRules();
    });
    // Unlike activated, currentIndexChanged also fires when code moves the list. Position 0 leaves
    // unlistedSpecialty_ as it is, so going back to the first entry does not drop the kit.
    connect(cboSpecialty, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (position != 0)
            unlistedSpecialty_.reset(); // another entry replaces the kit
    });
    connect(cmdState, &QPushButton::clicked, frmState, &FrmState::exec);
    // The summary is refreshed from the captured flags only on OK; otherwise the word on the panel
    // stays as it was.
    connect(frmState, &FrmState::closedWithOk, this,
            [this] { showStateSummary(*lblState, frmState->capturedFlags()); });
    connect(cmdAnimate, &QPushButton::clicked, this,
            [this] { runAnimationPicker(&window_, *txtAnimate, clickSound_, &frmAnimate_); });
}

} // namespace tavrin
