#pragma once

#include "model/character_record.h"

#include <QObject>
#include <QTimer>
#include <QUndoStack>

#include <optional>

class QLineEdit;

namespace tavrin {

class RecordForm;

// The form's undo and redo. After each action of the player (a box left, a list choice, a
// dialog closed, a click) the form's values are compared with the last step's; a difference is
// a new step, so a class choice and the values its rules change are one. Typing into a box is
// one step, made when the box is left.
class EditHistory final : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(RecordForm& form);
    ~EditHistory() override;

    // A new history, starting from what the form shows now (a file opened, saved or reset).
    void restart();
    // No file on the form: nothing to undo.
    void stop();

    // A box being typed into goes back to what it showed before the typing; otherwise the last
    // step is undone.
    void undo();
    void redo();
    // A change made outside the player's actions on the form's controls (a change taken back
    // from the list of changes) as a step of its own.
    void apply(const CharacterRecord& values, const QString& what);

    QUndoStack& stack() { return stack_; }
    // The form's values as of the last step, none while no file is open.
    const std::optional<CharacterRecord>& current() const { return current_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The form's values changed by a step, an undo or a redo.
    void changed();

private:
    class Step;
    void commit();
    void takePendingStep();
    void show(const CharacterRecord& values);
    QLineEdit* boxBeingTyped() const;

    RecordForm& form_;
    QUndoStack stack_;
    std::optional<CharacterRecord> current_;
    // Several events of one action (a release, then a focus change) make one comparison.
    QTimer commitSoon_;
    bool showing_ = false;
};

} // namespace tavrin
