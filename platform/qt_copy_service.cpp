#include "platform/copy_service.h"

#include "model/backup_run.h"
#include "platform/backup_icon.h"
#include "platform/qt_platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <chrono>
#include <memory>

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// A copy that has not ended by then shows its progress window.
constexpr auto kLongCopy = 500ms;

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
        return show(folderQuestion(folder), MessageButtons::YesNo) == MessageAnswer::Yes;
    }

    ReplaceAnswer replaceFile(const std::filesystem::path& existing) override {
        const MessageAnswer answer =
            show(replaceQuestion(existing), MessageButtons::YesToAllNoCancel);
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
        progress_->setLabelText(QStringLiteral("Copying \"%1\"").arg(pathText(file.filename())));
        progress_->setValue(static_cast<int>(index));
        QCoreApplication::processEvents();
        return !progress_->wasCanceled();
    }

    void failed(const std::filesystem::path& file, std::error_code error) override {
        show(copyFailure(file, error), MessageButtons::Ok);
    }

    MessageAnswer show(const BackupMessage& message, MessageButtons buttons) {
        const ProgressWaits waits(progress_);
        return ui_.message(toQString(message.text), toQString(message.title), buttons,
                           messageIconOf(message.icon));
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
