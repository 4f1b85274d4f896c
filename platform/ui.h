#pragma once

#include <QString>

#include <optional>

namespace tavrin {

// Shown by a message box that is given no title of its own.
inline const QString kApplicationTitle = QStringLiteral("Tavrin - Baldur's Gate II");

// YesToAllNoCancel: Yes, Yes to All, No and Cancel, No the default (the copy's replace question).
enum class MessageButtons { Ok, YesNo, YesToAllNoCancel };

// The values are the message-box style bits the program's texts were written against.
enum class MessageIcon { None = 0, Critical = 0x10, Exclamation = 0x30, Information = 0x40 };

enum class MessageAnswer { Ok, Yes, No, YesToAll, Cancel };

// A file dialog as the program asks for it. Every dialog of the program hides the read-only
// box, replaces an existing file without asking and accepts a name that does not exist.
struct FileDialogRequest {
    QString filter; // "description|pattern|description|pattern", the first pair selected
    QString title;
    QString initialFolder; // empty: the folder the dialog was last given or left in
    QString initialName;
    QString defaultSuffix; // a save dialog adds it to a name typed without an extension
};

struct ChosenFile {
    QString path;  // full path
    QString title; // the name without its folder
};

// Everything that waits for a person: the toolkit's modal boxes and dialogs.
class Ui {
public:
    virtual ~Ui() = default;

    // An empty title shows kApplicationTitle. Yes/No boxes default to No.
    virtual MessageAnswer message(const QString& text, const QString& title = {},
                                  MessageButtons buttons = MessageButtons::Ok,
                                  MessageIcon icon = MessageIcon::None) = 0;
    // The typed text; nullopt when cancelled.
    virtual std::optional<QString> prompt(const QString& message, const QString& title,
                                          const QString& proposed) = 0;
    // nullopt when the user cancels.
    virtual std::optional<ChosenFile> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<ChosenFile> saveFile(const FileDialogRequest& request) = 0;
    // A folder the user picks, starting in initialFolder; nullopt when the user cancels.
    virtual std::optional<QString> chooseFolder(const QString& title,
                                                const QString& initialFolder) = 0;
};

} // namespace tavrin
