#pragma once

#include "platform/qt_ui.h"
#include "platform/ui.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin::testing {

// The Ui seam for tests: records every call with its arguments and answers from queues.
// A call with nothing queued for it fails the test that made it.
class ScriptedUi final : public Ui {
public:
    enum class Kind { Message, Prompt, OpenFile, SaveFile, Folder };

    struct Call {
        Kind kind{};
        QString text; // message or prompt text
        QString title;
        MessageButtons buttons = MessageButtons::Ok;
        MessageIcon icon = MessageIcon::None;
        QString proposed;          // prompt
        FileDialogRequest request; // file dialogs
    };

    void answerMessage(MessageAnswer answer) { messages_.push_back(answer); }
    void answerPrompt(const QString& text) { prompts_.push_back({false, text}); }
    void cancelPrompt() { prompts_.push_back({true, {}}); }
    // Answers a file dialog with a path, its title being the name without the folder.
    void answerFile(const QString& path);
    void cancelFile() { files_.push_back(std::nullopt); }
    // Answers a folder dialog with a folder; the empty text cancels it.
    void answerFolder(const QString& folder) { folders_.push_back(folder); }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> messages() const;
    // From now on message boxes are the toolkit's own, over the owner, each closed by OK as
    // soon as it has become the active window. They are recorded as before and take no queued
    // answer.
    void showToolkitMessageBoxes(QWidget* owner);

    // Called with each message box as it is shown, before its answer is taken.
    std::function<void(const Call&)> onMessage;

    bool allAnswersUsed() const {
        return messages_.empty() && prompts_.empty() && files_.empty() && folders_.empty();
    }
    void clear();

    MessageAnswer message(const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon) override;
    std::optional<QString> prompt(const QString& message, const QString& title,
                                  const QString& proposed) override;
    std::optional<ChosenFile> openFile(const FileDialogRequest& request) override;
    std::optional<ChosenFile> saveFile(const FileDialogRequest& request) override;
    // Recorded with the title as its title and the initial folder as its text.
    std::optional<QString> chooseFolder(const QString& title,
                                        const QString& initialFolder) override;

private:
    std::optional<ChosenFile> nextFile(Kind kind, const FileDialogRequest& request);

    std::vector<Call> calls_;
    std::deque<MessageAnswer> messages_;
    struct PromptAnswer {
        bool cancelled;
        QString text;
    };
    std::deque<PromptAnswer> prompts_;
    std::deque<std::optional<QString>> files_; // nullopt: cancel
    std::deque<QString> folders_;              // empty: cancel
    std::unique_ptr<QtUi> toolkit_;
};

} // namespace tavrin::testing
