// The checks a box gets when the focus leaves it for another control of the window, the
// whole-text selection on focus, and the levels note.

#include "editor/field_rules.h"
#include "editor/record_form.h"
#include "model/field_map.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace tavrin {
namespace {

// Opening a dialog, a message box or a pop-up takes the focus from the window, not from the
// box: no check runs then, or each message box would run another.
bool isWindowChange(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

template <class Boxes> int indexIn(const Boxes& boxes, const QObject* object) {
    const auto found = std::ranges::find(boxes, object);
    return found == boxes.end() ? -1 : static_cast<int>(found - boxes.begin());
}

} // namespace

void RecordForm::installFieldChecks(QWidget& root) {
    for (QLineEdit* box : root.findChildren<QLineEdit*>())
        if (selectsAllOnFocus(box))
            box->installEventFilter(this);
}

// A list changes by the wheel only while it has the focus: a wheel turned to scroll past it
// changes nothing.
void RecordForm::guardLists(QWidget& root) {
    for (QComboBox* list : root.findChildren<QComboBox*>()) {
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
    }
    if (cboClass != nullptr && root.isAncestorOf(cboClass))
        cboClass->lineEdit()->installEventFilter(this);
}

// The class list's text box ends an edit on Return or when it loses the focus, and the list
// then takes the entry of the typed text as if it had been chosen; the class rules are for a
// choice from the list only.
bool RecordForm::endClassTyping(QObject& classText, QEvent& event) {
    const bool ends = event.type() == QEvent::FocusOut ||
                      (event.type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent&>(event).key() == Qt::Key_Return ||
                        static_cast<QKeyEvent&>(event).key() == Qt::Key_Enter));
    if (!ends)
        return false;
    const QScopedValueRollback typing(classTyped_, true);
    classText.event(&event);
    return true;
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
    if (auto* list = qobject_cast<QComboBox*>(watched);
        list != nullptr && event->type() == QEvent::Wheel && !list->hasFocus()) {
        event->ignore();
        return true;
    }
    // The list passes its focus and keys on to its text box, past the box's filters.
    QLineEdit* classText = cboClass != nullptr ? cboClass->lineEdit() : nullptr;
    if (classText != nullptr && (watched == cboClass || watched == classText) &&
        endClassTyping(*watched, *event))
        return true;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || box == classText)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Also when the focus comes with the window's activation: a click into a box of an
        // inactive window gives it the focus that way.
        box->selectAll();
        // The press that gave the focus puts the cursor where it was; select again after it.
        const bool byMouse = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason ||
                             QGuiApplication::mouseButtons() != Qt::NoButton;
        selectOnRelease_ = byMouse ? box : nullptr;
        break;
    }
    case QEvent::FocusOut:
        if (!checking_ && !isWindowChange(static_cast<QFocusEvent*>(event)->reason()) &&
            isCheckedBox(box) && checkBox(*box))
            selectTextOfFocusTarget();
        break;
    case QEvent::MouseButtonRelease:
        if (selectOnRelease_ == box) {
            selectOnRelease_ = nullptr;
            box->selectAll();
        }
        // A click is the left button's; the right one opens the box's own menu. Shown once: on
        // every click it took the digit typed next into the box.
        if (isLevelBox(indexIn(txtAttributes, box)) && !levelsNoteShown_ &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            levelsNoteShown_ = true;
            ui_.message(toQString(kLevelsNote.text), toQString(kLevelsNote.title));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool RecordForm::isCheckedBox(const QObject* object) const {
    if (object == nullptr)
        return false;
    return object == txtName || indexIn(txtAttributes, object) >= 0 ||
           indexIn(txtSavThrows, object) >= 0 || indexIn(txtThief, object) >= 0;
}

bool RecordForm::selectsAllOnFocus(const QObject* object) const {
    return isCheckedBox(object) || object == txtExpWorth || object == txtAnimate;
}

QString RecordForm::acceptedText(const QLineEdit& box) const {
    return accepted_.value(&box, box.text());
}

void RecordForm::acceptText(QLineEdit& box, const QString& text) {
    box.setText(text);
    accepted_.insert(&box, text);
}

// What a record shows is what a refused text goes back to.
void RecordForm::acceptShownTexts() {
    accepted_.clear();
    for (QLineEdit* box : window_.findChildren<QLineEdit*>())
        if (isCheckedBox(box))
            accepted_.insert(box, box->text());
}

bool RecordForm::checkBox(QLineEdit& box) {
    const QScopedValueRollback guard(checking_, true);
    const std::string text = box.text().toStdString();
    const auto show = [this](const std::optional<std::string>& message) {
        if (message)
            ui_.message(toQString(*message), toQString(kRangeMessageTitle));
        return message.has_value();
    };

    if (&box == txtName) {
        const auto cut = nameCutToLimit(text, characterFile_, encoding_);
        if (cut)
            box.setText(QString::fromStdString(*cut));
        if (cut)
            ui_.message(toQString(kNameTooLongMessage.text), toQString(kNameTooLongMessage.title));
        return cut.has_value();
    }
    if (&box == txtAttributes[attribute::Strength])
        return checkStrengthBox();
    const std::string accepted = acceptedText(box).toStdString();
    CheckedText checked;
    if (&box == txtAttributes[attribute::StrengthBonus]) {
        checked = checkExceptionalStrength(
            text, accepted, holds18(txtAttributes[attribute::Strength]->text().toStdString()));
    } else {
        const std::optional<FieldAt> at = fieldOfControl(box.objectName().toStdString());
        if (!at || !at->element().range)
            return false;
        checked = checkTyped(*at->element().range, text, accepted);
    }
    acceptText(box, QString::fromStdString(checked.text));
    return show(checked.message);
}

// Strength decides over the exceptional strength: shown and focused at 18, otherwise "0" and
// hidden.
bool RecordForm::checkStrengthBox() {
    QLineEdit& strength = *txtAttributes[attribute::Strength];
    const CheckedText checked =
        checkTyped(*fieldOfControl("txtAttributes_0")->element().range,
                   strength.text().toStdString(), acceptedText(strength).toStdString());
    acceptText(strength, QString::fromStdString(checked.text));
    const bool is18 = holds18(checked.text);
    QLineEdit& bonus = *txtAttributes[attribute::StrengthBonus];
    if (!is18)
        acceptText(bonus, QStringLiteral("0"));
    if (checked.message)
        ui_.message(toQString(*checked.message), toQString(kRangeMessageTitle));
    showExceptionalStrength(is18);
    // Otherwise the focus stays where the player sent it, so typing goes on there.
    if (is18)
        bonus.setFocus();
    return checked.message.has_value();
}

// A message box shown while the focus moved on takes the focus-in that would have selected the
// text of the box the focus went to; select it now, and once more after the mouse press that
// may have moved the focus has placed the cursor.
void RecordForm::selectTextOfFocusTarget() {
    auto* next = qobject_cast<QLineEdit*>(window_.focusWidget());
    if (next == nullptr || !selectsAllOnFocus(next))
        return;
    next->selectAll();
    QTimer::singleShot(0, next, &QLineEdit::selectAll);
}

bool RecordForm::checkFocusedBox() {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != &window_ || !isCheckedBox(focused))
        return true;
    auto& box = *static_cast<QLineEdit*>(focused);
    const bool explained = checkBox(box);
    // A name cut to its field is saved as cut; a refused value stops the save.
    return !explained || &box == txtName;
}

} // namespace tavrin
