#include "editor/edit_history.h"

#include "editor/record_form.h"
#include "platform/qt_text.h"
#include "tables/field_changes.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QUndoCommand>

namespace tavrin {

// One step: the form's values before and after it.
class EditHistory::Step final : public QUndoCommand {
public:
    Step(EditHistory& history, CharacterRecord before, CharacterRecord after, const QString& what)
        : QUndoCommand(what), history_(history), before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { history_.show(before_); }
    // Pushed once the form already shows it.
    void redo() override {
        if (!first_)
            history_.show(after_);
        first_ = false;
    }

private:
    EditHistory& history_;
    CharacterRecord before_;
    CharacterRecord after_;
    bool first_ = true;
};

EditHistory::EditHistory(RecordForm& form) : QObject(&form), form_(form) {
    commitSoon_.setSingleShot(true);
    commitSoon_.setInterval(0);
    connect(&commitSoon_, &QTimer::timeout, this, &EditHistory::commit);
    qApp->installEventFilter(this);

    QWidget& window = form_.window();
    const auto onKeys = [&](const QKeySequence& keys, void (EditHistory::*command)()) {
        auto* shortcut = new QShortcut(keys, &window);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    onKeys(QKeySequence::Undo, &EditHistory::undo);
    onKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &EditHistory::redo);
    onKeys(QKeySequence(Qt::CTRL | Qt::Key_Y), &EditHistory::redo);
}

EditHistory::~EditHistory() {
    qApp->removeEventFilter(this);
}

void EditHistory::restart() {
    stack_.clear();
    current_ = form_.currentValues();
    emit changed();
}

void EditHistory::stop() {
    stack_.clear();
    current_.reset();
    emit changed();
}

void EditHistory::undo() {
    if (!current_)
        return;
    takePendingStep();
    if (boxBeingTyped() != nullptr)
        show(*current_);
    else
        stack_.undo();
}

void EditHistory::redo() {
    takePendingStep();
    if (current_ && boxBeingTyped() == nullptr)
        stack_.redo();
}

// A step of the player's last action that has not been compared yet comes before an undo.
void EditHistory::takePendingStep() {
    if (!commitSoon_.isActive())
        return;
    commitSoon_.stop();
    commit();
}

void EditHistory::apply(const CharacterRecord& values, const QString& what) {
    if (!current_ || values == *current_)
        return;
    CharacterRecord before = *current_;
    show(values);
    stack_.push(new Step(*this, std::move(before), *current_, what));
}

void EditHistory::show(const CharacterRecord& values) {
    const QScopedValueRollback guard(showing_, true);
    form_.showValues(values);
    // What the form made of the values, so that the next comparison finds no change.
    current_ = form_.currentValues().value_or(values);
    emit changed();
}

// A box of the form with typing that has not been checked and taken yet.
QLineEdit* EditHistory::boxBeingTyped() const {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (box == nullptr || box->window() != &form_.window() || !box->isModified())
        return nullptr;
    return box;
}

void EditHistory::commit() {
    if (!current_ || showing_ || boxBeingTyped() != nullptr)
        return;
    std::optional<CharacterRecord> now = form_.currentValues();
    if (!now || *now == *current_)
        return;
    const std::vector<FieldChange> changes = fieldChanges(*current_, *now, ChangeScope::All);
    const QString what = changes.empty() ? QString() : toQString(changes.front().label);
    CharacterRecord before = std::move(*current_);
    current_ = std::move(now);
    stack_.push(new Step(*this, std::move(before), *current_, what));
    emit changed();
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A box of the form, or a list one can type into, would take the keys for its own undo
        // of the typing.
        auto* control = qobject_cast<QWidget*>(watched);
        const auto* list = qobject_cast<QComboBox*>(watched);
        const bool typed =
            qobject_cast<QLineEdit*>(watched) != nullptr || (list != nullptr && list->isEditable());
        const auto* keys = static_cast<QKeyEvent*>(event);
        if (typed && control->window() == &form_.window() &&
            (keys->matches(QKeySequence::Undo) || keys->matches(QKeySequence::Redo) ||
             keys->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)))
            return true;
        break;
    }
    case QEvent::FocusIn: {
        // Typing starts afresh in a box the player goes to, not in one a message box gave back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (auto* box = qobject_cast<QLineEdit*>(watched); box != nullptr &&
                                                           reason != Qt::ActiveWindowFocusReason &&
                                                           reason != Qt::PopupFocusReason)
            box->setModified(false);
        [[fallthrough]];
    }
    case QEvent::FocusOut:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Hide:
        if (current_ && !showing_ && watched->isWidgetType())
            commitSoon_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
