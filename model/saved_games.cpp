/*
 * Finds saved games, reads one character out of a BALDUR.gam as if it were a creature file, and
 * writes the edited character back. readMember and saveMember both place the creature's bytes in a
 * MemoryOverlay, so the character file reader and writer can work on them under a file name. An
 * existing BALDUR.gam is replaced through writeFile, and only after saveMember has matched the
 * disk against the bytes it opened or restoreSaveBackup has parsed the kept copy. Both keep the
 * earlier file through keepSaveBackup first, saveMember only when a backups folder is given.
 * Failures come back as GamError texts, or in SaveEntry::error for a listing.
 */
#include "model/saved_games.h"

#include "model/ascii_case.h"
#include "model/byte_access.h"
#include "model/character_reader.h"
#include "model/memory_overlay.h"
#include "model/path_lookup.h"
#include "model/path_text.h"
#include "model/shown_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOriginFileName = "origin.txt";

GamError failure(std::string text) {
    return GamError{std::move(text)};
}

// A path that cannot be queried counts as no folder, so one unreadable entry is passed over
// instead of throwing out of a whole listing.
bool isFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

std::int64_t modificationTime(const fs::path& file) {
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    // 0 stands for an unknown time; listSaves then puts the save after those dated later than
    // 1970-01-01.
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// The header and the party's records, all a listing needs, without the rest of the file; the
// whole file is checked when it is opened.
std::vector<std::string> partyNames(const fs::path& gam, TextEncoding encoding, FileSystem& fs,
                                    std::string& error) {
    auto opened = openForReading(fs, gam);
    if (!opened) {
        error = describeFailure(gam, opened.error());
        return {};
    }
    std::string head(kGamHeaderSize, '\0');
    if (auto read = readPaddedAt(fs, opened->file.handle(), 0, head); !read) {
        error = describeFailure(gam, read.error());
        return {};
    }
    // head is created at the full header size, so the file's length has to be tested apart from
    // the signature. SavedGame::parse runs here only for its error text and gets no more bytes
    // than the file has; taking .error() requires that parse refuses whatever this condition lets
    // in.
    if (!head.starts_with(kSavedGameSignature) || opened->length < kGamHeaderSize) {
        error = SavedGame::parse(head.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                    opened->length, kGamHeaderSize))))
                    .error()
                    .text;
        return {};
    }
    const std::uint64_t offset = readU32(head, 0x20);
    const std::uint64_t count = readU32(head, 0x24);
    // The fields are 32 bits wide but held in 64, and the count is capped before it is multiplied,
    // so neither the product nor the sum can wrap. Records that end exactly at the file's end
    // pass. The cap also bounds the allocation below.
    if (count > kGamMaxPartyMembers || offset + count * kGamCharacterRecordSize > opened->length) {
        error = "The saved game's BALDUR.gam is damaged: its party members lie beyond its end.";
        return {};
    }
    std::string records(static_cast<std::size_t>(count * kGamCharacterRecordSize), '\0');
    if (auto read = readPaddedAt(fs, opened->file.handle(), offset, records); !read) {
        error = describeFailure(gam, read.error());
        return {};
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view record =
            std::string_view(records).substr(i * kGamCharacterRecordSize, kGamCharacterRecordSize);
        GamCharacter member;
        member.resourceName = std::string(record.substr(kGamRecordResourceName, 8));
        // The field is 8 bytes wide, and a name that fills it has no zero byte to stop at: "ABC"
        // with five zeros is cut to 3 characters, "ABCDEFGH" keeps all 8. The name field below
        // follows the same rule with its own width.
        member.resourceName.resize(member.resourceName.find('\0') == std::string::npos
                                       ? member.resourceName.size()
                                       : member.resourceName.find('\0'));
        member.name = std::string(record.substr(kGamRecordName, kGamRecordNameWidth));
        member.name.resize(member.name.find('\0') == std::string::npos ? member.name.size()
                                                                       : member.name.find('\0'));
        names.push_back(characterLabel(member, encoding));
    }
    return names;
}

