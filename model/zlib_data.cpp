/*
 * Packs and unpacks zlib streams in memory. InflateStream keeps the zlib state between pieces and
 * passes output on through a fixed buffer. inflateExactly feeds it a whole stream, with a sink
 * that fills a string of the claimed length, then judges the outcome from the feed result, the
 * sink's flag and done(). deflateBytes stands apart and packs in one call.
 */
#include "model/zlib_data.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tavrin {

namespace {

z_stream* asStream(void* stream) {
    return static_cast<z_stream*>(stream);
}

Bytef* inputOf(std::span<const char> bytes) {
    // zlib's input pointer is not const in its older headers; it never writes through it.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

} // namespace

std::expected<std::string, std::string> inflateExactly(std::span<const char> compressed,
                                                       std::uint64_t length) {
    // Tested before the string is made, so a wrong length in a file cannot cause a huge
    // allocation.
    if (length > kMostUnpackedBytes)
        return std::unexpected("it claims to unpack to " + std::to_string(length) +
                               " bytes, more than any game file holds");
    std::string out(static_cast<std::size_t>(length), '\0');
    InflateStream stream;
    std::size_t filled = 0;
    bool tooLong = false;
    const bool fed = stream.feed(compressed, [&](std::span<const char> piece) {
        const std::size_t room = out.size() - filled;
        // Output beyond the claimed length is dropped but remembered: with 100 claimed and a piece
        // of 120, 100 bytes are copied and tooLong is set.
        if (piece.size() > room)
            tooLong = true;
        const std::size_t taken = std::min(room, piece.size());
        std::copy_n(piece.data(), taken, out.data() + filled);
        filled += taken;
    });
    if (!fed)
        return std::unexpected(stream.error());
    if (tooLong || (stream.done() && filled != out.size()))
        return std::unexpected("it unpacks to another length than the " + std::to_string(length) +
                               " bytes it claims");
    // Feeding succeeded but zlib still wants input. Bytes after the end of a finished stream do
    // not matter here; they are ignored.
    if (!stream.done())
        return std::unexpected(std::string("its compressed data ends too early"));
    return out;
}

std::string deflateBytes(std::string_view bytes) {
    // The worst-case size for this input. compress2 replaces it with the length it wrote, to which
    // the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// The braces zero the structure; null allocator fields make zlib use its own defaults, and
// inflateInit reads them.
InflateStream::InflateStream() : stream_(new z_stream{}) {
    if (inflateInit(asStream(stream_)) != Z_OK) {
        error_ = "zlib could not start";
        // done() is therefore true after a failed start as well, so callers must look at the
        // result of feed or at error() first.
        done_ = true;
    }
}

InflateStream::~InflateStream() {
    inflateEnd(asStream(stream_));
    delete asStream(stream_);
}

bool InflateStream::feedTo(std::span<const char> piece, void (*call)(void*, std::span<const char>),
                           void* sink) {
    // An error is final: later pieces are refused with the same reason.
    if (!error_.empty())
        return false;
    if (done_)
        return true;
    z_stream& z = *asStream(stream_);
    z.next_in = inputOf(piece);
    z.avail_in = static_cast<uInt>(piece.size());
    std::array<char, 16384> buffer{};
    while (true) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = buffer.size() - z.avail_out;
        // Handed on before the status is looked at, because the call that ends the stream may also
        // give its last bytes. The span is valid only during the call, as the next round
        // overwrites the buffer.
        if (made > 0)
            call(sink, std::span<const char>(buffer.data(), made));
        if (status == Z_STREAM_END) {
            done_ = true;
            return true;
        }
        // With a full output buffer zlib may hold more output even when the input is used up, so
        // the loop goes round again. If nothing was left, that round gives Z_BUF_ERROR, which is
        // no damage.
        if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            return true; // wants more input
        if (status != Z_OK) {
            error_ = std::string("its compressed data is damaged") +
                     (z.msg ? std::string(" (") + z.msg + ")" : std::string());
            return false;
        }
    }
}

} // namespace tavrin
