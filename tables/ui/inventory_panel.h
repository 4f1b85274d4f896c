#pragma once

#include "model/character_record.h"

#include <QWidget>

#include <functional>

class QTreeWidget;

namespace tavrin {

class LabelButton;
class OutlineShape;
class Ui;
struct ItemCodeTable;

// The "Inventory Editing" section: the 38 slots of the record, shown but not edited.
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
    // Gives Shape1 and Shape2 the idle colour.
    void resetOutlines();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showIncompleteFeature();

    Ui& ui_;
    std::function<void()> clickSound_;
    OutlineShape* Shape1 = nullptr;
    OutlineShape* Shape2 = nullptr;
    LabelButton* Label2 = nullptr; // "Add/Change"
    LabelButton* Label3 = nullptr; // "Delete"
};

} // namespace tavrin
