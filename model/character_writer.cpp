#include "model/character_writer.h"

#include "model/byte_access.h"
#include "model/field_map.h"
#include "model/shown_text.h"
#include "model/text_codec.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {
namespace {

// The part of the file the writer patches, kept in memory; the rest is copied as it is.
class PatchedHead {
public:
    explicit PatchedHead(std::string bytes) : bytes_(std::move(bytes)) {}

    void put(std::size_t at, std::string_view bytes) {
        // A file shorter than its fields grows to hold them, as writing in place would.
        if (bytes_.size() < at + bytes.size())
            bytes_.resize(at + bytes.size(), '\0');
        std::ranges::copy(bytes, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void putNumber(std::size_t at, int width, std::int64_t value) {
        std::string bytes(static_cast<std::size_t>(width), '\0');
        writeNumber(bytes, 0, width, value);
        put(at, bytes);
    }

    // The text's first `width` bytes, then zero bytes up to `width`.
    void putText(std::size_t at, std::string_view bytes, std::size_t width) {
        std::string field(bytes.substr(0, width));
        field.resize(width, '\0');
        put(at, field);
    }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A field's element as the open file holds it.
std::int64_t valueInFile(const PatchedHead& head, std::size_t at, const FieldInfo& field,
                         int index) {
    return readNumber(head.bytes(), at + static_cast<std::size_t>(index * field.width), field.width,
                      field.isSigned);
}

// The text of a portrait field as the reader takes it and the capture gives it back.
std::string textInFile(const PatchedHead& head, std::size_t at, const FieldInfo& field) {
    const std::string read = fromWindows1252(
        std::string_view(head.bytes()).substr(at, static_cast<std::size_t>(field.width)));
    return std::string(cutAtZero(trimSpaces(read)));
}

// Writes every field whose value in the record differs from the file's, and what the rules
// derive from a change: nothing the player did not change is rewritten.
void patchFields(PatchedHead& head, FileKind kind, CharacterRecord& record, bool renamedCharacter) {
    const auto base = static_cast<std::size_t>(CreBaseOf(kind));
    const auto at = [&](int creatureOffset) {
        return base + static_cast<std::size_t>(creatureOffset);
    };
    const auto fileValue = [&](std::string_view name) {
        const FieldInfo& field = *findField(name);
        return valueInFile(head, at(field.creatureOffset), field, 0);
    };
    const bool genderChanged = record.Gender != fileValue("Gender");
    if (genderChanged)
        record.Sex = record.Gender; // the byte the game's SEX stat reads
    if (isRangerClass(static_cast<int>(fileValue("ClassCode"))) && !isRangerClass(record.ClassCode))
        record.RacialEnemy = 0;
    if (renamedCharacter) {
        record.LongNameRef = -1;
        record.ShortNameRef = -1;
    }

    for (const FieldInfo& field : fieldMap()) {
        if (!field.writtenFor(kind))
            continue;
        // A field the reader did not take (a character's name references) keeps its bytes
        // unless a rule above set it.
        if (!field.readFor(kind) && !renamedCharacter)
            continue;
        const std::size_t where = at(field.creatureOffset);
        if (field.isText()) {
            const std::string& text = record.*field.writtenText;
            if (text != textInFile(head, where, field))
                head.putText(where, toWindows1252(text), static_cast<std::size_t>(field.width));
            continue;
        }
        for (int i = 0; i < field.count; ++i) {
            const std::int64_t value = fieldValue(field, record, i);
            if (value != valueInFile(head, where, field, i))
                head.putNumber(where + static_cast<std::size_t>(i * field.width), field.width,
                               value);
        }
    }
    if (kind != FileKind::Character || !genderChanged)
        return;
    const std::int32_t raise = record.Gender == kFemaleGender ? kFemaleSoundRaise : 0;
    for (const CharacterSound& sound : characterSounds())
        head.putNumber(at(sound.creatureOffset), kSoundReferenceWidth, sound.reference + raise);
}

// The name a character file holds, as the reader takes it and the form gives it back.
std::string nameInFile(const PatchedHead& head, TextEncoding encoding) {
    const std::string_view field =
        std::string_view(head.bytes())
            .substr(kCharacterNameOffset, static_cast<std::size_t>(kCharacterNameWidth));
    const std::string name = decodeText(
        cutToWidth(field, static_cast<std::size_t>(kCharacterNameWidth), encoding), encoding);
    return std::string(trimSpaces(cutAtZero(name)));
}

// Reads the head of the open file, up to the end of the creature block.
std::optional<PatchedHead> readHead(FileSystem& fs, FileHandle file, std::uint64_t length,
                                    FileKind kind) {
    const auto wanted = static_cast<std::uint64_t>(CreBaseOf(kind) + kCreatureBlockLength);
    std::string bytes(static_cast<std::size_t>(std::min(length, wanted)), '\0');
    auto got = fs.readAt(file, 0, bytes);
    if (!got || *got != bytes.size())
        return std::nullopt;
    return PatchedHead(std::move(bytes));
}

// The file with its sections laid out again from the record's, when they were edited: nullopt
// when they were not (the file is then copied as it is), an empty text when the file no longer
// holds the sections that were read.
std::optional<std::string> laidOutSections(FileSystem& fs, FileHandle file, std::uint64_t length,
                                           FileKind kind, const CreatureSections& sections) {
    if (!sections.editable())
        return std::nullopt;
    std::string whole(static_cast<std::size_t>(length), '\0');
    auto got = fs.readAt(file, 0, whole);
    if (!got || *got != whole.size())
        return std::string();
    auto laidOut = layOutSections(whole, static_cast<std::size_t>(CreBaseOf(kind)), sections);
    if (!laidOut) {
        if (laidOut.error() == LayoutFailure::Unchanged)
            return std::nullopt;
        return std::string();
    }
    return std::move(*laidOut);
}

// Writes the patched copy of the open file into the replacement, flushed to disk.
std::unexpected<SaveFailure> saveFailed(std::error_code error, std::filesystem::path file = {}) {
    return std::unexpected(SaveFailure{error, std::move(file)});
}

using Written = std::expected<void, SaveFailure>;

// The first failure of a step on `file`, or nothing.
template <class T> Written onFile(const FileResult<T>& step, const std::filesystem::path& file) {
    if (step)
        return {};
    return saveFailed(step.error(), file);
}

// `sections` become the sections as the new file holds them, at their new places.
Written writePatchedCopy(FileSystem& fs, const std::filesystem::path& currentFile, FileKind kind,
                         CharacterRecord& record, TextEncoding encoding, SafeReplacement& out,
                         const std::filesystem::path& destination, CreatureSections& sections) {
    auto source = openForReading(fs, currentFile);
    if (!source)
        return saveFailed(source.error(), currentFile);
    std::optional<std::string> laidOut =
        laidOutSections(fs, source->file.handle(), source->length, kind, record.Sections);
    if (laidOut && laidOut->empty())
        return saveFailed(make_error_code(SaveRefusal::SectionsChanged), currentFile);
    auto head = readHead(fs, source->file.handle(), source->length, kind);
    if (!head)
        return saveFailed(std::make_error_code(std::errc::io_error), currentFile);
    const std::uint64_t headLength = head->bytes().size();
    if (laidOut)
        head.emplace(laidOut->substr(0, static_cast<std::size_t>(headLength)));
    const bool renamedCharacter =
        kind == FileKind::Character && record.Name != nameInFile(*head, encoding);
    if (renamedCharacter)
        head->putText(kCharacterNameOffset, encodeText(record.Name, encoding),
                      static_cast<std::size_t>(kCharacterNameWidth));
    patchFields(*head, kind, record, renamedCharacter);
    if (auto wrote = onFile(out.write(head->bytes()), destination); !wrote)
        return wrote;
    if (laidOut) {
        sections = readSections(*laidOut, static_cast<std::size_t>(CreBaseOf(kind)));
        // The sections were laid out in memory: the rest comes from there, in one pass.
        if (auto wrote = onFile(
                out.write(std::string_view(*laidOut).substr(static_cast<std::size_t>(headLength))),
                destination);
            !wrote)
            return wrote;
    } else {
        // Everything behind the head, as it is.
        std::vector<char> buffer(kCopyBlockSize);
        const std::uint64_t rest = source->length - headLength;
        auto copied = copyInto(fs, source->file.handle(), headLength, rest, buffer, out);
        if (!copied)
            return saveFailed(copied.error(), destination);
        if (*copied != rest)
            return saveFailed(std::make_error_code(std::errc::io_error), currentFile);
    }
    if (auto closed = onFile(source->file.close(), currentFile); !closed)
        return closed;
    return onFile(out.finish(), destination);
}

class SaveRefusalCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "tavrin save"; }
    std::string message(int value) const override {
        switch (static_cast<SaveRefusal>(value)) {
        case SaveRefusal::NamesDoNotFit:
            return "the string table has no more references a creature's name can point at";
        case SaveRefusal::TableIsTheTarget:
            return "the file to save is the string table the name goes to";
        case SaveRefusal::SectionsChanged:
            return "the file no longer holds the sections that were read";
        case SaveRefusal::NameTableRefused:
            return "the string table could not take the name";
        }
        return "the save was refused";
    }
};

} // namespace

void prepareForSaving(CharacterRecord& record, FileKind kind) {
    record.PreviousName = record.Name;
    // A creature's name stays as read, so that the table is only touched by a new name.
    if (kind == FileKind::Character)
        record.Name = trimSpaces(cutAtZero(record.Name));
    record.SmallPortraitRef = cutAtZero(record.SmallPortrait);
    record.LargePortraitRef = cutAtZero(record.LargePortrait);
}

std::error_code make_error_code(SaveRefusal refusal) {
    static const SaveRefusalCategory category;
    return {static_cast<int>(refusal), category};
}

bool isRangerClass(int classCode) {
    return classCode == 12 || classCode == 18;
}

std::expected<CharacterRecord, SaveFailure> saveCharacterFile(const SaveRequest& request,
                                                              DialogTlk& tlk,
                                                              const SaveSteps& steps,
                                                              FileSystem& fs) {
    CharacterRecord saved = request.record;
    const FileKind kind = request.kind;

    const bool renamed = kind == FileKind::Creature && saved.Name != saved.PreviousName;
    const TextEncoding encoding = request.encoding;
    std::string storedName = encodeText(saved.Name, encoding);
    if (kind == FileKind::Character) {
        storedName = std::string(
            cutToWidth(storedName, static_cast<std::size_t>(kCharacterNameWidth), encoding));
    }
    saved.Name = decodeText(storedName, encoding);

    std::vector<std::filesystem::path> tables = {request.tlkPath};
    if (!request.dialogFTlkPath.empty())
        tables.push_back(request.dialogFTlkPath);
    // A read-only file to replace is refused before a table is written.
    const std::filesystem::path& destination =
        isSameFile(request.currentFile, request.target) ? request.currentFile : request.target;
    if (auto readOnly = fs.isReadOnly(replacedFileOf(destination)); readOnly && *readOnly)
        return saveFailed(std::make_error_code(std::errc::permission_denied), destination);
    std::vector<PreparedAppend> appends;
    if (renamed) {
        if (steps.beforeTlkAppend)
            steps.beforeTlkAppend();
        const std::vector<std::string> names = {
            saved.Name.empty() ? std::string(EmptyNamePlaceholder) : saved.Name, saved.Name};
        const std::array reads = {request.currentFile, request.target};
        auto prepared = prepareAppendInStep(tables, names, fs, reads, encoding);
        if (!prepared) {
            tlk.noteFailure(prepared.error());
            if (steps.tlkAppendFailed)
                steps.tlkAppendFailed(tlk.TlkErrorText);
            return saveFailed(make_error_code(SaveRefusal::NameTableRefused), request.tlkPath);
        }
        const std::vector<std::uint32_t>& references = prepared->front().references;
        // Both references must fit the creature's signed 32-bit fields.
        if (references.back() > std::numeric_limits<std::int32_t>::max())
            return saveFailed(make_error_code(SaveRefusal::NamesDoNotFit), request.tlkPath);
        saved.LongNameRef = static_cast<std::int32_t>(references[0]);
        saved.ShortNameRef = static_cast<std::int32_t>(references[1]);
        appends = std::move(*prepared);
    }

    // A table the names went to cannot also be the creature file.
    if (!appends.empty() && std::ranges::any_of(tables, [&](const std::filesystem::path& table) {
            return isSameFile(destination, table);
        }))
        return saveFailed(make_error_code(SaveRefusal::TableIsTheTarget), destination);
    std::vector<std::filesystem::path> reads = tables;
    reads.push_back(request.currentFile);
    auto out = SafeReplacement::begin(fs, destination, request.currentFile, reads);
    if (!out)
        return saveFailed(out.error(), destination);
    CreatureSections sections = saved.Sections;
    if (auto written = writePatchedCopy(fs, request.currentFile, kind, saved, encoding, *out,
                                        destination, sections);
        !written)
        return std::unexpected(written.error());
    // The tables first and the creature file last: a failure puts back what was replaced.
    std::vector<SafeReplacement*> replacements;
    for (PreparedAppend& append : appends)
        replacements.push_back(&append.table);
    replacements.push_back(&*out);
    // With tables beside it, which replacement failed is not known: no file is named then.
    if (auto committed = commitTogether(replacements); !committed)
        return saveFailed(committed.error(),
                          appends.empty() ? destination : std::filesystem::path());
    saved.Sections = std::move(sections);
    return saved;
}

} // namespace tavrin
