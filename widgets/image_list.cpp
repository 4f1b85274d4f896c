#include "widgets/image_list.h"

#include <QGuiApplication>

// The pictures live in a static library; registering them by name also pulls them into
// the link. Q_INIT_RESOURCE must be used outside any namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(assets);
}

namespace tavrin {
namespace {

QPixmap picture(const QString& name) {
    static const bool registered = (registerPictures(), true);
    Q_UNUSED(registered);
    if (qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0) {
        // Qt's reader gives a file named "@2x" a device pixel ratio of 2.
        QPixmap sharp(QStringLiteral(":/images/%1@2x.png").arg(name));
        if (!sharp.isNull()) {
            return sharp;
        }
    }
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

} // namespace

QPixmap ImageList1(int number) {
    if (number < 1 || number > 31) {
        return {};
    }
    return picture(QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
}

QPixmap saveDisabledPicture() {
    return picture(QStringLiteral("save_disabled"));
}

QPixmap resetDisabledPicture() {
    return picture(QStringLiteral("reset_disabled"));
}

QPixmap splashPicture() {
    return picture(QStringLiteral("splash"));
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addPixmap(picture(QStringLiteral("icon_%1").arg(size)));
    return icon;
}

QCursor programCursor() {
    constexpr int kTip = 1; // the pointer's tip, one pixel in from the picture's corner
    return QCursor(picture(QStringLiteral("cursor")), kTip, kTip);
}

} // namespace tavrin
