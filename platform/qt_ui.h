#pragma once

#include "platform/ui.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

// The Ui seam on Qt's own boxes and dialogs.
class QtUi final : public Ui {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    MessageAnswer message(const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon) override;
    std::optional<QString> prompt(const QString& message, const QString& title,
                                  const QString& proposed) override;
    std::optional<ChosenFile> openFile(const FileDialogRequest& request) override;
    std::optional<ChosenFile> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title,
                                        const QString& initialFolder) override;

private:
    std::optional<ChosenFile> runFileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> owner_;
    QString lastFolder_;
};

// Texts of the program join their lines with CR LF, and some with a CR alone.
QString withLineBreaks(const QString& text);

} // namespace tavrin
