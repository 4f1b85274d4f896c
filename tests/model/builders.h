#pragma once

// Small fixtures built in code: creature blocks, character files, dialog tables, a scratch
// folder, and a file system that fails at a chosen step.

#include "model/file_system.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavrin::testing {

// A byte buffer that grows when written past its end.
class ByteImage {
public:
    explicit ByteImage(std::size_t size = 0) : bytes_(size, '\0') {}
    ByteImage& put(std::size_t at, std::string_view bytes);
    ByteImage& u8(std::size_t at, std::uint8_t value) { return number(at, 1, value); }
    ByteImage& i16(std::size_t at, std::int16_t value) { return number(at, 2, value); }
    ByteImage& i32(std::size_t at, std::int32_t value) { return number(at, 4, value); }
    ByteImage& u32(std::size_t at, std::uint32_t value) { return number(at, 4, value); }
    ByteImage& resize(std::size_t size);
    const std::string& bytes() const { return bytes_; }

private:
    ByteImage& number(std::size_t at, int width, std::int64_t value);
    std::string bytes_;
};

struct Item {
    std::string code; // 8 characters or fewer (zero-filled)
    std::int16_t stackAt10 = 0;
    std::int16_t stackAt12 = 0;
};

// Little-endian number of the given width at a position of the bytes.
std::int64_t numberAt(std::string_view bytes, std::size_t at, int width, bool isSigned = true);

// A "CRE V1.0" block of 800 bytes: no items at 724, the 38 slot words behind them all -1.
class CreatureBlock {
public:
    CreatureBlock();
    CreatureBlock& u8(int offset, std::uint8_t value);
    CreatureBlock& i16(int offset, std::int16_t value);
    CreatureBlock& i32(int offset, std::int32_t value);
    CreatureBlock& text(int offset, std::string_view bytes);
    // Item entries at the creature offset; sets ItemsOffset and ItemCount.
    CreatureBlock& items(int offset, const std::vector<Item>& items);
    // The 38 slot words from the creature offset (the rest of `words` is -1).
    CreatureBlock& slotWords(int offset, const std::vector<std::int16_t>& words);
    CreatureBlock& resize(std::size_t size);
    const std::string& bytes() const { return image_.bytes(); }

private:
    ByteImage image_;
};

inline constexpr std::size_t kDefaultItemsOffset = 724;

// A creature file is the block itself; a character file puts a 100-byte header in front.
std::string creatureFile(const CreatureBlock& block);
std::string characterFile(const CreatureBlock& block, std::string_view name,
                          std::string_view signature = "CHR V2.0");

// A Dialog.tlk in the game's layout: 18-byte header, 26-byte entries, then the texts.
class TlkBuilder {
public:
    TlkBuilder& text(std::string_view bytes, std::uint16_t flags = 1);
    // An entry that points anywhere, with no text of its own.
    TlkBuilder& entry(std::uint32_t offset, std::uint32_t length);
    TlkBuilder& data(std::string_view bytes);     // bytes at the end of the data area
    TlkBuilder& dataOffset(std::uint32_t offset); // forge D
    TlkBuilder& count(std::uint32_t count);       // forge C
    std::string bytes() const;

private:
    struct Entry {
        std::uint16_t flags;
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<Entry> entries_;
    std::string data_;
    std::int64_t dataOffset_ = -1;
    std::int64_t count_ = -1;
};

// The table an append of these texts must produce from a table built of `before`.
std::string tlkWithAppended(const std::vector<std::string>& before,
                            const std::vector<std::string>& appended);

void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

// A scratch folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return root_; }
    std::filesystem::path operator/(std::string_view name) const { return root_ / name; }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path root_;
};

// A process number that no running process has (on Linux, that of a child that has ended).
std::uint64_t endedProcessId();

// The real file system, except that the n-th call of one operation fails. Every call is logged
// as "operation file-name", a write as "write file-name byte-count"; temporary files are
// logged as tmp1, tmp2, ... in the order they first appear, a commit's journal as journal.
class FaultyFileSystem final : public FileSystem {
public:
    enum class Op {
        OpenRead,
        Size,
        ReadAt,
        Create,
        Write,
        Flush,
        Close,
        Rename,
        Link,
        Remove,
        Kind,
        Names,
        FlushFolder,
        FlushFiles,
        CreateNameless,
        NameFile,
        FlushOpenFiles
    };

