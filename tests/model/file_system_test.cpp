#include "model/file_system.h"

#include "tests/model/builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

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

// A big replacement is sent to the disk in steps while it is written, so that its flush waits
// only for the last part; a small one is left to its flush. Either way the content is exact.
TEST(SafeReplacementTest, ABigFileStartsGoingToTheDiskWhileItIsWritten) {
    TempDir dir;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::string source = patternOf(5 * kMiB + 3);
    writeFile(dir / "in", source);
    for (const auto& [length, started] :
         {std::pair{std::size_t{100000}, std::vector<std::string>{}},
          std::pair{source.size(),
                    std::vector<std::string>{"tmp1 0 2097152", "tmp1 2097152 2097152"}}}) {
        SCOPED_TRACE(length);
        FaultyFileSystem fs;
        auto in = openForReading(fs, dir / "in");
        ASSERT_TRUE(in);
        auto out = SafeReplacement::begin(fs, dir / "out");
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->write(std::string_view(source).substr(0, 10)));
        std::vector<char> buffer(kMiB);
        ASSERT_TRUE(copyInto(fs, in->file.handle(), 10, length - 10, buffer, *out));
        ASSERT_TRUE(out->commit());
        EXPECT_EQ(fs.started(), started);
        EXPECT_EQ(readFile(dir / "out"), source.substr(0, length));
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

namespace fs = std::filesystem;

std::string staleName() {
    return ".tavrin-" + std::to_string(testing::endedProcessId()) + "-a1b2c3.tmp";
}

#ifndef _WIN32
std::string liveName() {
    return ".tavrin-" + std::to_string(realFileSystem().processId()) + "-zzzzzz.tmp";
}

fs::file_type typeOf(const fs::path& entry) {
    return fs::symlink_status(entry).type();
}

#endif

// Replaces `target` with "new" in one step, as every writer does.
FileResult<void> replaceWithNew(const fs::path& target, std::span<const fs::path> reads = {}) {
    auto out = SafeReplacement::begin(realFileSystem(), target, {}, reads);
    if (!out)
        return std::unexpected(out.error());
    if (auto written = out->write(std::string_view("new")); !written)
        return written;
    return out->commit();
}

#ifndef _WIN32
TEST(SafeReplacement, ReplacesOnlyRegularFilesAndLeavesEverythingElseAsItWas) {
    const struct {
        const char* what;
        std::function<void(const TempDir&)> make; // makes "target" and what lies beside it
        bool replaced;
        std::vector<std::string> names; // the folder afterwards
        fs::file_type targetType;
    } cases[] = {
        {"absent", [](const TempDir&) {}, true, {"target"}, fs::file_type::regular},
        {"regular",
         [](const TempDir& d) { writeFile(d / "target", "old"); },
         true,
         {"target"},
         fs::file_type::regular},
        {"fifo",
         [](const TempDir& d) { ::mkfifo((d / "target").c_str(), 0644); },
         false,
         {"target"},
         fs::file_type::fifo},
        {"folder",
         [](const TempDir& d) { fs::create_directory(d / "target"); },
         false,
         {"target"},
         fs::file_type::directory},
        {"device",
         [](const TempDir& d) { ::mknod((d / "target").c_str(), S_IFCHR | 0666, makedev(1, 3)); },
         false,
         {"target"},
         fs::file_type::character},
        {"loop of links",
         [](const TempDir& d) {
             fs::create_symlink("loop", d / "target");
             fs::create_symlink("target", d / "loop");
         },
         false,
         {"loop", "target"},
         fs::file_type::symlink},
        {"link to a fifo",
         [](const TempDir& d) {
             ::mkfifo((d / "pipe").c_str(), 0644);
             fs::create_symlink("pipe", d / "target");
         },
         false,
         {"pipe", "target"},
         fs::file_type::symlink},
        {"link to a regular file",
         [](const TempDir& d) {
             writeFile(d / "real", "old");
             fs::create_symlink("real", d / "target");
         },
         true,
         {"real", "target"},
         fs::file_type::symlink},
        {"the old temporary names and a link at a fresh-looking name",
         [](const TempDir& d) {
             writeFile(d / "target", "old");
             writeFile(d / "target.tmp", "user's");
             writeFile(d / "targ.iee", "user's");
             fs::create_symlink("target.tmp", d / liveName());
         },
         true,
         {liveName(), "targ.iee", "target", "target.tmp"},
         fs::file_type::regular},
        {"a killed save's temporary file and one a running save writes",
         [](const TempDir& d) {
             writeFile(d / "target", "old");
             writeFile(d / staleName(), "half");
             writeFile(d / liveName(), "being written");
             writeFile(d / ".tavrin-1x-abcdef.tmp", "user's"); // not a temporary name
         },
         true,
         {".tavrin-1x-abcdef.tmp", liveName(), "target"},
         fs::file_type::regular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir);
        const auto result = replaceWithNew(dir / "target");
        EXPECT_EQ(result.has_value(), c.replaced);
        auto expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.names(), expected);
        EXPECT_EQ(typeOf(dir / "target"), c.targetType);
        if (c.replaced) {
            EXPECT_EQ(readFile(dir / "target"), "new");
        } else {
            EXPECT_EQ(result.error(), notRegularFileError());
        }
        if (fs::exists(dir / "target.tmp")) {
            EXPECT_EQ(readFile(dir / "target.tmp"), "user's");
        }
        if (fs::exists(dir / "real")) {
            EXPECT_EQ(readFile(dir / "real"), "new");
        }
    }
}

