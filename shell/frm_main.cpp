#include "shell/frm_main.h"

#include "platform/sound.h"
#include "platform/ui.h"
#include "widgets/image_list.h"
#include "widgets/twips.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

namespace tavrin {
namespace {

constexpr int kWindowPicture = 31;

} // namespace

FrmMain::FrmMain(Ui& ui, ProgramSounds& sounds, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), ui_(ui), sounds_(sounds),
      background_(ImageList1(kWindowPicture)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    // A tool window does not end the program when it closes; this one is the program.
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));

    applyWindowLook(*this);
    setMouseTracking(true);

    form_ = std::make_unique<RecordForm>(*this, ui_, [this] { sounds_.click(); });
    document_ = std::make_unique<Document>(ui_, *form_);
    layOutChrome();
    wireChrome();
    showEmptyState();
}

FrmMain::~FrmMain() = default;

void FrmMain::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(rect(), background_);
}

void FrmMain::mouseMoveEvent(QMouseEvent* /*event*/) {
    form_->resetOutlines(); // the pointer is over the window's background
}

// Every way of closing the window, the window manager's included, asks before unsaved work
// is thrown away.
void FrmMain::closeEvent(QCloseEvent* event) {
    if (!document_->mayDiscardUnsavedWork(
            QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?"),
            QStringLiteral("EXIT WITHOUT SAVING?"))) {
        event->ignore();
        return;
    }
    form_->closeDialogs();
    event->accept();
}

} // namespace tavrin