// The remainder holds the result to two characters, well within the buffer: 5 gives "05", 123
// gives "23".
std::string twoDigits(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

// "2026-12-25T13-24-32": a time that can name a folder on every system.
std::string folderTime(std::int64_t seconds) {
    std::string text = timeText(seconds);
    std::ranges::replace(text, ' ', 'T');
    std::ranges::replace(text, ':', '-');
    return text;
}

// Begin, write and commit must all succeed, and the first failure is returned with the file's
// path. The new bytes go into a replacement file and never into the old one; keepSaveBackup
// depends on that, since its copy may be a second name of the very file being replaced.
std::expected<void, GamError> writeFile(FileSystem& fs, const fs::path& file,
                                        std::string_view bytes, const fs::path& like = {}) {
    auto out = SafeReplacement::begin(fs, file, like);
    if (!out)
        return std::unexpected(
            failure("It cannot be written: " + describeFailure(file, out.error())));
    if (auto written = out->write(bytes); !written)
        return std::unexpected(
            failure("It cannot be written: " + describeFailure(file, written.error())));
    if (auto committed = out->commit(); !committed)
        return std::unexpected(
            failure("It cannot be written: " + describeFailure(file, committed.error())));
    return {};
}

} // namespace

std::vector<fs::path> classicSaveFolders(const fs::path& gameDirectory) {
    return {findIgnoringCase(gameDirectory, "save"), findIgnoringCase(gameDirectory, "mpsave")};
}

