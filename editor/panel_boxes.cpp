// The three panels that are only captions and boxes: fraSection(3) "(Base) Saving Throws",
// fraSection(4) "(Base) Resistances" and fraSection(5) "(Base) Thieving".

#include "editor/panel_layout.h"
#include "editor/record_form.h"

#include <QLabel>
#include <QLineEdit>

#include <span>

namespace tavrin {
namespace {

constexpr int rowTop(int row) {
    return 300 + 480 * row;
}

// A column of captioned boxes: where its captions and boxes stand and how many rows it has.
struct Column {
    int labelLeft;
    int labelWidth;
    int boxLeft;
    int boxWidth;
    int rows;
    int firstRow = 0;
};

// Fills the columns top to bottom, left to right, with one box per caption.
template <class MakeBox>
void fillColumns(QWidget& panel, std::span<const Column> columns,
                 std::span<const char* const> captions, const QString& labelPrefix,
                 MakeBox makeBox) {
    std::size_t n = 0;
    for (const Column& column : columns) {
        for (int row = column.firstRow; row < column.firstRow + column.rows && n < captions.size();
             ++row, ++n) {
            QLabel* caption = layout::label(
                panel, labelPrefix + QString::number(n), QString::fromLatin1(captions[n]),
                layout::twips(panel, column.labelLeft, rowTop(row), column.labelWidth));
            makeBox(static_cast<int>(n), caption,
                    layout::twips(panel, column.boxLeft, rowTop(row), column.boxWidth));
        }
    }
}

constexpr const char* kSavingThrows[] = {"Paralyze/Poison/Death:", "Rod/Staff/Wand:",
                                         "Petrify/Polymorph:", "Breath Weapons:", "Spells:"};
constexpr Column kSavingThrowColumns[] = {{120, 2040, 2220, 540, 3}, {3240, 1500, 4800, 540, 2}};

constexpr const char* kResistances[] = {
    "Fire:",       "Cold:",     "Electricity:", "Acid:",     "Magic:",  "Magic Fire:",
    "Magic Cold:", "Slashing:", "Crushing:",    "Piercing:", "Missile:"};
constexpr Column kResistanceColumns[] = {
    {120, 1110, 1260, 540, 4}, {2100, 1110, 3240, 540, 4}, {4080, 1110, 5220, 540, 3}};

// The four skills of the record's ThiefSkills, then Hide in Shadows, Detect Illusion and Set
// Traps in the rows under them.
constexpr const char* kThievingSkills[] = {
    "Open Locks:",      "Move Silently:",   "Find Traps:", "Pick Pockets:",
    "Hide in Shadows:", "Detect Illusion:", "Set Traps:"};
constexpr Column kThievingColumns[] = {{120, 1500, 1680, 600, 2},
                                       {3240, 1500, 4800, 600, 2},
                                       {120, 1500, 1680, 600, 2, 2},
                                       {3240, 1500, 4800, 600, 1, 2}};

} // namespace

void RecordForm::layOutSavingThrowsPanel(QWidget& panel) {
    fillColumns(panel, kSavingThrowColumns, kSavingThrows, QStringLiteral("lblSavThrows_"),
                [&](int i, QLabel* caption, const QRect& place) {
                    txtSavThrows[static_cast<std::size_t>(i)] =
                        addTextBox(panel, QStringLiteral("txtSavThrows_%1").arg(i), caption,
                                   QStringLiteral("1 to 20"), place);
                });
}

void RecordForm::layOutResistancesPanel(QWidget& panel) {
    fillColumns(panel, kResistanceColumns, kResistances, QStringLiteral("lblResistances_"),
                [&](int i, QLabel* caption, const QRect& place) {
                    addAttributeBox(panel, attribute::FirstResistance + i, caption,
                                    QStringLiteral("-100 to 100"), place);
                });
}

void RecordForm::layOutThievingPanel(QWidget& panel) {
    fillColumns(panel, kThievingColumns, kThievingSkills, QStringLiteral("lblThief_"),
                [&](int i, QLabel* caption, const QRect& place) {
                    txtThief[static_cast<std::size_t>(i)] =
                        addTextBox(panel, QStringLiteral("txtThief_%1").arg(i), caption,
                                   QStringLiteral("0 to 120"), place);
                });
}

} // namespace tavrin
