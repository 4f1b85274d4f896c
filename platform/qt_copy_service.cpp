#include "platform/copy_service.h"

#include "platform/qt_platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

#include <chrono>
#include <memory>

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// A copy that has not ended by then shows its progress window.
constexpr auto kLongCopy = 500ms;

QString nameOf(const std::filesystem::path& path) {
    return pathText(path.filename());
}

QString folderText(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(pathText(path));
}

// While a question or a message is up the progress window waits: one not shown yet is put
// off (its delay starts again with the next file), one shown steps aside and comes back after
// the answer. Otherwise the application-modal progress window would come up over the question
// and take every key and click from it.
class ProgressWaits {
public:
    explicit ProgressWaits(std::unique_ptr<QProgressDialog>& progress) : progress_(progress) {
        if (!progress_)
            return;
        if (progress_->isVisible()) {
            shown_ = true;
            progress_->hide();
        } else {
            progress_.reset();
        }
    }
    ~ProgressWaits() {
        if (shown_ && progress_)
            progress_->show();
    }
    ProgressWaits(const ProgressWaits&) = delete;
    ProgressWaits& operator=(const ProgressWaits&) = delete;

private:
    std::unique_ptr<QProgressDialog>& progress_;
    bool shown_ = false;
};

class QtCopyQuestions final : public CopyQuestions {
public:
    explicit QtCopyQuestions(Ui& ui) : ui_(ui) {}

    bool createFolder(const std::filesystem::path& folder) override {
        const ProgressWaits waits(progress_);
        return ui_.message(QStringLiteral("The folder \"%1\" does not exist.\r\n"
                                          "Do you want to create it?")
                               .arg(folderText(folder)),
                           QStringLiteral("Confirm Folder Create"), MessageButtons::YesNo,
                           MessageIcon::Exclamation) == MessageAnswer::Yes;
    }

    ReplaceAnswer replaceFile(const std::filesystem::path& existing) override {
        const ProgressWaits waits(progress_);
        const MessageAnswer answer =
            ui_.message(QStringLiteral("This folder already contains a file named \"%1\".\r\n"
                                       "Do you want to replace the existing file?")
                            .arg(nameOf(existing)),
                        QStringLiteral("Confirm File Replace"), MessageButtons::YesToAllNoCancel,
                        MessageIcon::Exclamation);
        switch (answer) {
        case MessageAnswer::Yes:
            return ReplaceAnswer::Yes;
        case MessageAnswer::YesToAll:
            return ReplaceAnswer::YesToAll;
        case MessageAnswer::No:
            return ReplaceAnswer::No;
        default:
            return ReplaceAnswer::Cancel;
        }
    }

    bool copying(std::size_t index, std::size_t count, const std::filesystem::path& file) override {
        if (!progress_) {
            progress_ = std::make_unique<QProgressDialog>();
            progress_->setWindowTitle(QStringLiteral("Copying..."));
            progress_->setWindowModality(Qt::ApplicationModal);
            progress_->setMinimumDuration(static_cast<int>(kLongCopy.count()));
            progress_->setAutoReset(false);
        }
        progress_->setMaximum(static_cast<int>(count));
        progress_->setLabelText(QStringLiteral("Copying \"%1\"").arg(nameOf(file)));
        progress_->setValue(static_cast<int>(index));
        QCoreApplication::processEvents();
        return !progress_->wasCanceled();
    }

    void failed(const std::filesystem::path& file, std::error_code error) override {
        const ProgressWaits waits(progress_);
        ui_.message(QStringLiteral("Cannot copy \"%1\": %2")
                        .arg(nameOf(file), QString::fromStdString(error.message())),
                    QStringLiteral("Error Copying File"), MessageButtons::Ok,
                    MessageIcon::Critical);
    }

private:
    Ui& ui_;
    std::unique_ptr<QProgressDialog> progress_;
};

} // namespace

CopyOutcome copyFilesAsking(FileSystem& fs, const CopyRequest& request, Ui& ui) {
    QtCopyQuestions questions(ui);
    return copyFolderFiles(fs, request, questions);
}

CopyOutcome QtPlatform::copyFiles(const CopyRequest& request, Ui& ui) {
    return copyFilesAsking(realFileSystem(), request, ui);
}

} // namespace tavrin
