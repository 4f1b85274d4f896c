// fraSection(2), "Weapon Proficiencies": eight lists in two columns and the note under them.

#include "editor/panel_layout.h"
#include "editor/record_form.h"

#include <QComboBox>
#include <QLabel>

namespace tavrin {
namespace {

// Rows 0 to 3 hold the lists; row 4, at 1830, is where the note starts.
constexpr int rowTop(int row) {
    return 150 + 420 * row;
}

// The position in this array is the index of the list in cboWeaponProficiencies, so reordering the
// captions would put them on the wrong lists.
constexpr const char* kWeapons[] = {
    "Large Sword:",   "Small Sword:",    "Bow:", "Spear:",
    "Blunt Weapons:", "Spiked Weapons:", "Axe:", "Missile Weapons:"};

const QColor kMagenta{0xFF, 0x00, 0xFF};

} // namespace

void RecordForm::layOutProficienciesPanel(QWidget& panel) {
    using layout::label;
    using layout::twips;
    for (int i = 0; i < 8; ++i) {
        // Entries 0 to 3 go down the left column and 4 to 7 down the right. Entry 5 lands on row
        // 1: caption at 3120, top 570, list at 4680.
        const bool left = i < 4;
        const int labelLeft = left ? 120 : 3120;
        const int top = rowTop(i % 4);
        QLabel* caption =
            label(panel, QStringLiteral("lblWeaponProficiencies_%1").arg(i),
                  QString::fromLatin1(kWeapons[i]), twips(panel, labelLeft, top, 1500));
        cboWeaponProficiencies[static_cast<std::size_t>(i)] =
            addList(panel, QStringLiteral("cboWeaponProficiencies_%1").arg(i), caption,
                    CodedList::Proficiency, twips(panel, labelLeft + 1560, top, 780));
    }

    // The note takes the height left under the lists, 2940 - 1830 = 1110 twips.
    QLabel* note =
        label(panel, QStringLiteral("lblProficiencyNote"),
              QStringLiteral(
                  "These are Weapon Proficiencies from the original BG.  You can set them and "
                  "they actually show in BG2.  It is unknown whether they actually DO anything "
                  "in BG2.  The new BG2 Weapon Proficiencies have not been added to this editor "
                  "yet."),
              twips(panel, 120, rowTop(4), 5775, 2940 - rowTop(4)));
    // label() centres text vertically for a single row; a wrapped paragraph has to start at the
    // top instead.
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette magenta = note->palette();
    magenta.setColor(QPalette::WindowText, kMagenta);
    note->setPalette(magenta);
}

} // namespace tavrin
