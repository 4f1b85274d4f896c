/*
 * Shows one table row for each proficiency stat and writes typed star counts back into a
 * CreatureSections object. showProficiencies binds that object and has to come first; until then
 * edits are ignored. fillRows copies from the sections to the cells, and takeCell checks one
 * edited cell, stores it and refills, so the table ends up showing what the sections hold. The
 * filling_ flag keeps the refill's own cell changes from being taken as edits.
 */
#include "tables/ui/bg2_proficiencies_panel.h"

#include "platform/qt_text.h"
#include "platform/ui.h"
#include "tables/proficiency_limits.h"
#include "widgets/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace tavrin {
namespace {

enum Column { NameColumn, StarsColumn, OriginalColumn };

// Both ends count: 115 - 89 + 1 = 27 rows, and row 0 is stat 89.
constexpr int kRows = kLastProficiencyStat - kFirstProficiencyStat + 1;
// Three bits hold a class's stars in an Enhanced Edition game; the unmodded game goes to 5.
constexpr int kMostStars = 5;
const QString kTitle = QStringLiteral("BG2 Weapon Proficiencies");

} // namespace

Bg2ProficienciesPanel::Bg2ProficienciesPanel(Ui& ui, const ProficiencyLimits& limits,
                                             QWidget* parent)
    : QWidget(parent), ui_(ui), limits_(limits) {
    setObjectName(QStringLiteral("Bg2ProficienciesPanel"));
    setFixedSize(twipsToPixels(*this, 6015), twipsToPixels(*this, 3000));
    tblBg2Proficiencies = new QTableWidget(kRows, 3, this);
    tblBg2Proficiencies->setObjectName(QStringLiteral("tblBg2Proficiencies"));
    tblBg2Proficiencies->setHorizontalHeaderLabels(
        {QStringLiteral("Proficiency"), QStringLiteral("Stars"), QStringLiteral("Original Class")});
    tblBg2Proficiencies->verticalHeader()->hide();
    // Rows as close as the inventory's, so that more of the 27 show at once.
    tblBg2Proficiencies->verticalHeader()->setDefaultSectionSize(
        tblBg2Proficiencies->fontMetrics().height() + 4);
    tblBg2Proficiencies->setGeometry(twipsRect(*this, 120, 120, 5775, 2175));
    tblBg2Proficiencies->setSelectionMode(QAbstractItemView::SingleSelection);
    tblBg2Proficiencies->setEditTriggers(QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    QHeaderView& header = *tblBg2Proficiencies->horizontalHeader();
    header.setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header.setSectionResizeMode(StarsColumn, QHeaderView::ResizeToContents);
    header.setSectionResizeMode(OriginalColumn, QHeaderView::ResizeToContents);
    for (int row = 0; row < kRows; ++row) {
        auto* name = new QTableWidgetItem(toQString(proficiencyName(kFirstProficiencyStat + row)));
        // Leaving out ItemIsEditable locks the name; the star cells below keep the default flags,
        // so for them the table's edit triggers decide.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setToolTip(QStringLiteral("Stat %1").arg(kFirstProficiencyStat + row));
        tblBg2Proficiencies->setItem(row, NameColumn, name);
        for (int column : {StarsColumn, OriginalColumn}) {
            auto* stars = new QTableWidgetItem(QStringLiteral("0"));
            stars->setTextAlignment(Qt::AlignCenter);
            tblBg2Proficiencies->setItem(row, column, stars);
        }
    }
    lblBg2Note = new QLabel(this);
    lblBg2Note->setObjectName(QStringLiteral("lblBg2Note"));
    lblBg2Note->setWordWrap(true);
    lblBg2Note->setGeometry(twipsRect(*this, 120, 2355, 5775, 600));
    // Connected after the rows are built, so that setting them up sends nothing to takeCell.
    connect(tblBg2Proficiencies, &QTableWidget::itemChanged, this,
            &Bg2ProficienciesPanel::takeCell);
}

void Bg2ProficienciesPanel::showProficiencies(CreatureSections& sections, int classCode,
                                              bool enhancedEdition) {
    // Only the address is kept: the sections must outlive the panel's use of them, or be replaced
    // by another call. The three members are set before fillRows, which reads two of them.
    sections_ = &sections;
    classCode_ = classCode;
    enhancedEdition_ = enhancedEdition;
    tblBg2Proficiencies->setColumnHidden(OriginalColumn, !enhancedEdition);
    tblBg2Proficiencies->horizontalHeaderItem(StarsColumn)
        ->setText(enhancedEdition ? QStringLiteral("Active Class") : QStringLiteral("Stars"));
    fillRows();
    const bool editable = sections.editable();
    // Read-only sections still show their stars; taking away the triggers stops editing while the
    // cells stay selectable.
    tblBg2Proficiencies->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                                        QAbstractItemView::EditKeyPressed |
                                                        QAbstractItemView::AnyKeyPressed
                                                  : QAbstractItemView::NoEditTriggers);
    lblBg2Note->setText(editable
                            ? QStringLiteral("Kept as the game keeps them: in the "
                                             "character's effects (0 to 5 stars).")
                            : QStringLiteral("Read-only: %1.").arg(toQString(sections.problem)));
}

