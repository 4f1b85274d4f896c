/*
 * Shows a list of changed values, a row for each with the value before, the value after and a
 * button. The constructor builds the empty list and a label for the case of no changes; each call
 * of showChanges then replaces the rows together with the stored changes they stand for. A click
 * hands that row's change to the callback given at construction. The panel undoes nothing itself
 * and shows a new state only when showChanges is called again.
 */
#include "editor/changes_panel.h"

#include "editor/panel_layout.h"
#include "platform/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace tavrin {

ChangesPanel::ChangesPanel(TakeBack takeBack, QWidget* parent)
    : QWidget(parent), takeBack_(std::move(takeBack)) {
    setObjectName(QStringLiteral("pnlChanges"));
    lstChanges = new QTreeWidget(this);
    lstChanges->setObjectName(QStringLiteral("lstChanges"));
    // The geometry is worked out from the parent, so the parent must not be null here, though a
    // QWidget could do without one.
    lstChanges->setGeometry(layout::twips(*parent, 120, 120, 5775, 2760));
    lstChanges->setColumnCount(4);
    lstChanges->setHeaderLabels(
        {QStringLiteral("Value"), QStringLiteral("Was"), QStringLiteral("Now"), QString()});
    lstChanges->setRootIsDecorated(false);
    lstChanges->setSelectionMode(QAbstractItemView::NoSelection);
    // The name whole; the values then and now share the rest, a long one cut short in view
    // and whole in its tool tip.
    lstChanges->header()->setStretchLastSection(false);
    lstChanges->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstChanges->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lstChanges->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    lstChanges->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);

    lblNoChanges = layout::label(*this, QStringLiteral("lblNoChanges"),
                                 QStringLiteral("No changes since the file was opened or saved."),
                                 layout::twips(*parent, 240, 1320, 5535), Qt::AlignCenter);
    // Starts with the list hidden and the label visible. Both widgets have to exist by now, as
    // showChanges uses them.
    showChanges({});
}

void ChangesPanel::showChanges(std::vector<FieldChange> changes) {
    // Replaced along with the rows, since each button finds its change by its index in this
    // vector.
    changes_ = std::move(changes);
    lstChanges->clear();
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        const FieldChange& change = changes_[i];
        auto* row =
            new QTreeWidgetItem(lstChanges, {toQString(change.label), toQString(change.before),
                                             toQString(change.after)});
        // The cell shows the label, its tool tip the key.
        row->setToolTip(0, toQString(change.key));
        row->setToolTip(1, toQString(change.before));
        row->setToolTip(2, toQString(change.after));
        auto* button = new QPushButton(QStringLiteral("Undo"));
        button->setObjectName(QStringLiteral("cmdTakeBack_%1").arg(i));
        button->setToolTip(QStringLiteral("Back to %1").arg(toQString(change.before)));
        // The index is captured and not the reference, which would dangle once changes_ is
        // replaced.
        connect(button, &QPushButton::clicked, this, [this, i] {
            // A copy: taking it back shows the list afresh.
            const FieldChange taken = changes_[i];
            takeBack_(taken);
        });
        // The button was made without a parent; from here the tree owns it.
        lstChanges->setItemWidget(row, 3, button);
    }
    lstChanges->setVisible(!changes_.empty());
    lblNoChanges->setVisible(changes_.empty());
}

} // namespace tavrin
