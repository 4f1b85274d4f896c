#pragma once

#include "model/character_record.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavrin {

class LabelButton;
class OutlineShape;
class Ui;
struct ItemCodeTable;
class CodeNames;

// The "Inventory Editing" section: the 38 slots of the record. With sections that may be edited,
// an item's code, charges and flags are changed, items are moved, added and removed.
class InventoryPanel : public QWidget {
    Q_OBJECT
public:
    InventoryPanel(Ui& ui, std::function<void()> clickSound, QWidget* parent);

    QTreeWidget* lstvInv = nullptr; // columns "Slot", "Stack", "Description", "Item Code"

    // Empties the last three columns, then fills the rows of the slots that hold an item.
    // Cuts each shown item code at its first zero character, in the record too.
    void showInventory(CharacterRecord& record, const ItemCodeTable& items);
    // Rebuilds the record's slots and item entries from the rows, numbered in slot order.
    void captureInventory(CharacterRecord& record);
    // After showInventory: the rows from the sections, which the edits change (the caller keeps
    // them). Sections that may not be edited leave the rows as shown, and say why on a change.
    void editSections(CreatureSections& sections);
    // The names, descriptions and icons of the player's own game, kept by the caller; null:
    // the item table's names alone.
    void setCodeNames(const CodeNames* names) { names_ = names; }

    QLineEdit* txtItemCode = nullptr;
    std::array<QLineEdit*, 3> txtCharges{};
    std::array<QCheckBox*, 4> chkItemFlags{}; // identified, unstealable, stolen, undroppable
    QComboBox* cboMoveTo = nullptr;           // puts the chosen row's item into another slot
    // Gives Shape1 and Shape2 the idle colour.
    void resetOutlines();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRowsFromSections();
    void showChosenItem();
    void addOrChange();
    void removeChosen();
    void moveChosen(int slot);
    int chosenSlot() const;
    bool mayEdit();

    Ui& ui_;
    std::function<void()> clickSound_;
    OutlineShape* Shape1 = nullptr;
    OutlineShape* Shape2 = nullptr;
    LabelButton* Label2 = nullptr; // "Add/Change"
    LabelButton* Label3 = nullptr; // "Delete"
    CreatureSections* sections_ = nullptr;
    const ItemCodeTable* items_ = nullptr;
    const CodeNames* names_ = nullptr;
    // Shows the item's name (its whole description in the tool tip) and icon in the row.
    void describe(QTreeWidgetItem& row, const std::string& code) const;
};

} // namespace tavrin