std::vector<fs::path> profileSaveFolders(const fs::path& profile) {
    std::vector<fs::path> folders = {findIgnoringCase(profile, "save"),
                                     findIgnoringCase(profile, "mpsave")};
    std::error_code error;
    std::vector<fs::path> more;
    // A profile that cannot be listed ends the loop at once and leaves just the two fixed folders;
    // an error midway keeps what was found so far.
    for (fs::directory_iterator entry(profile, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string_view view = name;
        // The length is tested first because size() - 4 would wrap for a shorter name and substr
        // would throw. For "mpsave" the view from position 2 is "save", so it matches here and is
        // dropped by the comparison with the known folders below.
        if (view.size() < 4 ||
            !equalIgnoringAsciiCase(view.substr(view.size() - 4), std::string_view("save")) ||
            !isFolder(entry->path()))
            continue;
        if (std::ranges::none_of(folders, [&](const fs::path& known) {
                return equalIgnoringAsciiCase(std::string_view(known.filename().string()), view);
            }))
            more.push_back(entry->path());
    }
    // Directory order is unspecified, so the extra folders are sorted to give the same list on
    // each call; the two fixed ones stay in front.
    std::ranges::sort(more);
    folders.insert(folders.end(), more.begin(), more.end());
    return folders;
}

std::vector<SaveEntry> listSaves(const std::vector<fs::path>& saveFolders, TextEncoding encoding,
                                 FileSystem& fs) {
    std::vector<SaveEntry> saves;
    for (const fs::path& root : saveFolders) {
        // Each root has its own error, so a missing or unreadable save folder does not keep the
        // others from being listed.
        std::error_code error;
        for (fs::directory_iterator entry(root, error), end; !error && entry != end;
             entry.increment(error)) {
            if (!isFolder(entry->path()))
                continue;
            const fs::path gam = findIgnoringCase(entry->path(), kSavedGameFileName);
            // A failed query is treated like an absent file, and a folder without a regular
            // BALDUR.gam is no save.
            if (fs.kindOf(gam).value_or(EntryKind::Absent) != EntryKind::RegularFile)
                continue;
            SaveEntry save;
            save.folder = entry->path();
            save.gam = gam;
            save.name = saveNameOf(entry->path().filename().string());
            save.kind = root.filename().string();
            save.time = modificationTime(gam);
            // A save whose party cannot be read is still listed: its party is empty and save.error
            // holds the reason.
            save.party = partyNames(gam, encoding, fs, save.error);
            saves.push_back(std::move(save));
        }
    }
    // Newest first; saves with the same second are ordered by folder path, so the list does not
    // depend on directory order.
    std::ranges::stable_sort(saves, [](const SaveEntry& a, const SaveEntry& b) {
        return a.time != b.time ? a.time > b.time : a.folder < b.folder;
    });
    return saves;
}

std::string characterLabel(const GamCharacter& character, TextEncoding encoding) {
    // trimSpaces returns a view into its argument, so the string is built within the same
    // expression, while the decoded text still lives. A name of spaces alone becomes empty and
    // falls through to the resource name.
    std::string name(trimSpaces(decodeText(character.name, encoding)));
    if (!name.empty())
        return name;
    std::string_view resource = character.resourceName;
    if (resource.starts_with('*'))
        resource.remove_prefix(1);
    return decodeText(resource, encoding);
}

std::string timeText(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    // floor rounds toward the past, so the clock part is never negative, even before 1970: -1
    // gives "1969-12-31 23:59:59", and 90061 gives one day plus 3661 seconds, "1970-01-02
    // 01:01:01".
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return std::to_string(static_cast<int>(date.year())) + "-" +
           twoDigits(static_cast<unsigned>(date.month())) + "-" +
           twoDigits(static_cast<unsigned>(date.day())) + " " +
           twoDigits(static_cast<unsigned>(clock.hours().count())) + ":" +
           twoDigits(static_cast<unsigned>(clock.minutes().count())) + ":" +
           twoDigits(static_cast<unsigned>(clock.seconds().count()));
}

std::expected<SavedGame, GamError> readSavedGame(const fs::path& gam, FileSystem& fs) {
    auto bytes = readWholeFile(fs, gam);
    if (!bytes)
        return std::unexpected(failure("The saved game's BALDUR.gam cannot be read: " +
                                       describeFailure(gam, bytes.error())));
    return SavedGame::parse(std::move(*bytes));
}

std::expected<MemberRecord, GamError> readMember(const SavedGame& game,
                                                 const GamCharacter& character,
                                                 const fs::path& tlkPath, DialogTlk& tlk,
                                                 TextEncoding encoding, FileSystem& fs) {
    MemoryOverlay memory(fs);
    const fs::path file = MemoryOverlay::file("member.cre");
    // The creature's bytes get a file name in the overlay because readCharacterFile takes a path;
    // nothing is written to disk for it.
    memory.put(file, std::string(game.creature(character)));
    auto opened = readCharacterFile(file, tlkPath, tlk, memory, encoding);
    if (!opened || opened->kind != FileKind::Creature)
        return std::unexpected(failure("The character's creature in the saved game is damaged "
                                       "or not a creature (CRE V1.0)."));
    MemberRecord member{std::move(opened->record), 0};
    // The creature's own gold must be taken before Gold is overwritten with the party's below.
    // saveMember needs it back to leave the creature's amount as it was.
    member.creatureGold = member.record.Gold;
    // The saved game's name wins over the one in the creature. The creature's name stays only when
    // the saved game has none and the creature has one; with both empty, the label falls back to
    // the resource name.
    if (!character.name.empty() || member.record.Name.empty())
        member.record.Name = characterLabel(character, encoding);
    if (character.inParty)
        member.record.Gold = static_cast<std::int32_t>(game.partyGold());
    return member;
}

fs::path saveBackupsFolder(const fs::path& dataHome) {
    return dataHome / "tavrin" / "save-backups";
}

std::expected<fs::path, GamError> keepSaveBackup(const fs::path& gam, std::string_view bytes,
                                                 const fs::path& backupsFolder, std::int64_t now,
                                                 FileSystem& fs) {
    const fs::path saveFolder = gam.parent_path();
    // Copies are grouped by the save folder's name alone, so equally named saves under different
    // roots share a group; the origin note in each copy's folder tells them apart. Here `fs::` is
    // the namespace alias and `fs.` the parameter, as lookup before `::` ignores variables.
    fs::path folder = backupsFolder / saveFolder.filename() / folderTime(now);
    std::error_code error;
    // A second copy within the same second must not land in the first one's folder: if
    // "2026-12-25T13-24-32" exists, "2026-12-25T13-24-32-2" is tried, then "-3". An error from
    // exists reads as absent and leaves the reporting to create_directories.
    for (int n = 2; fs::exists(folder, error); ++n)
        folder =
            backupsFolder / saveFolder.filename() / (folderTime(now) + "-" + std::to_string(n));
    fs::create_directories(folder, error);
    if (error)
        return std::unexpected(
            failure("The copy of BALDUR.gam cannot be kept: " + describeFailure(folder, error)));
    // The file itself under a second name where it can have one: its bytes are on the disk
    // already, and the save that follows puts a new file in its place, never writing into it.
    // Else (another file system) a copy, flushed.
    const fs::path copy = folder / kSavedGameFileName;
    // The folder is flushed only after the link was made. A link whose folder cannot be flushed is
    // not relied on either: writeFile then puts a real copy under that name.
    if (!fs.link(gam, copy) || !fs.flushFolder(folder))
        if (auto written = writeFile(fs, copy, bytes, gam); !written)
            return std::unexpected(
                failure("The copy of BALDUR.gam cannot be kept. " + written.error().text));
    // The path is made absolute so that a restore started from another working directory still
    // finds the save. The newline ends the part backupOrigin reads.
    const std::string origin = utf8Of(fs::absolute(saveFolder, error)) + "\n";
    // A note for the restore; losing it in a crash loses no saved game, so it is not flushed.
    auto note = fs.createNew(folder / kOriginFileName, {});
    FileResult<void> noted = note ? fs.write(*note, origin) : std::unexpected(note.error());
    // The note is closed even after a failed write, and a close error is taken only when the write
    // succeeded, so the first failure is the one reported.
    if (note)
        if (auto closed = fs.close(*note); noted && !closed)
            noted = closed;
    // Without its note a copy cannot be restored, so this counts as failure even though the copy
    // exists, and the callers stop before they replace BALDUR.gam.
    if (!noted)
        return std::unexpected(failure("The copy of BALDUR.gam cannot be kept: " +
                                       describeFailure(folder / kOriginFileName, noted.error())));
    return folder;
}

std::expected<fs::path, GamError> backupOrigin(const fs::path& backupGam, FileSystem& fs) {
    auto text = readWholeFile(fs, backupGam.parent_path() / kOriginFileName);
    if (!text)
        return std::unexpected(
            failure("This is not a copy Tavrin kept: " +
                    describeFailure(backupGam.parent_path() / kOriginFileName, text.error())));
    // Without a newline, find gives npos and the whole text is taken. A carriage return before the
    // newline is dropped, so a note with CRLF line ends works too.
    std::string line = text->substr(0, text->find('\n'));
    if (line.ends_with('\r'))
        line.pop_back();
    return pathFromUtf8(line);
}

std::expected<fs::path, GamError> restoreSaveBackup(const fs::path& backupGam,
                                                    const fs::path& backupsFolder, std::int64_t now,
                                                    FileSystem& fs) {
    auto origin = backupOrigin(backupGam, fs);
    if (!origin)
        return std::unexpected(origin.error());
    auto kept = readWholeFile(fs, backupGam);
    if (!kept)
        return std::unexpected(
            failure("The kept copy cannot be read: " + describeFailure(backupGam, kept.error())));
    // The kept copy is parsed before anything is changed, so a damaged one cannot take the place
    // of the current file.
    if (auto game = SavedGame::parse(*kept); !game)
        return std::unexpected(game.error());
    if (!isFolder(*origin))
        return std::unexpected(failure("The saved game " + origin->filename().string() +
                                       " is no longer there (" + origin->string() + ")."));
    const fs::path gam = findIgnoringCase(*origin, kSavedGameFileName);
    fs::path replaced;
    // With no BALDUR.gam in the folder there is nothing to keep: the copy is still put back, and
    // the returned path stays empty. Otherwise the current file must be read and kept first, and a
    // failure there ends the restore with that file untouched.
    if (fs.kindOf(gam).value_or(EntryKind::Absent) == EntryKind::RegularFile) {
        auto current = readWholeFile(fs, gam);
        if (!current)
            return std::unexpected(failure("The saved game's BALDUR.gam cannot be read: " +
                                           describeFailure(gam, current.error())));
        auto copy = keepSaveBackup(gam, *current, backupsFolder, now, fs);
        if (!copy)
            return std::unexpected(copy.error());
        replaced = *copy;
    }
    if (auto written = writeFile(fs, gam, *kept, backupGam); !written)
        return std::unexpected(written.error());
    return replaced;
}

std::expected<MemberSaved, GamError> saveMember(const MemberSave& request, DialogTlk& tlk,
                                                const SaveSteps& steps, FileSystem& fs) {
    // request.asRead must point to a live SavedGame for the whole call: it is used without a null
    // test, and `character` is looked up in it.
    const SavedGame& asRead = *request.asRead;
    const GamCharacter* character = asRead.character(request.inParty, request.index);
    if (character == nullptr)
        return std::unexpected(failure("The saved game has no such character."));
    if (request.record.Name != request.record.PreviousName)
        return std::unexpected(failure("A saved game's character keeps the name the game gave "
                                       "it; the name was not changed."));
    auto onDisk = readWholeFile(fs, request.gam);
    if (!onDisk)
        return std::unexpected(failure("The saved game's BALDUR.gam cannot be read: " +
                                       describeFailure(request.gam, onDisk.error())));
    // Whole contents are compared, not times, so a file merely touched still passes. Because the
    // bytes are equal here, asRead can serve below both as the base of the edit and as the content
    // of the backup.
    if (*onDisk != asRead.bytes())
        return std::unexpected(failure(
            "The saved game's BALDUR.gam changed on disk since it was opened (the game saved "
            "meanwhile). Nothing was written; open the saved game again."));

    CharacterRecord record = request.record;
    std::optional<std::uint32_t> partyGold;
    // A party member's form shows the party's gold, so the two amounts are parted again. With 5000
    // in the form and a creatureGold of 100, the creature is written with 100 and withCreature
    // gets 5000 as the party's. For anyone else partyGold stays empty and Gold goes into the
    // creature as it is.
    if (request.inParty) {
        if (record.Gold < 0)
            return std::unexpected(failure("The party's gold cannot be below 0."));
        partyGold = static_cast<std::uint32_t>(record.Gold);
        record.Gold = request.creatureGold;
    }
    MemoryOverlay memory(fs);
    const fs::path file = MemoryOverlay::file("member.cre");
    memory.put(file, std::string(asRead.creature(*character)));
    // The same overlay file is both source and target: the writer starts from the creature's
    // present bytes, and the result is fetched from the overlay by that name for withCreature.
    SaveRequest creature{file, file, FileKind::Creature, record, request.tlkPath};
    creature.encoding = request.encoding;
    creature.dialogFTlkPath = request.dialogFTlkPath;
    auto saved = saveCharacterFile(creature, tlk, steps, memory);
    if (!saved)
        return std::unexpected(failure("The character could not be written."));
    auto bytes = asRead.withCreature(*character, *memory.find(file), partyGold);
    if (!bytes)
        return std::unexpected(bytes.error());

    MemberSaved result{SavedGame(), {std::move(*saved), request.creatureGold}, {}};
    // The backup comes after all refusals and just before the write, so a refused edit leaves no
    // copy behind, and a copy that cannot be kept stops the write.
    if (!request.backupsFolder.empty()) {
        auto backup =
            keepSaveBackup(request.gam, asRead.bytes(), request.backupsFolder, request.now, fs);
        if (!backup)
            return std::unexpected(backup.error());
        result.backup = *backup;
    }
    if (auto written = writeFile(fs, request.gam, *bytes); !written)
        return std::unexpected(
            failure("The saved game's BALDUR.gam was not changed. " + written.error().text));
    // The written bytes are parsed anew so that the caller gets a SavedGame equal to the file on
    // disk, as the next saveMember's comparison requires of asRead.
    auto game = SavedGame::parse(std::move(*bytes));
    if (!game)
        return std::unexpected(game.error());
    result.game = std::move(*game);
    // This order matters: creatureGold takes the creature's amount from the saved record before
    // Gold is set to the party's, giving the same form that readMember returns.
    result.member.creatureGold = result.member.record.Gold;
    if (request.inParty)
        result.member.record.Gold = static_cast<std::int32_t>(*partyGold);
    return result;
}

std::expected<void, GamError> exportCharacterFile(const SavedGame& game,
                                                  const GamCharacter& character,
                                                  const fs::path& out, FileSystem& fs) {
    return writeFile(fs, out, game.characterFile(character));
}

} // namespace tavrin
