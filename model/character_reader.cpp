/*
 * Turns a creature or character file into a CharacterRecord, or into the OpenFailure that
 * messageFor words for the player. The order of steps matters: the signature settles the FileKind,
 * the kind fixes where the creature block starts, and fields read from that block tell
 * readInventory where items and slots lie. The file is read through one Source, which pads with
 * zeros past the end, so a short file has to be caught by comparing lengths. The string table
 * comes last, because lookUpName writes into the caller's DialogTlk.
 */
#include "model/character_reader.h"

#include "model/byte_access.h"
#include "model/creature_sections.h"
#include "model/field_map.h"
#include "model/shown_text.h"
#include "model/text_codec.h"

#include <array>
#include <string>
#include <system_error>

namespace tavrin {
namespace {

constexpr std::string_view kWrongFileTypeTitle = "Wrong File Type";

// Reads the file at positions relative to the file's start; beyond its end every byte is 0.
class Source {
public:
    Source(FileSystem& fs, FileHandle file, std::uint64_t length)
        : fs_(fs), file_(file), length_(length) {}

    std::uint64_t length() const { return length_; }

    // Success does not prove the file held `count` bytes: at or past the end the read is skipped
    // and the zeros the buffer started with are returned.
    FileResult<std::string> bytes(std::uint64_t offset, std::size_t count) const {
        std::string out(count, '\0');
        if (offset < length_)
            if (auto read = readPaddedAt(fs_, file_, offset, out); !read)
                return std::unexpected(read.error());
        return out;
    }

private:
    FileSystem& fs_;
    FileHandle file_;
    std::uint64_t length_;
};

using Read = std::expected<void, OpenFailure>;

// The block must cover every mapped offset, as readNumber checks no bounds. A field not read for
// this kind keeps the record's default, such as -1 for a character's name references.
void readFields(std::span<const char> block, FileKind kind, CharacterRecord& record) {
    for (const FieldInfo& field : fieldMap()) {
        if (!field.readFor(kind))
            continue;
        const auto at = static_cast<std::size_t>(field.creatureOffset);
        if (field.isText()) {
            record.*field.text = trimSpaces(fromWindows1252(
                std::string_view(block.data() + at, static_cast<std::size_t>(field.width))));
            continue;
        }
        // Elements are packed without gaps: element 3 of a 2-byte field starts 6 bytes after the
        // first.
        for (int i = 0; i < field.count; ++i)
            setFieldValue(field, record, i,
                          readNumber(block, at + static_cast<std::size_t>(i * field.width),
                                     field.width, field.isSigned));
    }
}

// Where the 38 slot words start, relative to the file, or a failure for a negative position.
std::expected<std::int64_t, OpenFailure> slotTableStart(std::span<const char> block, FileKind kind,
                                                        const CharacterRecord& record,
                                                        std::uint64_t fileLength) {
    const std::int64_t base = CreBaseOf(kind);
    // The stored offset counts from the creature block, not from the file's start. It is used only
    // if positive and if the whole slot table then ends within the file; otherwise the position is
    // worked out from the item list.
    const std::int64_t own = readNumber(block, kSlotTableOffsetField, 4, true);
    if (own > 0 && static_cast<std::uint64_t>(base + own + kSlotTableBytes) <= fileLength)
        return base + own;
    // A creature's slots are taken to follow its last item entry: with ItemsOffset 1000 and 2
    // items they start at 1000 + 2 * kItemEntrySize. A character's are taken to lie a fixed
    // distance before the items. The sums are 64-bit, so large values from the file do not
    // overflow.
    const std::int64_t start =
        kind == FileKind::Creature
            ? base + record.ItemsOffset + std::int64_t{kItemEntrySize} * record.ItemCount
            : base + record.ItemsOffset - kCharacterSlotTableLead;
    // Cast to unsigned, a negative start would lie far past the end and read as zeros, making
    // every slot point at item 0.
    if (start < 0)
        return std::unexpected(OpenFailure::FileOpenError);
    return start;
}

// Needs readFields to have run, since ItemsOffset and ItemCount come from the record.
Read readInventory(const Source& source, std::span<const char> block, FileKind kind,
                   CharacterRecord& record) {
    // The item arrays have one element per inventory slot, so a larger count would write past
    // them. A negative count passes here and is treated as an empty list below.
    if (record.ItemCount > kInventorySlots)
        return std::unexpected(OpenFailure::FileOpenError);
    auto slotStart = slotTableStart(block, kind, record, source.length());
    if (!slotStart)
        return std::unexpected(slotStart.error());
    auto slots = source.bytes(static_cast<std::uint64_t>(*slotStart), kSlotTableBytes);
    if (!slots)
        return std::unexpected(OpenFailure::FileOpenError);
    for (std::size_t k = 0; k < kInventorySlots; ++k) {
        // Slot words are signed: 0xFFFF becomes -1, which passes the upper limit below.
        record.SlotItems[k] = static_cast<std::int16_t>(readNumber(*slots, 2 * k, 2, true));
        // The form has no row for an item number beyond the list.
        if (record.ItemCount > 0 && record.SlotItems[k] >= kInventorySlots)
            return std::unexpected(OpenFailure::FileOpenError);
    }

    // Done before the early return, so rows without an item hold blanks even when the file has no
    // items at all.
    record.ItemCodes.fill(std::string(kItemCodeLength, ' '));
    if (record.ItemCount <= 0)
        return {};
    const std::int64_t itemsStart = CreBaseOf(kind) + std::int64_t{record.ItemsOffset};
    if (itemsStart < 0)
        return std::unexpected(OpenFailure::FileOpenError);
    // The count is 1 to 38 by now, so the size is small and positive. Entries beyond the file's
    // end come back as zeros.
    auto items = source.bytes(static_cast<std::uint64_t>(itemsStart),
                              static_cast<std::size_t>(kItemEntrySize * record.ItemCount));
    if (!items)
        return std::unexpected(OpenFailure::FileOpenError);
    for (std::size_t i = 0; i < static_cast<std::size_t>(record.ItemCount); ++i) {
        const std::string_view entry = std::string_view(*items).substr(kItemEntrySize * i);
        const std::string_view code = entry.substr(0, kItemCodeLength);
        // Where the stack number sits within an entry depends on how the item code begins.
        const int stackAt =
            code.starts_with(kChargeStackCode) ? kChargeStackOffset : kItemStackOffset;
        record.ItemCodes[i] = fromWindows1252(code);
        record.ItemStacks[i] = static_cast<std::int16_t>(
            readNumber(entry, static_cast<std::size_t>(stackAt), 2, true));
    }
    return {};
}

// A file larger than any creature the game makes is not read whole; its sections stay read-only.
constexpr std::uint64_t kLargestSectionsFile = 16 * 1024 * 1024;

// A problem here is noted in the sections instead of being returned, so the rest of the file still
// opens. The size is checked before memory for the whole file is allocated.
CreatureSections readWholeSections(const Source& source, int creBase) {
    if (source.length() > kLargestSectionsFile) {
        CreatureSections sections;
        sections.problem = "the file is too large";
        return sections;
    }
    auto whole = source.bytes(0, static_cast<std::size_t>(source.length()));
    if (!whole) {
        CreatureSections sections;
        sections.problem = "the file could not be read whole";
        return sections;
    }
    return readSections(*whole, static_cast<std::size_t>(creBase));
}

// Uses tlk.TlkEncoding, which the caller must set first. Both names are looked up together, and
// the outcome is left in tlk for the caller to show.
std::string lookUpName(const CharacterRecord& record, const std::filesystem::path& tlkPath,
                       DialogTlk& tlk, FileSystem& fs) {
    // -1 is the table's reference for no text (all 32 bits set); other negative values ask for
    // reference 0.
    const auto reference = [](std::int32_t value) {
        if (value == -1)
            return kNoTextReference;
        return static_cast<std::uint32_t>(value < 0 ? 0 : value);
    };
    const std::array references = {reference(record.LongNameRef), reference(record.ShortNameRef)};
    tlk.TlkRequest = {std::to_string(references[0]), std::to_string(references[1])};
    auto texts = readTexts(tlkPath, references, fs, tlk.TlkEncoding);
    if (!texts) {
        tlk.noteFailure(texts.error());
        return {};
    }
    // The caller's tlk may still carry a failure from an earlier lookup.
    tlk.TlkFailed = false;
    tlk.TlkErrorText.clear();
    tlk.TlkResult = *texts;
    // The short name wins unless its reference is negative: with long 500 and short -1, the text
    // of 500 is returned.
    return (*texts)[record.ShortNameRef >= 0 ? 1 : 0];
}

// A character file must pass twice: its own signature, then a creature signature behind the
// header. Failing the second gives the narrower NotCharacterFile. A file too short for a signature
// is compared with its zero padding.
std::expected<FileKind, OpenFailure> kindOf(const Source& source) {
    auto signature = source.bytes(0, kSignatureLength);
    if (!signature)
        return std::unexpected(OpenFailure::FileOpenError);
    if (*signature == kCreatureSignature)
        return FileKind::Creature;
    if (*signature != kCharacterSignature && *signature != kExpansionCharacterSignature)
        return std::unexpected(OpenFailure::NotCharacterOrCreatureFile);
    auto inner = source.bytes(kInnerSignatureOffset, kSignatureLength);
    if (!inner)
        return std::unexpected(OpenFailure::FileOpenError);
    if (*inner != kCreatureSignature)
        return std::unexpected(OpenFailure::NotCharacterFile);
    return FileKind::Character;
}

} // namespace

FailureMessage messageFor(OpenFailure failure) {
    // With no default label, a compiler can warn when a new OpenFailure has no case here.
    switch (failure) {
    case OpenFailure::NotCharacterFile:
        return {"This is not a BG2 Character File.", kWrongFileTypeTitle};
    case OpenFailure::NotCharacterOrCreatureFile:
        return {"This is not a BG2 Character or Creature File.", kWrongFileTypeTitle};
    case OpenFailure::FileOpenError:
    case OpenFailure::NotRegularFile:
        break;
    }
    return {"File Open Error...try again.", kFileErrorTitle};
}

std::expected<OpenedFile, OpenFailure> readCharacterFile(const std::filesystem::path& file,
                                                         const std::filesystem::path& tlkPath,
                                                         DialogTlk& tlk, FileSystem& fs,
                                                         TextEncoding encoding) {
    auto opened = openForReading(fs, file);
    // A missing file is reported as the wrong type, not as an open error.
    if (!opened)
        return std::unexpected(opened.error() == std::errc::no_such_file_or_directory
                                   ? OpenFailure::NotCharacterOrCreatureFile
                               : opened.error() == notRegularFileError()
                                   ? OpenFailure::NotRegularFile
                                   : OpenFailure::FileOpenError);
    // Source only borrows the handle, so `opened` must stay open until the last read through it.
    const Source source(fs, opened->file.handle(), opened->length);

    auto kind = kindOf(source);
    if (!kind)
        return std::unexpected(kind.error());
    // A file that ends inside its creature block would open as zeros and save as a new file.
    if (source.length() < static_cast<std::uint64_t>(CreBaseOf(*kind) + kCreatureBlockLength))
        return std::unexpected(OpenFailure::NotCharacterOrCreatureFile);
    OpenedFile result{*kind, {}};
    CharacterRecord& record = result.record;
    // One read takes in both signatures and the name between them; for a creature only the first 8
    // bytes are used.
    const auto header = source.bytes(0, kInnerSignatureOffset + kSignatureLength);
    auto block = source.bytes(static_cast<std::uint64_t>(CreBaseOf(*kind)), kCreatureBlockLength);
    if (!header || !block)
        return std::unexpected(OpenFailure::FileOpenError);
    record.Signature = fromWindows1252(header->substr(0, kSignatureLength));
    if (*kind == FileKind::Character) {
        record.InnerSignature =
            fromWindows1252(header->substr(kInnerSignatureOffset, kSignatureLength));
        // A character cut by the end of the field is not part of the name.
        constexpr auto width = static_cast<std::size_t>(kCharacterNameWidth);
        record.Name = trimSpaces(
            decodeText(cutToWidth(std::string_view(*header).substr(kCharacterNameOffset, width),
                                  width, encoding),
                       encoding));
    }

    // Must come before readInventory, which relies on the item offset and count filled in here.
    readFields(*block, *kind, record);
    if (record.Attacks > kMaxAttacks)
        return std::unexpected(OpenFailure::FileOpenError);
    if (auto inventory = readInventory(source, *block, *kind, record); !inventory)
        return std::unexpected(inventory.error());
    record.Sections = readWholeSections(source, CreBaseOf(*kind));
    // Nothing reads through Source after this. A failed close refuses the file even though its
    // contents were read.
    if (auto closed = opened->file.close(); !closed)
        return std::unexpected(OpenFailure::FileOpenError);

    // Last, so that a refused file leaves the table untouched and the caller's tlk as it was.
    if (*kind == FileKind::Creature) {
        // Set before the lookup, which decodes the table's texts with it.
        tlk.TlkEncoding = encoding;
        record.Name = lookUpName(record, tlkPath, tlk, fs);
    }
    return result;
}

} // namespace tavrin
