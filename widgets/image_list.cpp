#include "widgets/image_list.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>

// The pictures live in a static library; registering them by name also pulls them into
// the link. Q_INIT_RESOURCE must be used outside any namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(assets);
}

namespace tavrin {
namespace {

QPixmap decode(const QString& name, bool sharp) {
    static const bool registered = (registerPictures(), true);
    Q_UNUSED(registered);
    if (sharp) {
        // Qt's reader gives a file named "@2x" a device pixel ratio of 2.
        QPixmap picture(QStringLiteral(":/images/%1@2x.png").arg(name));
        if (!picture.isNull())
            return picture;
    }
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

// Every picture decoded once, when first asked for, and kept while the application lives:
// nine panels and three looks of nine buttons share them, and a look can change at every
// movement of the mouse.
QHash<QString, QPixmap>& decodedPictures() {
    static QHash<QString, QPixmap> pictures;
    static bool emptiedAtExit = false;
    if (!emptiedAtExit) {
        // A pixmap must not outlive the application.
        qAddPostRoutine([] {
            decodedPictures().clear();
            emptiedAtExit = false;
        });
        emptiedAtExit = true;
    }
    return pictures;
}

QPixmap picture(const QString& name) {
    const bool sharp = qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
    const QString key = sharp ? name + QStringLiteral("@2x") : name;
    QHash<QString, QPixmap>& pictures = decodedPictures();
    const auto found = pictures.constFind(key);
    if (found != pictures.cend())
        return *found;
    const QPixmap decoded = decode(name, sharp);
    pictures.insert(key, decoded);
    return decoded;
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
