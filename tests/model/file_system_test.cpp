#include "model/file_system.h"

#include "tests/model/builders.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::FaultyFileSystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

std::string patternOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 253);
    return bytes;
}

TEST(CopyInto, StreamsARangeThroughTheBufferAndStopsWhereTheFileEnds) {
    TempDir dir;
    const std::string source = patternOf(3 * kCopyBlockSize + 10);
    writeFile(dir / "in", source);
    const struct {
        std::uint64_t offset, length, copied;
    } cases[] = {
        {0, 2 * kCopyBlockSize, 2 * kCopyBlockSize}, // whole blocks, no remainder
        {7, kCopyBlockSize + 1, kCopyBlockSize + 1},
        {0, 0, 0},
        {3 * kCopyBlockSize, 100, 10}, // the file ends first
        {source.size() + 5, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.length));
        auto in = openForReading(realFileSystem(), dir / "in");
        ASSERT_TRUE(in);
        auto out = SafeReplacement::begin(realFileSystem(), dir / "out");
        ASSERT_TRUE(out);
        std::vector<char> buffer(kCopyBlockSize);
        auto copied =
            copyInto(realFileSystem(), in->file.handle(), c.offset, c.length, buffer, *out);
        ASSERT_TRUE(copied);
        EXPECT_EQ(*copied, c.copied);
        ASSERT_TRUE(out->commit());
        EXPECT_EQ(readFile(dir / "out"),
                  source.substr(std::min<std::size_t>(c.offset, source.size()), c.copied));
    }
}

TEST(CopyInto, EachWriteEndsAtAWholeBlockOfTheReplacement) {
    TempDir dir;
    writeFile(dir / "in", patternOf(3 * kCopyBlockSize));
    FaultyFileSystem fs;
    auto in = openForReading(fs, dir / "in");
    ASSERT_TRUE(in);
    auto out = SafeReplacement::begin(fs, dir / "out");
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->write(std::string(18, 'h')));
    std::vector<char> buffer(kCopyBlockSize);
    auto copied = copyInto(fs, in->file.handle(), 5, 2 * kCopyBlockSize + 100, buffer, *out);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(out->commit());
    std::vector<std::string> writes;
    for (const std::string& entry : fs.log())
        if (entry.starts_with("write "))
            writes.push_back(entry);
    EXPECT_EQ(writes, (std::vector<std::string>{"write tmp1 18", "write tmp1 65518",
                                                "write tmp1 65536", "write tmp1 118"}));
    EXPECT_EQ(readFile(dir / "out"),
              std::string(18, 'h') +
                  patternOf(3 * kCopyBlockSize).substr(5, 2 * kCopyBlockSize + 100));
}

} // namespace
} // namespace tavrin
