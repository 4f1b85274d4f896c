/*
 * Shows one row per inventory slot and edits the item in the chosen slot. Items arrive in two
 * ways: showInventory and captureInventory copy a fixed record into the rows and back, while
 * editSections attaches a CreatureSections object that the buttons and the move box change
 * directly. After such a change the rows are filled again from the sections and showChosenItem
 * reloads the fields. showInventory drops the attached sections, so editSections has to come after
 * it. The panel keeps plain pointers to the item table and the sections, and both must stay alive
 * while it uses them.
 */
#include "inventory_panel.h"

#include "model/field_map.h"
#include "model/shown_text.h"
#include "model/text_codec.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "tables/code_tables.h"
#include "tables/ui/code_names.h"
#include "tables/ui/game_items.h"
#include "tables/value_tables.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavrin {
namespace {

// The order matches the header labels and the texts given to each new row.
enum Column { SlotColumn, StackColumn, DescriptionColumn, CodeColumn };

const QString kTitle = QStringLiteral("Inventory Editing");
// A name's place is its bit in the item's flag word, from "Identified" at bit 0 to "Undroppable"
// at bit 3.
constexpr std::array kFlagNames = {"Identified", "Unstealable", "Stolen", "Undroppable"};

// A stack count is shown unsigned, and not at all when it is 0.
QString stackText(std::int16_t stack) {
    // A stored -1 shows as 65535. captureInventory turns such a number back into its signed form.
    return stack == 0 ? QString() : QString::number(static_cast<std::uint16_t>(stack));
}

// The room a cell keeps beside its text.
int cellMargins(const QTreeWidget& list) {
    return 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
}

// The slot texts and the widest stack fit their columns, an item code fits under its header,
// and the description takes the rest of the width.
void fitColumns(QTreeWidget& list) {
    QHeaderView& header = *list.header();
    const QFontMetrics metrics = list.fontMetrics();
    const int margins = cellMargins(list);
    int slotWidth = 0;
    for (const SlotRow& slot : slotRows())
        slotWidth = std::max(slotWidth, metrics.horizontalAdvance(toQString(slot.text)));
    // This sets the mode of all columns at once, so the description's stretch must be set after it
    // or it would be overwritten. The code column is the last one and must not stretch as well.
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.setStretchLastSection(false);
    header.resizeSection(SlotColumn,
                         std::max(slotWidth + margins, header.sectionSizeHint(SlotColumn)));
    // 65535 is the largest 16-bit count, so every stack fits its column.
    header.resizeSection(StackColumn,
                         std::max(metrics.horizontalAdvance(QStringLiteral("65535")) + margins,
                                  header.sectionSizeHint(StackColumn)));
    // Only a first width: showInventory widens the column when a code needs more than the header
    // does.
    header.resizeSection(CodeColumn, header.sectionSizeHint(CodeColumn));
    header.setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
}

const QColor kButtonText{0xC0, 0xC0, 0xC0};

// A label-button drawn inside its outline.
LabelButton* outlinedButton(const QString& text, const char* name, OutlineShape& outline,
                            QWidget* parent) {
    LabelButton* button = boldLabelButton(text, name, kButtonText, parent);
    button->setOutline(&outline);
    // The button's place is taken from the outline, two pixels in on each side, so the outline
    // must have its geometry before this is called.
    button->setGeometry(outline.geometry().adjusted(2, 2, -2, -2));
    return button;
}

} // namespace