#endif

TEST(SafeReplacement, NeverRemovesAFileTheOperationReads) {
    TempDir dir;
    const fs::path source = dir / staleName();
    writeFile(source, "source");
    const std::array reads = {source};
    ASSERT_TRUE(replaceWithNew(dir / "target", reads));
    EXPECT_EQ(readFile(source), "source");
    EXPECT_EQ(readFile(dir / "target"), "new");
}

#ifndef _WIN32
TEST(SafeReplacement, SavesANameOf255Bytes) {
    TempDir dir;
    const fs::path target = dir / (std::string(251, 'n') + ".cre");
    writeFile(target, "old");
    ASSERT_TRUE(replaceWithNew(target));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(dir.names().size(), 1u);
}

TEST(SafeReplacement, TheTemporaryFileHasTheTargetsPermissionsAndOwnerFromItsCreation) {
    TempDir dir;
    const fs::path target = dir / "target";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0600);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 1234, 2345), 0);
    }
    auto out = SafeReplacement::begin(realFileSystem(), target);
    ASSERT_TRUE(out);
    std::vector<std::string> names = dir.names();
    ASSERT_EQ(names.size(), 2u);
    const fs::path temporary = dir / (names[0] == "target" ? names[1] : names[0]);
    EXPECT_TRUE(isTemporaryName(temporary.filename().string()));
    struct stat info {};
    ASSERT_EQ(::stat(temporary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 2345u);
    }
    ASSERT_TRUE(out->write(std::string_view("new")));
    ASSERT_TRUE(out->commit());
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"target"});
}

#endif

TEST(SafeReplacement, CommittingTogetherPutsTheFirstBackWhenTheSecondFails) {
    TempDir dir;
    writeFile(dir / "table", "old table");
    fs::create_directory(dir / "folder");
    auto first = SafeReplacement::begin(realFileSystem(), dir / "table");
    auto second = SafeReplacement::begin(realFileSystem(), dir / "file");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->write(std::string_view("new table")));
    ASSERT_TRUE(second->write(std::string_view("new file")));
    // A folder takes the second target's name before the rename.
    fs::create_directory(dir / "file");
    const std::array both = {&*first, &*second};
    EXPECT_FALSE(commitTogether(both));
    EXPECT_EQ(readFile(dir / "table"), "old table");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"file", "folder", "table"}));
}

TEST(SafeReplacement, WithoutHardLinksTheFirstTargetIsKeptAsACopy) {
    for (const bool secondFails : {false, true}) {
        SCOPED_TRACE(secondFails ? "second rename fails" : "both renames succeed");
        TempDir dir;
        writeFile(dir / "table", "old table");
        FaultyFileSystem fs;
        fs.failAt(FaultyFileSystem::Op::Link, 1);
        auto first = SafeReplacement::begin(fs, dir / "table");
        auto second = SafeReplacement::begin(fs, dir / "file");
        ASSERT_TRUE(first && second);
        ASSERT_TRUE(first->write(std::string_view("new table")));
        ASSERT_TRUE(second->write(std::string_view("new file")));
        if (secondFails)
            fs::create_directory(dir / "file");
        const std::array both = {&*first, &*second};
        EXPECT_EQ(commitTogether(both).has_value(), !secondFails);
        EXPECT_EQ(readFile(dir / "table"), secondFails ? "old table" : "new table");
        if (!secondFails) {
            EXPECT_EQ(readFile(dir / "file"), "new file");
        }
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"file", "table"}));
        // tmp3 is the name the link failed to give; tmp4 the copy of the old table.
        EXPECT_EQ(std::ranges::count(fs.log(), std::string("write tmp4 9")), 1);
    }
}

