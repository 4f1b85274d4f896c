#pragma once

#include "model/creature_sections.h"

#include <QWidget>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace tavrin {

class Ui;
struct ProficiencyLimits;

// The "BG2 Weapon Proficiencies" section: the stars of stats 89 to 115, kept in the creature's
// opcode-233 effects. An Enhanced Edition game packs two classes' stars into each effect.
class Bg2ProficienciesPanel : public QWidget {
    Q_OBJECT
public:
    Bg2ProficienciesPanel(Ui& ui, const ProficiencyLimits& limits, QWidget* parent);

    // Rows "Proficiency", "Stars" and, in an Enhanced Edition game, "Original Class".
    QTableWidget* tblBg2Proficiencies = nullptr;
    QLabel* lblBg2Note = nullptr;

    // Shows the sections' stars; edits go into `sections`, which the caller keeps.
    void showProficiencies(CreatureSections& sections, int classCode, bool enhancedEdition);

private:
    void takeCell(QTableWidgetItem* cell);
    void fillRows();

    Ui& ui_;
    const ProficiencyLimits& limits_;
    CreatureSections* sections_ = nullptr;
    int classCode_ = 0;
    bool enhancedEdition_ = false;
    bool filling_ = false;
};

} // namespace tavrin
