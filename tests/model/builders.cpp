/*
 * Builds byte-exact game files for tests and supplies the scratch folders and the failing file
 * system those tests run against. Creature blocks and string tables are assembled in growing byte
 * images, then handed out as plain strings that can be written to a scratch folder. The file
 * system wrapper forwards calls to a real one, but its operations first pass through one shared
 * step that logs, counts and may fail them. That log, the counters and the names of open handles
 * are shared state under one mutex. Once the chosen kill point is reached, each later operation
 * that goes through the step fails too.
 */
#include "tests/model/builders.h"

#include <mutex>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#ifdef _WIN32
#include <random>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tavrin::testing {

// Writes over what is there and grows the image only when the bytes reach past its end. Any gap is
// filled with zeros: two bytes put at 6 in an empty image give a size of 8 with six leading zeros.
ByteImage& ByteImage::put(std::size_t at, std::string_view bytes) {
    if (bytes_.size() < at + bytes.size())
        bytes_.resize(at + bytes.size(), '\0');
    std::ranges::copy(bytes, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    return *this;
}

// Stores the lowest byte first, whatever the byte order of the host. The cast to unsigned keeps
// the two's complement bits of a negative value, so -2 with width 2 becomes FE FF, and higher bits
// beyond the width are dropped.
ByteImage& ByteImage::number(std::size_t at, int width, std::int64_t value) {
    std::string bytes;
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < width; ++i, bits >>= 8)
        bytes += static_cast<char>(bits & 0xFF);
    return put(at, bytes);
}

ByteImage& ByteImage::resize(std::size_t size) {
    bytes_.resize(size, '\0');
    return *this;
}

// Reads the lowest byte first by walking down from the last byte. The at() call throws
// std::out_of_range when the field runs past the end of the bytes.
std::int64_t numberAt(std::string_view bytes, std::size_t at, int width, bool isSigned) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value =
            (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    const auto bits = static_cast<unsigned>(8 * width);
    // A set top bit means a negative number, so the full range is subtracted: FE FF with width 2
    // reads as 65534, and 65534 - 65536 gives -2.
    if (isSigned && (value >> (bits - 1)) != 0)
        return static_cast<std::int64_t>(value) - (std::int64_t{1} << bits);
    return static_cast<std::int64_t>(value);
}

CreatureBlock::CreatureBlock() : image_(kDefaultItemsOffset) {
    image_.put(0, "CRE V1.0");
    // With no items the list takes no room, so the slot words can start at the same offset. A test
    // that adds items there must move the slot words behind them: two items take 40 bytes.
    items(static_cast<int>(kDefaultItemsOffset), {});
    slotWords(static_cast<int>(kDefaultItemsOffset), {});
}

CreatureBlock& CreatureBlock::u8(int offset, std::uint8_t value) {
    image_.u8(static_cast<std::size_t>(offset), value);
    return *this;
}

CreatureBlock& CreatureBlock::i16(int offset, std::int16_t value) {
    image_.i16(static_cast<std::size_t>(offset), value);
    return *this;
}

CreatureBlock& CreatureBlock::i32(int offset, std::int32_t value) {
    image_.i32(static_cast<std::size_t>(offset), value);
    return *this;
}

CreatureBlock& CreatureBlock::text(int offset, std::string_view bytes) {
    image_.put(static_cast<std::size_t>(offset), bytes);
    return *this;
}

// Records the offset and count in the header, then writes one 20-byte entry per item. Entries left
// from an earlier, longer list are not cleared; only the count stops covering them.
CreatureBlock& CreatureBlock::items(int offset, const std::vector<Item>& entries) {
    image_.i32(0x2BC, offset).i32(0x2C0, static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto at = static_cast<std::size_t>(offset) + 20 * i;
        std::string code = entries[i].code;
        // The code field is exactly 8 bytes, so a shorter code is padded with zeros and a longer
        // one is cut.
        code.resize(8, '\0');
        image_.put(at, code).i16(at + 10, entries[i].stackAt10).i16(at + 12, entries[i].stackAt12);
        // The fields written above end at byte 14 of the entry, so the last entry would be short
        // without this. Taking the maximum keeps any bytes that already lie further on.
        image_.resize(std::max(image_.bytes().size(), at + 20));
    }
    return *this;
}

// Writes all 38 words whatever the length of the list: missing ones become -1 and extra ones are
// ignored. The offset is not stored in the header, unlike that of the items.
CreatureBlock& CreatureBlock::slotWords(int offset, const std::vector<std::int16_t>& words) {
    for (std::size_t k = 0; k < 38; ++k)
        image_.i16(static_cast<std::size_t>(offset) + 2 * k, k < words.size() ? words[k] : -1);
    return *this;
}

