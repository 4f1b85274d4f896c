#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// The most bytes one compressed piece of a game file may claim to unpack to: far above any
// real item, spell, icon or BIFF block, far below what a hostile length would make us hold.
inline constexpr std::uint64_t kMostUnpackedBytes = 64u * 1024 * 1024;

// Unpacks a whole zlib stream that must give exactly `length` bytes (at most
// kMostUnpackedBytes); the error says what is wrong with it.
std::expected<std::string, std::string> inflateExactly(std::span<const char> compressed,
                                                       std::uint64_t length);

// Packs bytes into one zlib stream (the game's tools use the default level).
std::string deflateBytes(std::string_view bytes);

// Unpacks a zlib stream piece by piece, handing on only the bytes asked for, so a long stream
// is never held whole.
class InflateStream {
public:
    InflateStream();
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Feeds the next compressed piece; the unpacked bytes go to `sink(span)` in order. False
    // with a reason when the stream is broken; done() is true once the stream has ended.
    template <class Sink> bool feed(std::span<const char> piece, Sink&& sink) {
        return feedTo(
            piece, [](void* self, std::span<const char> out) { (*static_cast<Sink*>(self))(out); },
            &sink);
    }
    bool done() const { return done_; }
    const std::string& error() const { return error_; }

private:
    bool feedTo(std::span<const char> piece, void (*call)(void*, std::span<const char>),
                void* sink);
    void* stream_;
    bool done_ = false;
    std::string error_;
};

} // namespace tavrin
