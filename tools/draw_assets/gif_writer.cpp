/*
 * Encodes a picture as a one-frame GIF in memory and then writes it in one call. writeGif reduces
 * the colours and lays out header, palette and frame description; compressed() turns the palette
 * indices, row by row, into LZW codes; CodeWriter packs those codes into bytes and length-prefixed
 * blocks. The encoder's code width has to change at exactly the point where a decoder changes its
 * own, or the rest of the picture is misread.
 */
#include "gif_writer.h"

#include <QFile>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tavrin::art {
namespace {

constexpr int kColourBits = 8;
constexpr int kClearCode = 1 << kColourBits; // 256
constexpr int kEndCode = kClearCode + 1;
constexpr int kLargestCode = 4095; // codes are at most 12 bits

// Codes of growing width packed from the lowest bit up, in sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    // At most 7 bits wait from the previous call, so with a 12-bit code 19 of the 32 bits are in
    // use. The first code, 256 at 9 bits, puts out a zero byte and keeps a single 1 bit.
    void write(int code, int width) {
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            put(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Call it once, after the last code: it pads the last byte with zero bits.
    QByteArray finish() {
        if (count_ > 0)
            put(static_cast<char>(bits_ & 0xFF));
        flushBlock();
        out_.append('\0'); // the empty block that ends the data
        return out_;
    }

private:
    void put(char byte) {
        block_.append(byte);
        if (block_.size() == 255)
            flushBlock();
    }
    void flushBlock() {
        // A block of length zero would end the data early.
        if (block_.isEmpty())
            return;
        out_.append(static_cast<char>(block_.size()));
        out_.append(block_);
        block_.clear();
    }

    std::uint32_t bits_ = 0;
    int count_ = 0;
    QByteArray block_;
    QByteArray out_;
};

// Expects one byte a pixel and at least one pixel, since `prefix` is -1 until the first is read.
QByteArray compressed(const QImage& indexed) {
    CodeWriter writer;
    std::unordered_map<int, int> codes; // (prefix code << 8 | next index) -> code
    int width = kColourBits + 1;
    int largest = kEndCode;
    writer.write(kClearCode, width);
    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int index = line[x];
            if (prefix < 0) {
                prefix = index;
                continue;
            }
            // A prefix has at most 12 bits, so the key is unique: prefix 65 and index 66 give
            // 16706.
            const int key = (prefix << 8) | index;
            if (const auto found = codes.find(key); found != codes.end()) {
                prefix = found->second;
                continue;
            }
            writer.write(prefix, width);
            if (largest < kLargestCode) {
                codes.emplace(key, ++largest);
                // A decoder learns each entry one code later. When 512 is added here it has just
                // stored 511, and both go on with 10 bits. The largest code, 4095, keeps the width
                // at 12.
                if (largest >= (1 << width))
                    ++width;
            } else {
                // The table is full: start a fresh one.
                writer.write(kClearCode, width);
                // The clear code went out at the old width, which the decoder still uses; the
                // reset must follow it.
                codes.clear();
                width = kColourBits + 1;
                largest = kEndCode;
            }
            // The pixel that broke the match is not coded yet: it begins the next sequence.
            prefix = index;
        }
    }
    writer.write(prefix, width);
    writer.write(kEndCode, width);
    return writer.finish();
}

// Low byte first: 502 becomes F6 01.
void putWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

bool writeGif(const QImage& image, const QString& path) {
    // The step through RGB32 drops transparency before the palette is chosen.
    const QImage indexed = image.convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    QByteArray out("GIF89a");
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append(static_cast<char>(0xF7)); // a global palette of 256 colours, 8 bits a channel
    out.append('\0');                    // background colour
    out.append('\0');                    // square pixels
    QList<QRgb> palette = indexed.colorTable();
    // The flags above promise 256 entries, 768 bytes; a shorter table would make a reader take the
    // frame for colours.
    palette.resize(1 << kColourBits, qRgb(0, 0, 0));
    for (const QRgb colour : palette) {
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    out.append(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append('\0'); // no local palette, not interlaced
    out.append(static_cast<char>(kColourBits));
    out.append(compressed(indexed));
    out.append(';');

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace tavrin::art