CreatureBlock& CreatureBlock::resize(std::size_t size) {
    image_.resize(size);
    return *this;
}

std::string creatureFile(const CreatureBlock& block) {
    return block.bytes();
}

std::string characterFile(const CreatureBlock& block, std::string_view name,
                          std::string_view signature) {
    // The block follows a fixed 100-byte header, so offsets inside the block shift by 100 in the
    // file. The name is cut to 32 bytes and fills at most bytes 8 to 39; the rest stays zero.
    ByteImage header(100);
    header.put(0, signature).put(8, name.substr(0, 32));
    return header.bytes() + block.bytes();
}

// The entry must be recorded before the bytes are appended, because the current data size is the
// offset of the new text. Offsets count from the start of the data, not of the file.
TlkBuilder& TlkBuilder::text(std::string_view bytes, std::uint16_t flags) {
    entries_.push_back({flags, static_cast<std::uint32_t>(data_.size()),
                        static_cast<std::uint32_t>(bytes.size())});
    data_ += bytes;
    return *this;
}

// Adds an entry with any offset and length and no data of its own, so a test can make entries that
// overlap or point outside the data.
TlkBuilder& TlkBuilder::entry(std::uint32_t offset, std::uint32_t length) {
    entries_.push_back({1, offset, length});
    return *this;
}

TlkBuilder& TlkBuilder::data(std::string_view bytes) {
    data_ += bytes;
    return *this;
}

// Changes only the number in the header; bytes() still places the data straight after the entries.
TlkBuilder& TlkBuilder::dataOffset(std::uint32_t offset) {
    dataOffset_ = offset;
    return *this;
}

TlkBuilder& TlkBuilder::count(std::uint32_t count) {
    count_ = count;
    return *this;
}

// Lays out an 18-byte header, 26 bytes per entry, then the data. With two entries the data starts
// at 18 + 52 = 70. A negative count_ or dataOffset_ means that no override was set, and the true
// value is written.
std::string TlkBuilder::bytes() const {
    ByteImage image;
    const std::size_t entriesEnd = 18 + 26 * entries_.size();
    // The literal is read as a C string and ends at its first zero, so nine bytes are put here.
    // The tenth is the zero fill made when the next field is written at 10.
    image.put(0, "TLK V1  \1\0");
    image.u32(10, count_ >= 0 ? static_cast<std::uint32_t>(count_)
                              : static_cast<std::uint32_t>(entries_.size()));
    image.u32(14, dataOffset_ >= 0 ? static_cast<std::uint32_t>(dataOffset_)
                                   : static_cast<std::uint32_t>(entriesEnd));
    for (std::size_t r = 0; r < entries_.size(); ++r) {
        const std::size_t at = 18 + 26 * r;
        // Growing first gives each entry its full 26 bytes, with zeros in the fields between the
        // flags and the offset.
        image.resize(at + 26);
        image.i16(at, static_cast<std::int16_t>(entries_[r].flags))
            .u32(at + 18, entries_[r].offset)
            .u32(at + 22, entries_[r].length);
    }
    image.resize(std::max(image.bytes().size(), std::size_t{18}));
    return image.bytes() + data_;
}

std::string tlkWithAppended(const std::vector<std::string>& before,
                            const std::vector<std::string>& appended) {
    TlkBuilder table;
    for (const std::string& text : before)
        table.text(text);
    for (const std::string& text : appended)
        table.text(text, 3);
    return table.bytes();
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both the
    // open and the write.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

#ifdef _WIN32
// A folder that no other scratch folder has: create_directory makes only a new one.
TempDir::TempDir() {
    std::random_device random;
    // An empty root_ means no folder has been made yet. A name already taken makes
    // create_directory return false, and the loop draws another number, up to 100 times.
    for (int tries = 0; tries < 100 && root_.empty(); ++tries) {
        auto folder =
            std::filesystem::temp_directory_path() / ("tavrin-model-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            root_ = std::move(folder);
    }
    if (root_.empty())
        throw std::runtime_error("cannot make a scratch folder");
}
#else
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-model-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
    // writable string, which then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    root_ = pattern;
}
#endif

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ec);
}

std::vector<std::string> TempDir::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        out.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare against a fixed list.
    std::ranges::sort(out);
    return out;
}