// In an Enhanced Edition game the stored value is split into its two classes' stars; otherwise the
// stars column shows it whole. The original-class column is filled even while hidden.
void Bg2ProficienciesPanel::fillRows() {
    // Changing a cell's text emits itemChanged at once, which would run takeCell in the middle of
    // the refill while later rows still hold old text.
    filling_ = true;
    for (int row = 0; row < kRows; ++row) {
        const std::int64_t value = sections_->proficiency(kFirstProficiencyStat + row);
        tblBg2Proficiencies->item(row, StarsColumn)
            ->setText(QString::number(enhancedEdition_ ? activeStars(value) : value));
        tblBg2Proficiencies->item(row, OriginalColumn)
            ->setText(QString::number(originalStars(value)));
    }
    filling_ = false;
}

// Takes one edited cell: unchanged numbers and refused ones put the stored value back, and an
// accepted one is written to the sections. Each path past the first check ends in fillRows, which
// also tidies text such as " 03 " to "3".
void Bg2ProficienciesPanel::takeCell(QTableWidgetItem* cell) {
    if (filling_ || sections_ == nullptr || cell->column() == NameColumn)
        return;
    const int stat = kFirstProficiencyStat + cell->row();
    const std::int64_t value = sections_->proficiency(stat);
    // What the cell read before the edit, worked out from the sections because the cell already
    // holds the new text.
    const std::int64_t shown = cell->column() == OriginalColumn ? originalStars(value)
                               : enhancedEdition_               ? activeStars(value)
                                                                : value;
    bool number = false;
    const int typed = cell->text().trimmed().toInt(&number);
    // This comes before the limit check, so that confirming a stored 7 where the limit is 5 brings
    // no message and changes nothing.
    if (number && typed == shown) {
        fillRows(); // a higher value read from the file stays as it was
        return;
    }
    // The class table applies to the column of classCode_ alone; the original class has no code
    // here and gets the general limit of 5, as does a class and stat without a row in the table.
    const int limit = cell->column() == OriginalColumn
                          ? kMostStars
                          : limits_.limitFor(classCode_, stat).value_or(kMostStars);
    // Text that is no number makes toInt return 0, which would pass as a valid count, so the flag
    // is tested as well.
    if (!number || typed < 0 || typed > limit) {
        const QString name = toQString(proficiencyName(stat));
        ui_.message(QStringLiteral("%1 takes 0 to %2 stars for this class.").arg(name).arg(limit),
                    kTitle);
        fillRows();
        return;
    }
    // An Enhanced Edition value holds both classes' stars, so the half that was not edited is
    // carried over. With 2 active and 3 original, typing 4 under "Active Class" stores
    // packedStars(4, 3); storing a bare 4 would lose the original class's 3.
    if (!enhancedEdition_)
        sections_->setProficiency(stat, typed);
    else if (cell->column() == OriginalColumn)
        sections_->setProficiency(stat, packedStars(activeStars(value), typed));
    else
        sections_->setProficiency(stat, packedStars(typed, originalStars(value)));
    fillRows();
}

} // namespace tavrin
