#pragma once

#include "model/creature_sections.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tavrin {

class CodeNames;
class Ui;

// The "Spells" section: the known wizard, priest and innate spells by level with how many of
// each are memorised; spells are added, removed, memorised and forgotten.
class SpellsPanel : public QWidget {
    Q_OBJECT
public:
    SpellsPanel(Ui& ui, QWidget* parent);

    QTreeWidget* lstvSpells = nullptr; // "Type", "Level", "Spell", "Code", "Memorised"
    QComboBox* cboSpellType = nullptr;
    QComboBox* cboSpellLevel = nullptr;
    QLineEdit* txtSpellCode = nullptr;
    QPushButton* cmdAddSpell = nullptr;
    QPushButton* cmdRemoveSpell = nullptr;
    QPushButton* cmdMemorize = nullptr;
    QPushButton* cmdForget = nullptr;
    QLabel* lblSpellsNote = nullptr;

    void showSpells(CreatureSections& sections, const CodeNames& names);

private:
    void fillRows();
    void addSpell();
    void removeSpell();
    void memorize(bool add);
    int chosenRow() const;
    bool mayEdit();

    Ui& ui_;
    CreatureSections* sections_ = nullptr;
    const CodeNames* names_ = nullptr;
};

} // namespace tavrin
