// tavrin_pack_pictures IN.png OUT: writes the picture as the program shows it, so the program
// never decodes a PNG file: "TVPX", width and height (4 bytes each), then the pixels as
// premultiplied ARGB, 4 bytes each, row by row, in this machine's byte order.
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrin_pack_pictures IN.png OUT\n");
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1]))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        std::fprintf(stderr, "tavrin_pack_pictures: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray bytes("TVPX");
    for (const int size : {picture.width(), picture.height()}) {
        const auto value = static_cast<std::uint32_t>(size);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    const qsizetype row = qsizetype{picture.width()} * 4;
    for (int y = 0; y < picture.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), row);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "tavrin_pack_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
