#include "inventory_panel.h"

#include "model/shown_text.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "tables/code_tables.h"
#include "tables/value_tables.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>

namespace tavrin {
namespace {

enum Column { SlotColumn, StackColumn, DescriptionColumn, CodeColumn };

const QString kIncompleteText =
    QStringLiteral("FULL Inventory Editing is disabled until a future version.");
const QString kIncompleteTitle = QStringLiteral("Incomplete Feature");

// A stack count is shown unsigned, and not at all when it is 0.
QString stackText(std::int16_t stack) {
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
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.setStretchLastSection(false);
    header.resizeSection(SlotColumn,
                         std::max(slotWidth + margins, header.sectionSizeHint(SlotColumn)));
    header.resizeSection(StackColumn,
                         std::max(metrics.horizontalAdvance(QStringLiteral("65535")) + margins,
                                  header.sectionSizeHint(StackColumn)));
    header.resizeSection(CodeColumn, header.sectionSizeHint(CodeColumn));
    header.setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
}

const QColor kButtonText{0xC0, 0xC0, 0xC0};

// A label-button drawn inside its outline.
LabelButton* outlinedButton(const QString& text, const char* name, OutlineShape& outline,
                            QWidget* parent) {
    LabelButton* button = boldLabelButton(text, name, kButtonText, parent);
    button->setOutline(&outline);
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
    lstvInv->setGeometry(twipsRect(*this, 120, 120, 5775, 2295));
    // A little smaller than the window's text, so that the four columns fit the panel's width.
    QFont smaller = lstvInv->font();
    smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
    lstvInv->setFont(smaller);

    QList<QTreeWidgetItem*> rows;
    for (const SlotRow& slot : slotRows()) {
        auto* row = new QTreeWidgetItem({toQString(slot.text), QString(), QString(), QString()});
        row->setData(SlotColumn, Qt::UserRole, toQString(slot.key));
        rows << row;
    }
    lstvInv->addTopLevelItems(rows);
    lstvInv->setCurrentItem(lstvInv->topLevelItem(0));
    fitColumns(*lstvInv);

    Shape1 = new OutlineShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsRect(*this, 1200, 2535, 1575, 375));
    Shape2 = new OutlineShape(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(twipsRect(*this, 3240, 2535, 1575, 375));
    Label2 = outlinedButton(QStringLiteral("Add/Change"), "Label2", *Shape1, this);
    Label3 = outlinedButton(QStringLiteral("Delete"), "Label3", *Shape2, this);

    connect(Label2, &LabelButton::released, this, [this] {
        clickSound_();
        Shape1->setColor(idleOutlineColor());
        showIncompleteFeature();
    });
    connect(Label3, &LabelButton::released, this, [this] {
        clickSound_();
        showIncompleteFeature();
    });
    connect(lstvInv, &QTreeWidget::itemDoubleClicked, this, [this] { showIncompleteFeature(); });

    for (QWidget* area : {lstvInv->viewport(), lstvInv->header()->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
}

void InventoryPanel::showInventory(CharacterRecord& record, const ItemCodeTable& items) {
    for (int k = 0; k < kInventorySlots; ++k) {
        QTreeWidgetItem* row = lstvInv->topLevelItem(k);
        for (int column : {StackColumn, DescriptionColumn, CodeColumn})
            row->setText(column, QString());
        row->setToolTip(DescriptionColumn, QString());
    }
    if (record.ItemCount <= 0)
        return;
    for (int k = 0; k < kInventorySlots; ++k) {
        const int entry = record.SlotItems[static_cast<std::size_t>(k)];
        // The reader refuses slot words of kInventorySlots or more.
        if (entry < 0 || entry >= kInventorySlots)
            continue;
        const auto e = static_cast<std::size_t>(entry);
        std::string& code = record.ItemCodes[e];
        code.resize(cutAtZero(code).size());
        QTreeWidgetItem* row = lstvInv->topLevelItem(k);
        row->setText(CodeColumn, toQString(code));
        row->setText(StackColumn, stackText(record.ItemStacks[e]));
        // A long description is cut short in its column; its tool tip shows it whole.
        const QString description = toQString(FindItemDescription(items, code));
        row->setText(DescriptionColumn, description);
        row->setToolTip(DescriptionColumn, description);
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
    return QWidget::eventFilter(watched, event);
}

void InventoryPanel::showIncompleteFeature() {
    ui_.message(kIncompleteText, kIncompleteTitle, MessageButtons::Ok, MessageIcon::None);
}

} // namespace tavrin
