// fraSection(0), "Attributes": the abilities on the left, the fighting values on the right.

#include "editor/panel_layout.h"
#include "editor/record_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {
namespace {

// Top of a row in twips: row 0 stands at 240 and row 5 at 2490. Both columns use it, so their rows
// line up.
constexpr int rowTop(int row) {
    return 240 + 450 * row;
}

// One row of a column: the box txtAttributes(box) named by lblAttributes(label).
struct Row {
    // The box and its label are numbered separately, so a row has to carry both indexes.
    int box;
    int label;
    const char* caption;
    const char* toolTip;
};

// The order here is the order on the panel, starting one row below strength.
constexpr Row kAbilities[] = {
    {attribute::Dexterity, 2, "Dexterity:", "25 Max."},
    {attribute::Constitution, 3, "Constitution:", "25 Max."},
    {attribute::Intelligence, 4, "Intelligence:", "25 Max."},
    {attribute::Wisdom, 5, "Wisdom:", "25 Max."},
    {attribute::Charisma, 6, "Charisma", "25 Max."},
};

} // namespace

// Builds the left column from kAbilities and the right one mostly through rightRow. Strength, the
// attacks list and the hit points are laid out by hand, because their rows do not consist of one
// caption and one text box.
void RecordForm::layOutAttributesPanel(QWidget& panel) {
    using layout::twips;

    // Left column: strength with its exceptional strength, then the other abilities.
    QLabel* strength = addAttributeLabel(panel, 0, QStringLiteral("Strength:"),
                                         twips(panel, 120, rowTop(0), 1200));
    addAttributeBox(panel, attribute::Strength, strength, QStringLiteral("25 Max."),
                    twips(panel, 1380, rowTop(0), 540));
    addAttributeLabel(panel, 1, QStringLiteral("/"), twips(panel, 1950, rowTop(0), 120),
                      Qt::AlignHCenter);
    // Both strength boxes are tied to the "Strength:" caption; the slash between them is a label
    // of its own that no box refers to.
    addAttributeBox(panel, attribute::StrengthBonus, strength,
                    QStringLiteral("01 to 100 (00 also equals 100)"),
                    twips(panel, 2100, rowTop(0), 540));
    // Row 0 is taken by strength, so the five abilities fill rows 1 to 5.
    int row = 1;
    for (const Row& ability : kAbilities) {
        QLabel* caption =
            addAttributeLabel(panel, ability.label, QString::fromLatin1(ability.caption),
                              twips(panel, 120, rowTop(row), 1200));
        addAttributeBox(panel, ability.box, caption, QString::fromLatin1(ability.toolTip),
                        twips(panel, 1380, rowTop(row), 540));
        ++row;
    }

    // Right column.
    constexpr int labelLeft = 2820;
    // Captions end at 2820 + 1980 = 4800, which leaves 60 twips before the boxes. The boxes end at
    // 4860 + 1035 = 5895.
    constexpr int labelWidth = 1980;
    constexpr int boxLeft = 4860;
    constexpr int boxWidth = 1035;
    // The last argument is the row, not an index: label and box numbers do not follow the order on
    // the panel, as labels 20 and 13 on rows 4 and 5 show.
    const auto rightRow = [&](int box, int labelIndex, const QString& caption,
                              const QString& toolTip, int at) {
        QLabel* label = addAttributeLabel(panel, labelIndex, caption,
                                          twips(panel, labelLeft, rowTop(at), labelWidth));
        addAttributeBox(panel, box, label, toolTip, twips(panel, boxLeft, rowTop(at), boxWidth));
    };
    rightRow(attribute::ArmorClass, 10, QStringLiteral("(Base) Armor Class:"),
             QStringLiteral("-20 to 10"), 0);
    rightRow(attribute::Thac0, 11, QStringLiteral("(Base) THAC0:"), QStringLiteral("-20 to 20"), 1);

    QLabel* attacks = addAttributeLabel(panel, 12, QStringLiteral("(Base) No. Attacks:"),
                                        twips(panel, labelLeft, rowTop(2), labelWidth));
    // A list instead of a text box, since the values are coded entries; it keeps the place and
    // width of the boxes around it.
    cboAttacks = addList(panel, QStringLiteral("cboAttacks"), attacks, CodedList::Attacks,
                         twips(panel, boxLeft, rowTop(2), boxWidth));
    cboAttacks->setToolTip(QStringLiteral("0 to 5 per round (1/2 increments)"));

    // Hit points: current "of" maximum, the maximum under the other boxes.
    QLabel* hitPoints = addAttributeLabel(panel, 8, QStringLiteral("(Base) HP:"),
                                          twips(panel, labelLeft, rowTop(3), 1080));
    // The three pieces meet without gaps: the current value runs from 3930 to 4590, "of" from
    // there to 4860, and the maximum starts at boxLeft, which is also 4860.
    addAttributeBox(panel, attribute::CurrentHp, hitPoints, QStringLiteral("25000 Max."),
                    twips(panel, 3930, rowTop(3), 660));
    addAttributeLabel(panel, 9, QStringLiteral("of"), twips(panel, 4590, rowTop(3), 270),
                      Qt::AlignHCenter);
    addAttributeBox(panel, attribute::MaxHp, hitPoints, QStringLiteral("25000 Max."),
                    twips(panel, boxLeft, rowTop(3), boxWidth));

    rightRow(attribute::Lore, 20, QStringLiteral("(Base) Lore [Identify]:"),
             QStringLiteral("0 to 100"), 4);
    rightRow(attribute::Gold, 13, QStringLiteral("Gold Pieces:"), QStringLiteral("5 Million Max."),
             5);
}

} // namespace tavrin