InventoryPanel::InventoryPanel(Ui& ui, std::function<void()> clickSound, QWidget* parent)
    : QWidget(parent), ui_(ui), clickSound_(std::move(clickSound)) {
    setObjectName(QStringLiteral("InventoryPanel"));
    // The size of a section panel.
    setFixedSize(twipsToPixels(*this, 6015), twipsToPixels(*this, 3000));

    lstvInv = new QTreeWidget(this);
    lstvInv->setObjectName(QStringLiteral("lstvInv"));
    lstvInv->setHeaderLabels({QStringLiteral("Slot"), QStringLiteral("Stack"),
                              QStringLiteral("Description"), QStringLiteral("Item Code")});
    lstvInv->setRootIsDecorated(false);
    lstvInv->setUniformRowHeights(true);
    lstvInv->setSelectionMode(QAbstractItemView::SingleSelection);
    lstvInv->setIconSize(QSize(kRowIconSide, kRowIconSide));
    lstvInv->setGeometry(twipsRect(*this, 120, 120, 5775, 1575));
    // A little smaller than the window's text, so that the four columns fit the panel's width.
    QFont smaller = lstvInv->font();
    smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
    lstvInv->setFont(smaller);

    QList<QTreeWidgetItem*> rows;
    // The rows are made once and later only refilled. Other methods use the row's index as the
    // slot number and do not test topLevelItem for null, so slotRows must give kInventorySlots
    // rows in slot order.
    for (const SlotRow& slot : slotRows()) {
        auto* row = new QTreeWidgetItem({toQString(slot.text), QString(), QString(), QString()});
        row->setData(SlotColumn, Qt::UserRole, toQString(slot.key));
        rows << row;
    }
    lstvInv->addTopLevelItems(rows);
    lstvInv->setCurrentItem(lstvInv->topLevelItem(0));
    // Comes after the smaller font is set, because the widths are measured in the list's own font.
    fitColumns(*lstvInv);

    Shape1 = new OutlineShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsRect(*this, 120, 2535, 1575, 375));
    Shape2 = new OutlineShape(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    // The middle of the row stays free: the pointer over it is over the panel.
    Shape2->setGeometry(twipsRect(*this, 1800, 2535, 1050, 375));

    const auto caption = [this](const QString& text, const QRect& place) {
        auto* label = new QLabel(text, this);
        label->setGeometry(place);
        QPalette light = label->palette();
        light.setColor(QPalette::WindowText, kButtonText);
        label->setPalette(light);
        return label;
    };
    caption(QStringLiteral("Code:"), twipsRect(*this, 120, 1755, 540, 315));
    txtItemCode = new QLineEdit(this);
    txtItemCode->setObjectName(QStringLiteral("txtItemCode"));
    txtItemCode->setGeometry(twipsRect(*this, 660, 1755, 1140, 315));
    caption(QStringLiteral("Charges:"), twipsRect(*this, 1920, 1755, 780, 315));
    // The boxes stand 660 twips apart, at 2700, 3360 and 4020.
    for (std::size_t c = 0; c < txtCharges.size(); ++c) {
        txtCharges[c] = new QLineEdit(this);
        txtCharges[c]->setObjectName(QStringLiteral("txtCharges_%1").arg(c));
        txtCharges[c]->setGeometry(
            twipsRect(*this, 2700 + 660 * static_cast<int>(c), 1755, 600, 315));
    }
    for (std::size_t f = 0; f < chkItemFlags.size(); ++f) {
        chkItemFlags[f] = new QCheckBox(QString::fromLatin1(kFlagNames[f]), this);
        chkItemFlags[f]->setObjectName(QStringLiteral("chkItemFlags_%1").arg(f));
        chkItemFlags[f]->setGeometry(
            twipsRect(*this, 120 + 1440 * static_cast<int>(f), 2130, 1400, 315));
        QPalette light = chkItemFlags[f]->palette();
        light.setColor(QPalette::WindowText, kButtonText);
        chkItemFlags[f]->setPalette(light);
    }
    caption(QStringLiteral("Move to:"), twipsRect(*this, 3480, 2565, 780, 315));
    cboMoveTo = new QComboBox(this);
    cboMoveTo->setObjectName(QStringLiteral("cboMoveTo"));
    cboMoveTo->setGeometry(twipsRect(*this, 4260, 2565, 1635, 315));
    // Filled in the same order as the rows, so an index in this box is a slot number that
    // moveChosen can use as it is.
    for (const SlotRow& slot : slotRows())
        cboMoveTo->addItem(toQString(slot.text));
    // No slot is preselected. showChosenItem returns the box to this state, which lets the same
    // target be picked again.
    cboMoveTo->setCurrentIndex(-1);
    Label2 = outlinedButton(QStringLiteral("Add/Change"), "Label2", *Shape1, this);
    Label3 = outlinedButton(QStringLiteral("Delete"), "Label3", *Shape2, this);

    connect(Label2, &LabelButton::released, this, [this] {
        clickSound_();
        Shape1->setColor(idleOutlineColor());
        addOrChange();
    });
    connect(Label3, &LabelButton::released, this, [this] {
        clickSound_();
        removeChosen();
    });
    connect(lstvInv, &QTreeWidget::itemDoubleClicked, this, [this] {
        txtItemCode->setFocus();
        txtItemCode->selectAll();
    });
    // Connected after the first row was made current and after the fields exist, since
    // showChosenItem writes to all of them.
    connect(lstvInv, &QTreeWidget::currentItemChanged, this, [this] { showChosenItem(); });
    // activated reports only the user's choice, so setting the index to -1 from code does not move
    // an item.
    connect(cboMoveTo, &QComboBox::activated, this, &InventoryPanel::moveChosen);

    // The pointer's moves over the list and its header go to these two viewports, not to the
    // panel. Tracking makes them report moves with no button held, and the filter passes them to
    // eventFilter.
    for (QWidget* area : {lstvInv->viewport(), lstvInv->header()->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
}

void InventoryPanel::showInventory(CharacterRecord& record, const ItemCodeTable& items) {
    // With no sections attached, the editing buttons refuse until editSections is called again.
    sections_ = nullptr;
    items_ = &items;
    // All rows are emptied first, because the loop below writes only to occupied slots and a
    // record without items returns early.
    for (int k = 0; k < kInventorySlots; ++k) {
        QTreeWidgetItem* row = lstvInv->topLevelItem(k);
        for (int column : {StackColumn, DescriptionColumn, CodeColumn})
            row->setText(column, QString());
        row->setToolTip(DescriptionColumn, QString());
        row->setIcon(DescriptionColumn, QIcon());
    }
    if (record.ItemCount <= 0)
        return;
    for (int k = 0; k < kInventorySlots; ++k) {
        // The slot word is an index into the item arrays, not an item itself: with SlotItems[3]
        // equal to 0, row 3 shows ItemCodes[0]. A negative word marks an empty slot.
        const int entry = record.SlotItems[static_cast<std::size_t>(k)];
        // The reader refuses slot words of kInventorySlots or more.
        if (entry < 0 || entry >= kInventorySlots)
            continue;
        const auto e = static_cast<std::size_t>(entry);
        std::string& code = record.ItemCodes[e];
        // Cuts the code at its first zero byte in the record itself, so showing the inventory also
        // changes the stored string.
        code.resize(cutAtZero(code).size());
        QTreeWidgetItem* row = lstvInv->topLevelItem(k);
        row->setText(CodeColumn, toQString(code));
        row->setText(StackColumn, stackText(record.ItemStacks[e]));
        describe(*row, code);
    }
    // Every item code shows whole, up to its eight letters; the description gives the room.
    int widest = 0;
    for (int k = 0; k < kInventorySlots; ++k)
        widest = std::max(widest, lstvInv->fontMetrics().horizontalAdvance(
                                      lstvInv->topLevelItem(k)->text(CodeColumn)));
    QHeaderView& header = *lstvInv->header();
    header.resizeSection(
        CodeColumn, std::max(widest + cellMargins(*lstvInv), header.sectionSizeHint(CodeColumn)));
}

// Rebuilds the record from the rows and numbers the items anew in slot order: items in slots 2 and
// 5 become entries 0 and 1, whatever their former places were. Array entries past the new
// ItemCount keep their old contents.
void InventoryPanel::captureInventory(CharacterRecord& record) {
    record.ItemCount = 0;
    std::size_t entry = 0;
    for (int k = 0; k < kInventorySlots; ++k) {
        QTreeWidgetItem* row = lstvInv->topLevelItem(k);
        const QString code = row->text(CodeColumn);
        auto& slot = record.SlotItems[static_cast<std::size_t>(k)];
        if (code.isEmpty()) {
            slot = -1;
            continue;
        }
        slot = static_cast<std::int16_t>(entry);
        record.ItemCodes[entry] = code.toStdString();
        // The rows hold only what showInventory wrote: empty, or 1 to 65535.
        const int stack = row->text(StackColumn).toInt();
        // Values above 32767 take their signed 16-bit form: 40000 becomes -25536 and 65535 becomes
        // -1. An empty cell reads as 0.
        record.ItemStacks[entry] = static_cast<std::int16_t>(stack > 32767 ? stack - 65536 : stack);
        row->setText(StackColumn, stackText(record.ItemStacks[entry]));
        ++entry;
        record.ItemCount = static_cast<std::int32_t>(entry);
    }
}

void InventoryPanel::resetOutlines() {
    Shape1->setColor(idleOutlineColor());
    Shape2->setColor(idleOutlineColor());
}

bool InventoryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        resetOutlines();
    // The event is only observed. The base class lets it through, so the list still handles its
    // own mouse moves.
    return QWidget::eventFilter(watched, event);
}

void InventoryPanel::editSections(CreatureSections& sections) {
    sections_ = &sections;
    // Sections that cannot be edited leave the rows as showInventory filled them, and
    // showChosenItem then puts the fields at their defaults.
    if (sections.editable())
        fillRowsFromSections();
    showChosenItem();
}

// The stack column of an item: its second charge word for codes beginning "SW1H99", as the
// fixed rows read it.
void InventoryPanel::fillRowsFromSections() {
    for (int k = 0; k < kInventorySlots; ++k) {
        QTreeWidgetItem* row = lstvInv->topLevelItem(k);
        // A negative index means that the slot holds nothing; its cells, tool tip and icon are
        // cleared, as an earlier item may have left them filled.
        const int item = sections_->itemInSlot(k);
        if (item < 0) {
            for (int column : {StackColumn, DescriptionColumn, CodeColumn})
                row->setText(column, QString());
            row->setToolTip(DescriptionColumn, QString());
            row->setIcon(DescriptionColumn, QIcon());
            continue;
        }
        const SectionEntry& entry = sections_->items[static_cast<std::size_t>(item)];
        const std::string code = fromWindows1252(entry.code());
        const std::size_t stackAt = std::string_view(entry.raw).starts_with(kChargeStackCode)
                                        ? kChargeStackOffset
                                        : kItemStackOffset;
        row->setText(CodeColumn, toQString(code));
        row->setText(StackColumn,
                     stackText(static_cast<std::int16_t>(entry.number(stackAt, 2, true))));
        describe(*row, code);
    }
}

void InventoryPanel::describe(QTreeWidgetItem& row, const std::string& code) const {
    QString description;
    QString whole;
    QIcon icon;
    // names_ takes precedence; the plain item table serves only when there is none, and gives
    // neither a long description nor an icon.
    if (names_ != nullptr) {
        description = names_->itemName(code);
        whole = names_->itemDescription(code);
        icon = names_->itemIcon(code);
        // Where names come with icons, a row without one gets a clear icon of the same size, so
        // that its text lines up with the rows around it.
        if (icon.isNull() && names_->showsIcons())
            icon = blankRowIcon();
    } else if (items_ != nullptr) {
        description = toQString(FindItemDescription(*items_, code));
    }
    row.setText(DescriptionColumn, description);
    // A long name is cut short in its column; its tool tip shows it whole, and the game's
    // description of the item below it.
    row.setToolTip(DescriptionColumn,
                   whole.isEmpty() ? description : description + QStringLiteral("\n\n") + whole);
    row.setIcon(DescriptionColumn, icon);
}

// Gives the current row's index, which is the slot number, or -1 when no row is current; callers
// must test for that.
int InventoryPanel::chosenSlot() const {
    QTreeWidgetItem* row = lstvInv->currentItem();
    return row == nullptr ? -1 : lstvInv->indexOfTopLevelItem(row);
}

void InventoryPanel::showChosenItem() {
    const int slot = chosenSlot();
    // Without editable sections or a chosen row, the fields are treated as for an empty slot.
    const int item = sections_ != nullptr && sections_->editable() && slot >= 0
                         ? sections_->itemInSlot(slot)
                         : -1;
    cboMoveTo->setCurrentIndex(-1);
    // An empty slot offers the starting values of a new item: no code, charges 1, 0 and 0, and
    // only "Identified" ticked. Add/Change stores them as they stand once a code is typed.
    if (item < 0) {
        txtItemCode->clear();
        txtCharges[0]->setText(QStringLiteral("1"));
        txtCharges[1]->setText(QStringLiteral("0"));
        txtCharges[2]->setText(QStringLiteral("0"));
        for (QCheckBox* flag : chkItemFlags)
            flag->setChecked(flag == chkItemFlags[0]);
        return;
    }
    const SectionEntry& entry = sections_->items[static_cast<std::size_t>(item)];
    txtItemCode->setText(toQString(fromWindows1252(entry.code())));
    // The three charges are neighbouring two-byte numbers, at 0, 2 and 4 bytes from ItemCharges.
    for (std::size_t c = 0; c < txtCharges.size(); ++c)
        txtCharges[c]->setText(QString::number(entry.number(entry::ItemCharges + 2 * c, 2)));
    const auto flags = entry.number(entry::ItemFlags, 4);
    // Box f shows bit f: a flag word of 5 ticks "Identified" and "Stolen".
    for (std::size_t f = 0; f < chkItemFlags.size(); ++f)
        chkItemFlags[f]->setChecked((flags >> f) & 1);
}

// The gate in front of each change to the sections. It tells the user why editing is refused, so
// callers just return when it gives false.
bool InventoryPanel::mayEdit() {
    if (sections_ != nullptr && sections_->editable())
        return true;
    const QString why = sections_ != nullptr ? toQString(sections_->problem)
                                             : QStringLiteral("no file with items is open");
    ui_.message(QStringLiteral("The items of this file cannot be changed: %1.").arg(why), kTitle);
    return false;
}

// Code and charges are all checked before the sections are touched, so a refused input leaves the
// item as it was. Each refusal puts the focus in the field at fault.
void InventoryPanel::addOrChange() {
    const int slot = chosenSlot();
    if (!mayEdit() || slot < 0)
        return;
    const std::string code = txtItemCode->text().trimmed().toStdString();
    if (auto refusal = codeRefusal(code)) {
        ui_.message(toQString(*refusal), kTitle);
        txtItemCode->setFocus();
        return;
    }
    std::array<int, 3> charges{};
    for (std::size_t c = 0; c < charges.size(); ++c) {
        bool number = false;
        // The flag is needed because toInt gives 0 for text that is no number; an empty box or
        // "12a" is refused instead of being stored as 0.
        charges[c] = txtCharges[c]->text().trimmed().toInt(&number);
        if (!number || charges[c] < 0 || charges[c] > 65535) {
            ui_.message(QStringLiteral("Charges are whole numbers from 0 to 65535."), kTitle);
            txtCharges[c]->setFocus();
            return;
        }
    }
    // An empty slot first gets an item. The entry is looked up only afterwards, since until then
    // the slot has no index to look up.
    if (sections_->itemInSlot(slot) < 0)
        sections_->addItem(slot, toWindows1252(code));
    SectionEntry& entry = sections_->items[static_cast<std::size_t>(sections_->itemInSlot(slot))];
    // Compared in the stored Windows-1252 form, so an unchanged code is not set again.
    if (entry.code() != toWindows1252(code))
        entry.setCode(toWindows1252(code));
    for (std::size_t c = 0; c < charges.size(); ++c)
        entry.setNumber(entry::ItemCharges + 2 * c, 2, charges[c]);
    // Only the four low bits belong to the check boxes; the others are kept. A word of 0x13 with
    // "Identified" and "Undroppable" ticked becomes 0x10 | 0x1 | 0x8 = 0x19.
    std::int64_t flags = entry.number(entry::ItemFlags, 4) & ~std::int64_t{0xF};
    for (std::size_t f = 0; f < chkItemFlags.size(); ++f)
        if (chkItemFlags[f]->isChecked())
            flags |= std::int64_t{1} << f;
    entry.setNumber(entry::ItemFlags, 4, flags);
    // Rows and fields are read back from the sections, so they show what was stored and not what
    // was typed.
    fillRowsFromSections();
    showChosenItem();
}

void InventoryPanel::removeChosen() {
    const int slot = chosenSlot();
    if (!mayEdit() || slot < 0)
        return;
    sections_->removeItem(slot);
    fillRowsFromSections();
    // The chosen row stays current but is now empty, so the fields return to the values for a new
    // item.
    showChosenItem();
}

void InventoryPanel::moveChosen(int slot) {
    const int from = chosenSlot();
    // mayEdit is asked last, so choosing the item's own slot ends quietly instead of raising a
    // message.
    if (slot < 0 || from < 0 || slot == from || !mayEdit())
        return;
    // The selection follows the item only when the move took place; otherwise rows and selection
    // stay as they are.
    if (sections_->moveItem(from, slot)) {
        fillRowsFromSections();
        lstvInv->setCurrentItem(lstvInv->topLevelItem(slot));
    }
    // Needed after a refused move too: it clears the "Move to" box, which would otherwise go on
    // showing the target.
    showChosenItem();
}

} // namespace tavrin
