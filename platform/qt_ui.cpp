/*
 * Turns the program's questions into modal Qt dialogs and their results into the program's own
 * answer types. Each call builds its dialog, blocks until the user closes it and returns the
 * answer, with nullopt for a cancelled prompt, file or folder. Open and save share one routine and
 * the remembered folder, which carries over from one dialog to the next; the folder chooser
 * neither reads nor changes it. The owner is a guarded pointer, so once that window is destroyed
 * the dialogs simply have no parent.
 */
#include "qt_ui.h"

#include "platform/file_filter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProxyStyle>

namespace tavrin {

// The pairs must go first: "a\r\nb\rc" becomes "a\nb\nc", while replacing lone CRs first would
// turn the pair into two line breaks.
QString withLineBreaks(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

namespace {

// The application's style, but with words only on dialog buttons, as the program's message
// boxes have always been. Desktops that put pictures on them would also cost the first box
// of the start-up the loading of every image format plug-in of the machine.
class WordOnlyButtons final : public QProxyStyle {
public:
    // Built from the style's name, so the proxy gets a base style of its own. Given the
    // application's style object instead, it would take ownership of it and delete it with this
    // short-lived proxy.
    WordOnlyButtons() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

MessageAnswer QtUi::message(const QString& text, const QString& title, MessageButtons buttons,
                            MessageIcon icon) {
    WordOnlyButtons buttonStyle; // outlives the box
    QMessageBox box(owner_);
    // A widget does not own the style set on it. Locals are destroyed in reverse order, so the
    // style declared before the box is still there when the buttons go.
    if (auto* buttonBox = box.findChild<QDialogButtonBox*>())
        buttonBox->setStyle(&buttonStyle);
    box.setText(withLineBreaks(text));
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (buttons == MessageButtons::YesToAllNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No |
                               QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::No);
        // Escape and closing the window therefore count as Cancel, not as the default No.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::YesToAll:
            return MessageAnswer::YesToAll;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Cancel;
        }
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        // Anything but a click on Yes, closing the box included, is a No.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

std::optional<QString> QtUi::prompt(const QString& message, const QString& title,
                                    const QString& proposed) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(owner_, title.isEmpty() ? kApplicationTitle : title,
                              withLineBreaks(message), QLineEdit::Normal, proposed, &accepted);
    // The text is empty after a cancel as well, so only the flag tells that from an empty text the
    // user accepted.
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<ChosenFile> QtUi::openFile(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<ChosenFile> QtUi::saveFile(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

std::optional<QString> QtUi::chooseFolder(const QString& title, const QString& initialFolder) {
    const QString folder = QFileDialog::getExistingDirectory(
        owner_, title, initialFolder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

// Runs both file dialogs; `save` changes only the accept mode and whether the default suffix
// applies.
std::optional<ChosenFile> QtUi::runFileDialog(const FileDialogRequest& request, bool save) {
    if (!request.initialFolder.isEmpty())
        lastFolder_ = request.initialFolder;

    QFileDialog dialog(owner_, request.title);
    // Qt's own dialog matches the patterns without regard to case, as the game's files need.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file is returned without a question, and with AnyFile below even an open dialog
    // can return a name that does not exist. Callers must handle both.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(toQtNameFilters(request.filter));
    // With the suffix "txt", a typed "notes" comes back as "notes.txt"; a name that has an
    // extension keeps it.
    if (save)
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    // Comes after the folder is set, because a bare name is taken relative to the dialog's current
    // folder.
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);

    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Remembered even after a cancel, so the next dialog without a folder of its own opens where
    // the user left this one.
    lastFolder_ = dialog.directory().absolutePath();
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;

    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // Replaces the folder just stored, since a typed path may lead to a file outside the folder
    // the dialog was showing.
    lastFolder_ = chosen.absolutePath();
    return ChosenFile{QDir::toNativeSeparators(chosen.absoluteFilePath()), chosen.fileName()};
}

} // namespace tavrin
