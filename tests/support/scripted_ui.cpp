/*
 * Answers the program's dialogs from queues that the test fills beforehand, and records each call
 * in order. Messages, prompts, files and folders have separate queues, each used from the front. A
 * dialog that finds its queue empty fails the test but still returns a value, so the run goes on
 * instead of waiting for a user.
 */
#include "scripted_ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrin::testing {

void ScriptedUi::answerFile(const QString& path) {
    files_.push_back(path);
}

std::vector<ScriptedUi::Call> ScriptedUi::messages() const {
    std::vector<Call> result;
    for (const Call& call : calls_)
        if (call.kind == Kind::Message)
            result.push_back(call);
    return result;
}

void ScriptedUi::showToolkitMessageBoxes(QWidget* owner) {
    toolkit_ = std::make_unique<QtUi>();
    toolkit_->setOwner(owner);
}

// Forgets both the record and the unused answers; the onMessage hook and the toolkit boxes stay in
// force.
void ScriptedUi::clear() {
    calls_.clear();
    messages_.clear();
    prompts_.clear();
    files_.clear();
    folders_.clear();
}

MessageAnswer ScriptedUi::message(const QString& text, const QString& title, MessageButtons buttons,
                                  MessageIcon icon) {
    // Recorded before it is answered, so the hook sees this call and an unexpected box is listed
    // too.
    calls_.push_back(Call{Kind::Message, text, title, buttons, icon, {}, {}});
    if (onMessage)
        onMessage(calls_.back());
    if (toolkit_) {
        // The real box blocks in message() below, so a timer running in its event loop has to
        // close it. It fires every 10 ms until the box is the active window, and ends with this
        // scope.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && QApplication::activeWindow() == box)
                box->accept();
        });
        closer.start(10);
        return toolkit_->message(text, title, buttons, icon);
    }
    if (messages_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" titled \""
                      << title.toStdString() << "\"";
        // The fallback is the answer that declines: No or Cancel wherever the buttons offer it.
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::YesToAllNoCancel:
            return MessageAnswer::Cancel;
        }
        return MessageAnswer::Ok;
    }
    const MessageAnswer answer = messages_.front();
    messages_.pop_front();
    return answer;
}

std::optional<QString> ScriptedUi::prompt(const QString& message, const QString& title,
                                          const QString& proposed) {
    calls_.push_back(Call{Kind::Prompt, message, title, {}, {}, proposed, {}});
    if (prompts_.empty()) {
        ADD_FAILURE() << "unexpected prompt: \"" << message.toStdString() << "\"";
        return {};
    }
    const PromptAnswer answer = prompts_.front();
    prompts_.pop_front();
    // Cancelling is kept apart from confirming an empty text, which is returned as it is.
    if (answer.cancelled)
        return std::nullopt;
    return answer.text;
}

std::optional<ChosenFile> ScriptedUi::openFile(const FileDialogRequest& request) {
    return nextFile(Kind::OpenFile, request);
}

std::optional<ChosenFile> ScriptedUi::saveFile(const FileDialogRequest& request) {
    return nextFile(Kind::SaveFile, request);
}

std::optional<QString> ScriptedUi::chooseFolder(const QString& title,
                                                const QString& initialFolder) {
    // The folder the dialog would start in is recorded in the field that holds the text of a
    // message.
    calls_.push_back(Call{Kind::Folder, initialFolder, title, {}, {}, {}, {}});
    if (folders_.empty()) {
        ADD_FAILURE() << "unexpected folder dialog \"" << title.toStdString() << "\"";
        return std::nullopt;
    }
    const QString folder = folders_.front();
    folders_.pop_front();
    // An empty path in the queue stands for a cancelled dialog.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

// Open and save dialogs share one queue, so files must be queued in the order the dialogs appear.
// A queued nullopt means cancelled.
std::optional<ChosenFile> ScriptedUi::nextFile(Kind kind, const FileDialogRequest& request) {
    calls_.push_back(Call{kind, {}, request.title, {}, {}, {}, request});
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog \"" << request.title.toStdString() << "\"";
        return std::nullopt;
    }
    const std::optional<QString> path = files_.front();
    files_.pop_front();
    if (!path)
        return std::nullopt;
    return ChosenFile{*path, QFileInfo(*path).fileName()};
}

} // namespace tavrin::testing