TEST(SafeReplacement, CommittingManyTogetherPutsBackEveryTargetReplacedBeforeAFailedRename) {
    // "b" does not exist yet; the rename that fails is the first, second or third (0: none).
    for (int failing = 0; failing <= 3; ++failing) {
        SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
        TempDir dir;
        writeFile(dir / "a", "old a");
        writeFile(dir / "c", "old c");
        FaultyFileSystem fs;
        if (failing > 0)
            fs.failAt(FaultyFileSystem::Op::Rename, failing);
        auto a = SafeReplacement::begin(fs, dir / "a");
        auto b = SafeReplacement::begin(fs, dir / "b");
        auto c = SafeReplacement::begin(fs, dir / "c");
        ASSERT_TRUE(a && b && c);
        ASSERT_TRUE(a->write(std::string_view("new a")));
        ASSERT_TRUE(b->write(std::string_view("new b")));
        ASSERT_TRUE(c->write(std::string_view("new c")));
        const std::array all = {&*a, &*b, &*c};
        EXPECT_EQ(commitTogether(all).has_value(), failing == 0);
        if (failing == 0) {
            EXPECT_EQ(readFile(dir / "a"), "new a");
            EXPECT_EQ(readFile(dir / "b"), "new b");
            EXPECT_EQ(readFile(dir / "c"), "new c");
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"a", "b", "c"}));
        } else {
            EXPECT_EQ(readFile(dir / "a"), "old a");
            EXPECT_EQ(readFile(dir / "c"), "old c");
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"a", "c"}));
        }
        // Only the first target's old content needs a second name: "b" had none, and "c" is
        // replaced last.
        EXPECT_EQ(fs.calls(FaultyFileSystem::Op::Link), 1);
    }
}

#ifndef _WIN32
TEST(OpenRead, RefusesWithoutWaitingAnythingButARegularFileAndNamesIt) {
    TempDir dir;
    ::mkfifo((dir / "pipe").c_str(), 0644);
    fs::create_directory(dir / "folder");
    writeFile(dir / "file", "bytes");
    for (const fs::path& refused : {dir / "pipe", dir / "folder", fs::path("/dev/null")}) {
        SCOPED_TRACE(refused.string());
        auto opened = openForReading(realFileSystem(), refused);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), notRegularFileError());
        EXPECT_EQ(describeFailure(refused, opened.error()),
                  refused.string() + " is not a regular file");
    }
    EXPECT_EQ(readWholeFile(realFileSystem(), dir / "file"), "bytes");
    auto missing = openForReading(realFileSystem(), dir / "absent");
    ASSERT_FALSE(missing);
    EXPECT_EQ(describeFailure(dir / "absent", missing.error()), "No such file or directory");
}

#endif

TEST(BoundedReads, AFileLongerThanTheBoundIsRefusedWholeOrReadToTheBound) {
    TempDir dir;
    writeFile(dir / "file", "0123456789!");
    EXPECT_EQ(readWholeFile(realFileSystem(), dir / "file", 11), "0123456789!");
    EXPECT_EQ(readWholeFile(realFileSystem(), dir / "file", 10).error(), std::errc::file_too_large);
    EXPECT_EQ(readFileStart(realFileSystem(), dir / "file", 10), "0123456789");
    EXPECT_EQ(readFileStart(realFileSystem(), dir / "file", 20), "0123456789!");
}

TEST(TemporaryNames, AreShortAndMarkedWithTheirProcess) {
    EXPECT_TRUE(isTemporaryName(".tavrin-12345-a0b9zz.tmp"));
    for (const char* other :
         {"Dialog.iee", "a.cre.tmp", ".tavrin--abcdef.tmp", ".tavrin-12-abcde.tmp",
          ".tavrin-12-ABCDEF.tmp", ".tavrin-1x-abcdef.tmp", ".tavrin-12-abcdef.tmpx"})
        EXPECT_FALSE(isTemporaryName(other)) << other;
}

} // namespace
} // namespace tavrin