    // The nth call of `op` fails, with an input/output error unless told otherwise; each call
    // adds one such fault.
    void failAt(Op op, int nth, std::error_code error = std::make_error_code(std::errc::io_error)) {
        faults_.push_back({op, nth, error});
    }
    // From the n-th call of the operation on, as when the process is killed there: that call
    // and every later one fails, and the process counts as ended, so its files are a killed
    // run's leftovers to the next one.
    void killAt(Op op, int nth);
    bool killed() const { return killed_; }
    int calls(Op op) const;
    const std::vector<std::string>& log() const { return log_; }

    FileResult<FileHandle> openRead(const std::filesystem::path& file) override;
    FileResult<std::uint64_t> size(FileHandle file) override;
    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override;
    FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                     const std::filesystem::path& like) override;
    FileResult<void> write(FileHandle file, std::span<const char> bytes) override;
    FileResult<void> flush(FileHandle file) override;
    FileResult<void> close(FileHandle file) override;
    FileResult<void> rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override;
    FileResult<void> link(const std::filesystem::path& from,
                          const std::filesystem::path& to) override;
    FileResult<void> remove(const std::filesystem::path& file) override;
    FileResult<EntryKind> kindOf(const std::filesystem::path& entry) override;
    FileResult<bool> isReadOnly(const std::filesystem::path& file) override {
        return real_.isReadOnly(file);
    }
    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override;
    FileResult<void> flushFolder(const std::filesystem::path& folder) override;
    FileResult<std::int64_t> modifiedTime(FileHandle file) override {
        return real_.modifiedTime(file);
    }
    FileResult<void> setModifiedTime(FileHandle file, std::int64_t time) override {
        return real_.setModifiedTime(file, time);
    }
    FileResult<void> flushFiles(std::span<const std::filesystem::path> files) override;
    // Files without a name only when allowed (the real system's), else none, as on a system
    // that has no such files.
    void allowNamelessFiles() { nameless_ = true; }
    FileResult<void> flushOpenFiles(std::span<const FileHandle> files) override;
    FileResult<FileHandle> createNameless(const std::filesystem::path& folder,
                                          const std::filesystem::path& like) override;
    FileResult<void> nameFile(FileHandle file, const std::filesystem::path& name) override;
    std::size_t roomForNamelessFiles(std::size_t wanted) override {
        return nameless_ ? real_.roomForNamelessFiles(wanted) : 0;
    }
    // Kept apart from the log: "file-name offset length" of each range whose writing began.
    void startWriting(FileHandle file, std::uint64_t offset, std::uint64_t length) override;
    const std::vector<std::string>& started() const { return started_; }
    // Taking calls from several threads (each call then waits for the one before), so that a
    // copy of many files writes several at a time through it.
    void takeCallsFromManyThreads() { manyThreads_ = true; }
    bool takesCallsFromManyThreads() const override { return manyThreads_; }
    std::uint64_t processId() override { return killNth_ > 0 ? killedId_ : real_.processId(); }
    bool processRunning(std::uint64_t id) override {
        return killNth_ > 0 && id == killedId_ ? !killed_ : real_.processRunning(id);
    }

private:
    bool step(Op op, const std::string& what); // logs; true when this call must fail
    std::unexpected<std::error_code> injected() const { return std::unexpected(error_); }
    std::string logged(const std::filesystem::path& file);
    std::string nameOf(FileHandle file) const;

    FileSystem& real_ = realFileSystem();
    mutable std::recursive_mutex mutex_;
    bool manyThreads_ = false;
    bool nameless_ = false;
    std::map<Op, int> calls_;
    std::map<FileHandle, std::string> names_;
    std::map<std::string, std::size_t> temporaries_;
    std::vector<std::string> log_;
    std::vector<std::string> started_;
    struct Fault {
        Op op;
        int nth;
        std::error_code error;
    };
    std::vector<Fault> faults_;
    // Of the fault the last failing call met; a killed process's calls fail with it too.
    std::error_code error_ = std::make_error_code(std::errc::io_error);
    Op killOp_ = Op::OpenRead;
    int killNth_ = 0;
    std::uint64_t killedId_ = 0;
    bool killed_ = false;
};

// The operations a fault is injected into, to try every step of a write whose failure must
// leave every file as it was. (A failed link is no failure: a copy takes its place.)
inline constexpr std::array kWriteSteps = {
    FaultyFileSystem::Op::OpenRead, FaultyFileSystem::Op::Size,   FaultyFileSystem::Op::ReadAt,
    FaultyFileSystem::Op::Create,   FaultyFileSystem::Op::Write,  FaultyFileSystem::Op::Flush,
    FaultyFileSystem::Op::Close,    FaultyFileSystem::Op::Rename, FaultyFileSystem::Op::Kind};
std::string_view nameOf(FaultyFileSystem::Op op);

} // namespace tavrin::testing
