/*
 * Shows one picture, scaled to fill a window placed at the centre of the primary screen, and
 * reports painting and clicks through signals. The picture is fetched when a paint finds none and
 * dropped on hiding, so showing the window again fetches it anew. The painted_ flag survives
 * hiding, which keeps firstPainted() to once per object.
 */
#include "shell/frm_splash.h"

#include "widgets/image_list.h"
#include "widgets/twips.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace tavrin {

FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("TAVR Splash"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void FrmSplash::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        picture_ = splashPicture();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
    // Painting ends before the signal, so a directly connected slot runs without an active
    // painter.
    painter.end();
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

void FrmSplash::hideEvent(QHideEvent* event) {
    // This copy goes before the shared picture is released.
    picture_ = QPixmap();
    releaseSplashPicture();
    QWidget::hideEvent(event);
}

void FrmSplash::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

} // namespace tavrin
