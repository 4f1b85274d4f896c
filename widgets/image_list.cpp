#include "widgets/image_list.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QResource>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The pictures live in a static library; registering them by name also pulls them into
// the link. Q_INIT_RESOURCE must be used outside any namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(assets);
}

namespace tavrin {
namespace {

// A picture as assets/pack_pictures.cpp wrote it; a null image when there is none. Safe on any
// thread: the resources are only read, and an image is not tied to the screen.
QImage unpack(const QString& name) {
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
        QImage copied = QImage(pixels, static_cast<int>(width), static_cast<int>(height),
                               qsizetype{width} * 4, QImage::Format_ARGB32_Premultiplied)
                            .copy();
        delete owner;
        return copied;
    }
    QImage image(
        pixels, static_cast<int>(width), static_cast<int>(height), qsizetype{width} * 4,
        QImage::Format_ARGB32_Premultiplied,
        [](void* kept) { delete static_cast<QByteArray*>(kept); }, owner);
    if (image.isNull()) {
        delete owner;
        return {};
    }
    return image;
}

QImage decode(const QString& name, bool sharp) {
    if (sharp) {
        QImage picture = unpack(name + QStringLiteral("@2x"));
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return unpack(name);
}

QString keyOf(const QString& name, bool sharp) {
    return sharp ? name + QStringLiteral("@2x") : name;
}

// The pictures the start-up draws first, decoded ahead on another thread while the main thread
// starts the program. One asked for before that thread began it is decoded where it is asked
// for; one that thread is decoding is waited for.
class DecodedAhead {
public:
    void expect(const std::vector<QString>& names, bool sharp) {
        const std::lock_guard lock(mutex_);
        for (const QString& name : names)
            entries_.push_back({name, keyOf(name, sharp), sharp, State::Waiting, {}});
    }

    // The picture decoded ahead, taken; nullopt when it is not (or no longer) to be decoded
    // ahead, so the caller decodes it.
    std::optional<QImage> take(const QString& key) {
        std::unique_lock lock(mutex_);
        const auto entry = std::ranges::find_if(
            entries_, [&](const Entry& e) { return e.key == key && e.state != State::Taken; });
        if (entry == entries_.end())
            return std::nullopt;
        if (entry->state == State::Waiting) {
            entry->state = State::Taken;
            return std::nullopt;
        }
        decoded_.wait(lock, [&] { return entry->state == State::Decoded; });
        entry->state = State::Taken;
        return std::move(entry->image);
    }

    // On the other thread: every expected picture not yet taken.
    void decodeAll() {
        for (std::size_t i = 0;; ++i) {
            QString name;
            bool sharp = false;
            {
                const std::lock_guard lock(mutex_);
                if (i >= entries_.size())
                    return;
                if (entries_[i].state != State::Waiting)
                    continue;
                entries_[i].state = State::Decoding;
                name = entries_[i].name;
                sharp = entries_[i].sharp;
            }
            QImage image = decode(name, sharp);
            {
                const std::lock_guard lock(mutex_);
                entries_[i].image = std::move(image);
                entries_[i].state = State::Decoded;
            }
            decoded_.notify_all();
        }
    }

private:
    enum class State { Waiting, Decoding, Decoded, Taken };
    struct Entry {
        QString name;
        QString key;
        bool sharp;
        State state;
        QImage image;
    };

    std::mutex mutex_;
    std::condition_variable decoded_;
    std::vector<Entry> entries_; // never grows once the other thread runs
};

DecodedAhead& decodedAhead() {
    static DecodedAhead ahead;
    return ahead;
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
    const QString key = keyOf(name, sharp);
    QHash<QString, QPixmap>& pictures = decodedPictures();
    const auto found = pictures.constFind(key);
    if (found != pictures.cend())
        return *found;
    std::optional<QImage> ahead = decodedAhead().take(key);
    QImage image = ahead ? *std::move(ahead) : decode(name, sharp);
    const QPixmap decoded = image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
    pictures.insert(key, decoded);
    return decoded;
}

QPixmap picture(const QString& name) {
    return picture(name, onHighDpiScreen());
}

} // namespace

std::function<void()> decodeStartUpPicturesAhead() {
    // The start-up window's picture, then the main window's default background.
    decodedAhead().expect({QStringLiteral("splash"), QStringLiteral("31")}, onHighDpiScreen());
    return [] { decodedAhead().decodeAll(); };
}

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