#ifdef _WIN32
// A number that names no process: process numbers are multiples of four handed out from the
// bottom, so one near the top is free. Found without starting a child, which Wine under a heavy
// load now and then fails to do.
std::uint64_t endedProcessId() {
    for (DWORD id = 0xFFFFFFFCu; id > 0; id -= 4) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        // Only this error means that no such process exists. A refusal such as access denied comes
        // from a process that is there, so the search goes on.
        if (process == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
            return id;
        if (process != nullptr)
            CloseHandle(process);
    }
    throw std::runtime_error("no free process number");
}
#else
// The child ends at once through _exit, which runs no exit handlers and flushes no buffers copied
// from the parent. Waiting for it matters: until it is reaped, its number still belongs to a
// zombie process.
std::uint64_t endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<std::uint64_t>(child);
}
#endif

// These words begin the lines of the call log, so tests that compare log lines depend on their
// spelling.
std::string_view nameOf(FaultyFileSystem::Op op) {
    using Op = FaultyFileSystem::Op;
    switch (op) {
    case Op::OpenRead:
        return "openRead";
    case Op::Size:
        return "size";
    case Op::ReadAt:
        return "readAt";
    case Op::Create:
        return "create";
    case Op::Write:
        return "write";
    case Op::Flush:
        return "flush";
    case Op::Close:
        return "close";
    case Op::Rename:
        return "rename";
    case Op::Link:
        return "link";
    case Op::Remove:
        return "remove";
    case Op::Kind:
        return "kind";
    case Op::Names:
        return "names";
    case Op::FlushFolder:
        return "flushFolder";
    case Op::FlushFiles:
        return "flushFiles";
    case Op::CreateNameless:
        return "createNameless";
    case Op::NameFile:
        return "nameFile";
    case Op::FlushOpenFiles:
        return "flushOpenFiles";
    }
    return "?";
}

// Counts include the calls that were made to fail, but not those made after the kill, since step()
// returns before counting them.
int FaultyFileSystem::calls(Op op) const {
    const std::lock_guard lock(mutex_);
    const auto found = calls_.find(op);
    return found == calls_.end() ? 0 : found->second;
}

// Calls are numbered from 1 over the life of the object, so an nth that has already gone by never
// matches.
void FaultyFileSystem::killAt(Op op, int nth) {
    killOp_ = op;
    killNth_ = nth;
    killedId_ = endedProcessId();
}

// Returns true when the call must fail, with the reason left in error_. Callers hold mutex_, since
// this changes the log and counters without locking. With a fault on the second write, the first
// passes, the second fails and the third passes again; a kill instead fails everything from that
// call on.
bool FaultyFileSystem::step(Op op, const std::string& what) {
    // Calls after the kill leave no trace, so the log ends with the operation that was killed.
    if (killed_)
        return true;
    log_.push_back(std::string(testing::nameOf(op)) + " " + what);
    const int nth = ++calls_[op];
    if (op == killOp_ && nth == killNth_) {
        killed_ = true;
        error_ = std::make_error_code(std::errc::io_error);
    }
    if (killed_)
        return true;
    for (const Fault& fault : faults_)
        if (fault.op == op && fault.nth == nth) {
            error_ = fault.error;
            return true;
        }
    return false;
}

// Gives names that stay the same from run to run. Temporary files are numbered in the order they
// are first seen, tmp1 then tmp2, and a name seen again keeps its number.
std::string FaultyFileSystem::logged(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (isJournalName(name))
        return "journal";
    if (!isTemporaryName(name))
        return name;
    const auto [it, added] = temporaries_.try_emplace(name, temporaries_.size() + 1);
    return "tmp" + std::to_string(it->second);
}

std::string FaultyFileSystem::nameOf(FileHandle file) const {
    const auto found = names_.find(file);
    return found == names_.end() ? "?" : found->second;
}

FileResult<FileHandle> FaultyFileSystem::openRead(const std::filesystem::path& file) {
    const std::lock_guard lock(mutex_);
    if (step(Op::OpenRead, logged(file)))
        return injected();
    auto handle = real_.openRead(file);
    // The handle is remembered only after a successful open, so later calls that get just a handle
    // can log a file name.
    if (handle)
        names_[*handle] = logged(file);
    return handle;
}

FileResult<std::uint64_t> FaultyFileSystem::size(FileHandle file) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Size, nameOf(file)))
        return injected();
    return real_.size(file);
}

FileResult<std::size_t> FaultyFileSystem::readAt(FileHandle file, std::uint64_t offset,
                                                 std::span<char> into) {
    const std::lock_guard lock(mutex_);
    if (step(Op::ReadAt, nameOf(file)))
        return injected();
    return real_.readAt(file, offset, into);
}

FileResult<FileHandle> FaultyFileSystem::createNew(const std::filesystem::path& file,
                                                   const std::filesystem::path& like) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Create, logged(file)))
        return injected();
    auto handle = real_.createNew(file, like);
    if (handle)
        names_[*handle] = logged(file);
    return handle;
}

