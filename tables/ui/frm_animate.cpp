/*
 * Runs a modal dialog that lists the animation table and puts the chosen row's code into the
 * caller's line edit. runAnimationPicker builds the dialog, whose constructor fills the list and
 * selects the row matching the edit's present text, then blocks until it closes. The Select
 * button, a double click and the key handler end in selectAndClose, the one place that writes to
 * the edit, so cancelling leaves its text as it was.
 */
#include "frm_animate.h"

#include "platform/qt_text.h"
#include "tables/animation_table.h"
#include "widgets/dialog_parts.h"
#include "widgets/label_button.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavrin {
namespace {

const QString kNote = QStringLiteral(
    "Note that many of the CREATURE animations will crash either on the color selection screen "
    "upon importing a character or in game upon certain actions.  This is NOT a bug with this "
    "editor.  The game was not designed to have characters using all of these animations, but "
    "MANY are usable for characters.  Experiment on your own to find what works for you and if "
    "that means not performing some actions that may crash the game due to the animation you "
    "are using...then live with it.");

const QColor kDarkGreen{0x00, 0x40, 0x00}; // &H00004000&
const QColor kText{0xE0, 0xE0, 0xE0};

// The animation list. Typing goes to the first row whose code begins with the letters typed in
// quick succession, or else to the first whose name does.
class AnimationList final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // Replaces the view's own search, which looks at a single column. Typing 6 and then 1 quickly
    // searches for "61"; after a pause the 1 starts afresh. When nothing matches, the current row
    // stays and the letters are still kept for the next key.
    void keyboardSearch(const QString& search) override {
        // The timer is invalid until the first key, and its elapsed time means nothing before
        // then.
        const bool goesOn =
            typing_.isValid() && typing_.elapsed() < QApplication::keyboardInputInterval();
        typed_ = goesOn ? typed_ + search : search;
        // Restarted at each key, so the interval is measured between neighbouring keys and a long
        // word can be typed at a steady pace.
        typing_.start();
        // Columns are the outer loop: all codes are tried before any name, so a code match in the
        // last row beats a name match in the first.
        for (const int column : {0, 1})
            for (int row = 0; row < topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = topLevelItem(row);
                if (item->text(column).startsWith(typed_, Qt::CaseInsensitive)) {
                    setCurrentItem(item);
                    scrollToItem(item);
                    return;
                }
            }
    }

private:
    QString typed_;
    QElapsedTimer typing_;
};

class FrmAnimate final : public QDialog {
public:
    // The line edit is held by reference and must outlive the dialog. clickSound is called without
    // a test, so it has to hold a function; an empty one would throw.
    FrmAnimate(QWidget* owner, QLineEdit& txtAnimate, std::function<void()> clickSound)
        : QDialog(owner, kToolDialogFlags), txtAnimate_(txtAnimate),
          clickSound_(std::move(clickSound)) {
        setObjectName(QStringLiteral("frmAnimate"));
        setWindowTitle(QStringLiteral("Animation"));
        colourDialog(*this, kDarkGreen, kText);

        lstvAnimate_ = new AnimationList(this);
        lstvAnimate_->setObjectName(QStringLiteral("lstvAnimate"));
        lstvAnimate_->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
        lstvAnimate_->setRootIsDecorated(false);
        lstvAnimate_->setUniformRowHeights(true);
        lstvAnimate_->setSelectionMode(QAbstractItemView::SingleSelection);
        fillRows();
        lstvAnimate_->header()->resizeSection(
            0, lstvAnimate_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
        lstvAnimate_->setMinimumSize(360, 260);

        QGroupBox* noteFrame = framedNote(kNote, "Frame1", this);

        auto* select = dialogLabelButton(QStringLiteral("Select"), "Label1", kText, this);
        auto* cancel = dialogLabelButton(QStringLiteral("Cancel"), "Label2", kText, this);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(select);
        buttons->addSpacing(32);
        buttons->addWidget(cancel);
        buttons->addStretch();

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lstvAnimate_);
        layout->addWidget(noteFrame);
        layout->addLayout(buttons);
        // The dialog takes its size from the layout and cannot be resized by the user, so the
        // list's minimum size above settles how large it opens.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // Holds the note to the list's 360 pixels, so that its long text cannot widen the dialog.
        noteFrame->setFixedWidth(lstvAnimate_->minimumWidth());

        connect(select, &LabelButton::released, this, [this] {
            clickSound_();
            selectAndClose();
        });
        connect(cancel, &LabelButton::released, this, [this] {
            clickSound_();
            reject();
        });
        // The first press of the double click has already selected the row, so selectAndClose
        // finds it. This way plays no click sound.
        connect(lstvAnimate_, &QTreeWidget::itemDoubleClicked, this, [this] { selectAndClose(); });
    }

protected:
    // Return and Enter are "Select"; Escape cancels, as for every dialog.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::NoModifier &&
            (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            clickSound_();
            selectAndClose();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // The list has its height only once shown: then the selected row goes into its middle.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (QTreeWidgetItem* selected = lstvAnimate_->currentItem())
            lstvAnimate_->scrollToItem(selected, QAbstractItemView::PositionAtCenter);
    }

private:
    // Builds the rows and selects the one whose whole code equals the edit's text in either case:
    // "7a0b" finds a row coded 7A0B, but "07A0B" does not. If several rows share the code, the
    // first is taken; if none has it, no row is selected here.
    void fillRows() {
        const QString current = txtAnimate_.text();
        QTreeWidgetItem* match = nullptr;
        QList<QTreeWidgetItem*> rows;
        for (const Animation& animation : AnimationTable()) {
            const QString code = toQString(animation.code);
            const QString name = toQString(animation.name);
            auto* row = new QTreeWidgetItem({code, name});
            row->setData(0, Qt::UserRole, name); // the row's key
            if (!match && code.compare(current, Qt::CaseInsensitive) == 0)
                match = row;
            rows << row;
        }
        // Added in one go, after which the tree owns the rows. This has to precede setCurrentItem,
        // which works only on an item already in the tree.
        lstvAnimate_->addTopLevelItems(rows);
        if (match)
            lstvAnimate_->setCurrentItem(match);
    }

    // With no row selected the edit keeps its text, and the dialog is still accepted. The text is
    // set before accept, so the edit's own signals run while the dialog is open.
    void selectAndClose() {
        const QList<QTreeWidgetItem*> selected = lstvAnimate_->selectedItems();
        if (!selected.isEmpty())
            txtAnimate_.setText(selected.front()->text(0));
        accept();
    }

    QLineEdit& txtAnimate_;
    std::function<void()> clickSound_;
    QTreeWidget* lstvAnimate_ = nullptr;
};

} // namespace

// The dialog lives on this function's stack. A caller that passes `open` can reach it while exec
// runs, and the QPointer turns null by itself once the dialog is destroyed on return.
void runAnimationPicker(QWidget* owner, QLineEdit& txtAnimate, std::function<void()> clickSound,
                        QPointer<QDialog>* open) {
    FrmAnimate dialog(owner, txtAnimate, std::move(clickSound));
    // Must be set before exec, which does not return until the dialog has closed.
    if (open)
        *open = &dialog;
    dialog.exec();
}

} // namespace tavrin
