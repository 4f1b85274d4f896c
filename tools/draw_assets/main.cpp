// Draws the pictures of the window's image list and the program's other pictures into a
// folder, once at their own size (NN.png) and once at twice it (NN@2x.png) for high-DPI
// screens; given a second folder, also the two example backgrounds as GIF files there.
#include "gif_writer.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

using tavrin::art::Glyph;
using tavrin::art::Look;

// A file name without scale suffix or extension, and the function that paints the picture. It is
// called once for each pixel ratio, so the large version is painted afresh with its own detail and
// not enlarged from the small one.
struct Picture {
    QString name;
    std::function<QImage(double pixelRatio)> draw;
};

// Sizes in logical pixels: a large button becomes 83 by 32 pixels in its plain file and 166 by 64
// in the @2x file.
const QSize largeButton(83, 32);
const QSize resetButton(154, 32);
const QSize smallButton(16, 15);

// Pads to two digits, so 8 gives "08" and 17 gives "17".
QString numbered(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Picture numbers of the three looks of each button, as the window's image list has them.
struct ButtonLooks {
    QString caption;
    QSize size;
    int normal;
    int over;
    int pressed;
};

std::vector<Picture> allPictures() {
    using namespace tavrin::art;
    std::vector<Picture> pictures;
    const auto add = [&](const QString& name, std::function<QImage(double)> draw) {
        pictures.push_back({name, std::move(draw)});
    };
    // The three numbers follow the order of the struct: normal, over, pressed. Open is thus
    // written as 08, 17 and 07. A number used twice would make the later picture overwrite the
    // earlier file.
    const std::vector<ButtonLooks> buttons = {
        {"Open", largeButton, 8, 17, 7},
        {"Save", largeButton, 1, 18, 11},
        {"Help", largeButton, 6, 19, 5},
        {"About", largeButton, 2, 20, 12},
        {"Reset Character", resetButton, 10, 21, 9},
        {"Backup", largeButton, 13, 22, 14},
        {"Restore", largeButton, 15, 23, 16},
    };
    for (const ButtonLooks& b : buttons) {
        for (const auto& [number, look] : {std::pair{b.normal, Look::Normal},
                                           {b.over, Look::Over},
                                           {b.pressed, Look::Pressed}}) {
            // The button and its look are captured by value, because the function runs in main,
            // long after this loop and its list are gone.
            add(numbered(number),
                [b, look](double r) { return captionButton(b.size, b.caption, look, r); });
        }
    }
    const std::vector<std::pair<Glyph, std::vector<int>>> glyphs = {
        {Glyph::Close, {4, 24, 3}}, {Glyph::Minimise, {25, 26, 27}}};
    // The numbers of a glyph must stand in the order of `looks`: Close is 04 at rest, 24 under the
    // pointer and 03 pressed.
    for (const auto& [glyph, numbers] : glyphs) {
        const Look looks[] = {Look::Normal, Look::Over, Look::Pressed};
        for (std::size_t i = 0; i < 3; ++i) {
            const Look look = looks[i];
            add(numbered(numbers[i]),
                [glyph, look](double r) { return glyphButton(smallButton, glyph, look, r); });
        }
    }
    add("28", [](double r) { return portraitPlaceholder(QSize(105, 153), r); });
    add("29", [](double r) { return portraitPlaceholder(QSize(42, 64), r); });
    add("30", [](double r) { return panelBackground(QSize(401, 200), r); });
    add("31", [](double r) { return windowBackground(QSize(419, 502), r); });
    add("splash", [](double r) { return splashPicture(QSize(497, 320), r); });
    add("cursor", [](double r) { return pointerPicture(QSize(32, 32), r); });
    for (const int size : {16, 32, 48, 256}) {
        add(QStringLiteral("icon_%1").arg(size),
            [size](double r) { return programIcon(QSize(size, size), r); });
    }
    // The disabled looks go by name, as the button table has numbers for three looks and none for
    // this one.
    add("save_disabled",
        [](double r) { return captionButton(largeButton, "Save", Look::Disabled, r); });
    add("reset_disabled",
        [](double r) { return captionButton(resetButton, "Reset Character", Look::Disabled, r); });
    return pictures;
}

} // namespace

int main(int argc, char** argv) {
    // Must happen before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin. A value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // draws into files, never shows a window
    }
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    // The program's own name counts as the first argument.
    if (arguments.size() != 2 && arguments.size() != 3) {
        err << "usage: tavrin-draw-assets IMAGES_FOLDER [DATA_FOLDER]\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // mkpath also succeeds for a folder that already exists, so the tool can be run again over its
    // earlier output.
    if (!QDir().mkpath(folder.path())) {
        err << "cannot create " << folder.path() << "\n";
        return 1;
    }
    for (const Picture& picture : allPictures()) {
        for (const auto& [ratio, suffix] : {std::pair{1.0, ""}, {2.0, "@2x"}}) {
            const QString path = folder.filePath(picture.name + suffix + ".png");
            QImage image = picture.draw(ratio);
            // The painters needed the ratio to work in logical coordinates; the file is saved as a
            // plain picture measured in real pixels.
            image.setDevicePixelRatio(1.0);
            if (!image.save(path, "PNG")) {
                err << "cannot write " << path << "\n";
                return 1;
            }
        }
    }
    if (arguments.size() == 3) {
        // Unlike the images folder this one is not created here, so it must exist or the first
        // write fails.
        const QDir data(arguments.at(2));
        // The window's size at 96 DPI, over which a background is stretched.
        const QSize window(419, 502);
        for (const auto& [example, name] : {std::pair{1, "example.gif"}, {2, "example2.gif"}}) {
            const QString path = data.filePath(QString::fromLatin1(name));
            QImage image = tavrin::art::exampleBackground(window, example, 1.0);
            image.setDevicePixelRatio(1.0);
            // Reads the file back through Qt's own GIF reader. An unreadable file gives a null
            // image of size 0 by 0, so it fails the comparison too. The comparison holds because
            // the ratio is 1.0.
            if (!tavrin::art::writeGif(image, path) || QImage(path).size() != window) {
                err << "cannot write " << path << "\n";
                return 1;
            }
        }
    }
    return 0;
}