FileResult<void> FaultyFileSystem::write(FileHandle file, std::span<const char> bytes) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Write, nameOf(file) + " " + std::to_string(bytes.size())))
        return injected();
    return real_.write(file, bytes);
}

FileResult<void> FaultyFileSystem::flush(FileHandle file) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Flush, nameOf(file)))
        return injected();
    return real_.flush(file);
}

// The real close runs even when a failure is injected, so a simulated error or kill leaks no open
// handle. The name is erased after step(), which still needs it for the log.
FileResult<void> FaultyFileSystem::close(FileHandle file) {
    const std::lock_guard lock(mutex_);
    const bool fail = step(Op::Close, nameOf(file));
    names_.erase(file);
    auto closed = real_.close(file); // the handle is gone even when the close reports a failure
    if (fail)
        return injected();
    return closed;
}

FileResult<void> FaultyFileSystem::rename(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Rename, logged(from) + " " + logged(to)))
        return injected();
    return real_.rename(from, to);
}

FileResult<void> FaultyFileSystem::link(const std::filesystem::path& from,
                                        const std::filesystem::path& to) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Link, logged(from) + " " + logged(to)))
        return injected();
    return real_.link(from, to);
}

FileResult<void> FaultyFileSystem::remove(const std::filesystem::path& file) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Remove, logged(file)))
        return injected();
    return real_.remove(file);
}

FileResult<EntryKind> FaultyFileSystem::kindOf(const std::filesystem::path& entry) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Kind, logged(entry)))
        return injected();
    return real_.kindOf(entry);
}

FileResult<std::vector<std::string>>
FaultyFileSystem::namesIn(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    if (step(Op::Names, folder.filename().string()))
        return injected();
    return real_.namesIn(folder);
}

FileResult<void> FaultyFileSystem::flushFolder(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    if (step(Op::FlushFolder, folder.filename().string()))
        return injected();
    return real_.flushFolder(folder);
}

// The whole batch is one operation: one log line, such as "flushFiles tmp1 tmp2", and one count,
// however many files it holds.
FileResult<void> FaultyFileSystem::flushFiles(std::span<const std::filesystem::path> files) {
    const std::lock_guard lock(mutex_);
    std::string names;
    for (const std::filesystem::path& file : files)
        names.append(" ").append(logged(file)); // GCC 12 -O3: no " " + std::string&&
    // Each name was added with a space before it, and substr(1) drops the first. An empty list is
    // kept apart because substr(1) on an empty string throws.
    if (step(Op::FlushFiles, names.empty() ? names : names.substr(1)))
        return injected();
    return real_.flushFiles(files);
}

FileResult<void> FaultyFileSystem::flushOpenFiles(std::span<const FileHandle> files) {
    const std::lock_guard lock(mutex_);
    std::string names;
    for (const FileHandle file : files)
        names.append(" ").append(nameOf(file));
    if (step(Op::FlushOpenFiles, names.empty() ? names : names.substr(1)))
        return injected();
    return real_.flushOpenFiles(files);
}

FileResult<FileHandle> FaultyFileSystem::createNameless(const std::filesystem::path& folder,
                                                        const std::filesystem::path& like) {
    const std::lock_guard lock(mutex_);
    // With nameless files switched off, the base class answers, and the call is neither logged nor
    // counted and cannot be made to fail.
    if (!nameless_)
        return FileSystem::createNameless(folder, like);
    if (step(Op::CreateNameless, folder.filename().string()))
        return injected();
    auto handle = real_.createNameless(folder, like);
    if (handle)
        names_[*handle] = "nameless";
    return handle;
}

FileResult<void> FaultyFileSystem::nameFile(FileHandle file, const std::filesystem::path& name) {
    const std::lock_guard lock(mutex_);
    if (step(Op::NameFile, nameOf(file) + " " + logged(name)))
        return injected();
    auto named = real_.nameFile(file, name);
    // The handle keeps the label "nameless" until naming succeeds, so the log line for this call
    // shows both the old label and the new name.
    if (named)
        names_[file] = logged(name);
    return named;
}

// Ranges go to their own list instead of the log, and step() is not involved, so this call has no
// count and no injected failure.
void FaultyFileSystem::startWriting(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    const std::lock_guard lock(mutex_);
    std::string range = nameOf(file);
    range.append(" ").append(std::to_string(offset)).append(" ").append(std::to_string(length));
    started_.push_back(std::move(range));
    real_.startWriting(file, offset, length);
}

} // namespace tavrin::testing
