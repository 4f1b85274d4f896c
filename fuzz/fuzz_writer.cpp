// The writer over any file the reader accepts: a save changes only the written fields (and a
// renamed creature's tables, Dialog.tlk and dialogF.tlk when it is there, only by the two
// appended texts); a save that fails at any changing step, or that the tables of different
// lengths refuse, leaves every file as it was; a save killed at any changing step leaves, once
// the next run has read the table, every file as it was or as a whole save makes it. Edited
// sections come out laid out again.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/creature_sections.h"
#include "model/field_map.h"

#include <array>
#include <cstdint>
#include <vector>

using namespace tavrin;

namespace {

const std::string kSource = "/mem/a.cre";
const std::string kOther = "/mem/b.cre";
const std::string kTable = "/mem/Dialog.tlk";
const std::string kFemaleTable = "/mem/dialogF.tlk";

// A table of texts of four letters each.
std::string table(const std::vector<std::string>& texts) {
    std::string bytes = std::string("TLK V1  \0\0", 10);
    const auto u32 = [&](std::size_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    u32(texts.size());
    u32(18 + texts.size() * 26);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        bytes += std::string("\1\0", 2) + std::string(16, '\0');
        u32(4 * i);
        u32(4);
    }
    for (const std::string& text : texts)
        bytes += text;
    return bytes;
}

// The offsets a save may change.
std::vector<bool> writtenMask(FileKind kind, std::size_t length) {
    std::vector<bool> mask(length, false);
    const auto mark = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count && i < length; ++i)
            mask[i] = true;
    };
    const auto base = static_cast<std::size_t>(CreBaseOf(kind));
    for (const FieldInfo& field : fieldMap())
        if (field.writtenFor(kind))
            mark(base + static_cast<std::size_t>(field.creatureOffset),
                 static_cast<std::size_t>(field.width * (field.isText() ? 1 : field.count)));
    if (kind == FileKind::Character) {
        mark(kCharacterNameOffset, kCharacterNameWidth);
        for (const CharacterSound& sound : characterSounds())
            mark(base + static_cast<std::size_t>(sound.creatureOffset), kSoundReferenceWidth);
    }
    return mask;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint8_t control = data[0];
    const int failAt = data[1] % 64;
    const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);

    fuzz::MemoryFileSystem fs;
    fs.put(kSource, file);
    fs.put(kTable, table({"Long", "Shrt"}));
    // Bit 4: a dialogF.tlk stands beside; bit 5: it holds one entry more.
    const bool female = (control & 16) != 0;
    const bool femaleLonger = female && (control & 32) != 0;
    if (female)
        fs.put(kFemaleTable,
               femaleLonger ? table({"Lang", "Kurz", "Mehr"}) : table({"Lang", "Kurz"}));
    DialogTlk tlk;
    auto opened = readCharacterFile(kSource, kTable, tlk, fs);
    if (!opened)
        return 0;
    const auto before = fs.files();

    CharacterRecord record = opened->record;
    prepareForSaving(record, opened->kind);
    if (control & 1)
        record.Name = "Renamed";
    record.Gold = static_cast<std::int32_t>(control) * 1000;
    record.Strength = control >> 3;
    if (control & 4)
        record.ClassCode = static_cast<std::uint8_t>(isRangerClass(record.ClassCode) ? 1 : 12);
    if (control & 8)
        record.Gender = static_cast<std::uint8_t>(record.Gender == kFemaleGender ? 1 : 2);
    // Bit 6: a proficiency effect is set, where the sections may be edited.
    const bool sectionsEdited = (control & 64) != 0 && record.Sections.editable();
    if (sectionsEdited)
        record.Sections.setProficiency(90, 3);
    const bool renamed = opened->kind == FileKind::Creature && record.Name != record.PreviousName;
    const std::string target = control & 2 ? kOther : kSource;
    SaveRequest request{kSource, target, opened->kind, record, kTable};
    if (female)
        request.dialogFTlkPath = kFemaleTable;

    // Bit 7: the save is killed at the step instead of one step failing.
    if (control & 128) {
        fuzz::MemoryFileSystem whole = fs;
        DialogTlk wholeTlk;
        const bool done = saveCharacterFile(request, wholeTlk, {}, whole).has_value();
        const auto after = whole.files();
        fs.killAt(failAt == 0 ? 1 : failAt);
        (void)saveCharacterFile(request, tlk, {}, fs);
        fs.restart();
        const std::array first = {0u};
        FUZZ_CHECK(readTexts(kTable, first, fs).has_value());
        FUZZ_CHECK(fs.files() == before || (done && fs.files() == after));
        return 0;
    }

    fs.failChangeAt(failAt);
    const auto saved = saveCharacterFile(request, tlk, {}, fs);

    const bool refused = renamed && femaleLonger;
    FUZZ_CHECK(!saved || !refused);
    if (!saved) {
        FUZZ_CHECK(fs.failed() || refused);
        FUZZ_CHECK(fs.files() == before);
        return 0;
    }
    const std::string written = fs.files().at(target);
    const auto mask = writtenMask(opened->kind, file.size());
    const auto base = static_cast<std::size_t>(CreBaseOf(opened->kind));
    if (sectionsEdited && opened->record.Sections != record.Sections) {
        const CreatureSections again = readSections(written, base);
        FUZZ_CHECK(again.editable() && again.effects == record.Sections.effects);
        // The header is patched only in its fields, offsets, counts and creature length.
        for (std::size_t i = 0; i < base + kCreatureHeaderLength; ++i) {
            const bool placeField =
                i >= base + kKnownSpellsOffsetField && i < base + kEffectsOffsetField + 8;
            const bool lengthField = base > 0 && i >= kCharacterCreatureLengthField &&
                                     i < kCharacterCreatureLengthField + 4;
            FUZZ_CHECK(mask[i] || placeField || lengthField || written[i] == file[i]);
        }
    } else {
        FUZZ_CHECK(written.size() >= file.size());
        for (std::size_t i = 0; i < file.size(); ++i)
            FUZZ_CHECK(mask[i] || written[i] == file[i]);
    }
    FUZZ_CHECK(fs.files().at(kSource) == (target == kSource ? written : file));

    if (!renamed) {
        FUZZ_CHECK(fs.files().at(kTable) == before.at(kTable));
        FUZZ_CHECK(!female || fs.files().at(kFemaleTable) == before.at(kFemaleTable));
        return 0;
    }
    const std::array references = {0u, 1u, 2u, 3u};
    const auto texts = readTexts(kTable, references, fs);
    FUZZ_CHECK(texts && *texts == (std::vector<std::string>{"Long", "Shrt", "Renamed", "Renamed"}));
    if (female) {
        const auto femaleTexts = readTexts(kFemaleTable, references, fs);
        FUZZ_CHECK(femaleTexts && *femaleTexts == (std::vector<std::string>{"Lang", "Kurz",
                                                                            "Renamed", "Renamed"}));
    }
    FUZZ_CHECK(saved->LongNameRef == 2 && saved->ShortNameRef == 3);
    return 0;
}
