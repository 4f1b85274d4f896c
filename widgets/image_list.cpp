#include "widgets/image_list.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QResource>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// The pictures live in a static library; registering them by name also pulls them into
// the link. Q_INIT_RESOURCE must be used outside any namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(assets);
}

namespace tavrin {
namespace {

// A picture as assets/pack_pictures.cpp wrote it; a null pixmap when there is none.
QPixmap unpack(const QString& name) {
    static const bool registered = (registerPictures(), true);
    Q_UNUSED(registered);
    const QResource resource(QStringLiteral(":/pictures/") + name);
    if (!resource.isValid())
        return {};
    QByteArray bytes = resource.uncompressedData();
    constexpr qsizetype kHeader = 12;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (bytes.size() < kHeader || !bytes.startsWith("TVPX"))
        return {};
    std::memcpy(&width, bytes.constData() + 4, sizeof width);
    std::memcpy(&height, bytes.constData() + 8, sizeof height);
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        bytes.size() != kHeader + qsizetype{width} * height * 4)
        return {};
    // The image is drawn from the unpacked bytes themselves, which it keeps until it goes: no
    // second copy of every picture at start-up. data() makes the bytes the image's own, should
    // they still be the resource's.
    auto* owner = new QByteArray(std::move(bytes));
    auto* pixels = reinterpret_cast<uchar*>(owner->data()) + kHeader;
    if (reinterpret_cast<quintptr>(pixels) % alignof(std::uint32_t) != 0) {
        // Rows of 32-bit pixels must be aligned: copied where the bytes are not.
        const QImage copied = QImage(pixels, static_cast<int>(width), static_cast<int>(height),
                                     qsizetype{width} * 4, QImage::Format_ARGB32_Premultiplied)
                                  .copy();
        delete owner;
        return QPixmap::fromImage(copied);
    }
    QImage image(
        pixels, static_cast<int>(width), static_cast<int>(height), qsizetype{width} * 4,
        QImage::Format_ARGB32_Premultiplied,
        [](void* kept) { delete static_cast<QByteArray*>(kept); }, owner);
    if (image.isNull()) {
        delete owner;
        return {};
    }
    return QPixmap::fromImage(std::move(image));
}

QPixmap decode(const QString& name, bool sharp) {
    if (sharp) {
        QPixmap picture = unpack(name + QStringLiteral("@2x"));
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return unpack(name);
}

bool onHighDpiScreen() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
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

QPixmap picture(const QString& name, bool sharp) {
    const QString key = sharp ? name + QStringLiteral("@2x") : name;
    QHash<QString, QPixmap>& pictures = decodedPictures();
    const auto found = pictures.constFind(key);
    if (found != pictures.cend())
        return *found;
    const QPixmap decoded = decode(name, sharp);
    pictures.insert(key, decoded);
    return decoded;
}

QPixmap picture(const QString& name) {
    return picture(name, onHighDpiScreen());
}

} // namespace

QPixmap ImageList1(int number) {
    return ImageList1(number, onHighDpiScreen());
}

QPixmap ImageList1(int number, bool sharp) {
    if (number < 1 || number > 31) {
        return {};
    }
    return picture(QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), sharp);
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

void releaseSplashPicture() {
    for (const bool sharp : {false, true})
        decodedPictures().remove(sharp ? QStringLiteral("splash@2x") : QStringLiteral("splash"));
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
