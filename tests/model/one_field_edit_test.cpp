// Every corpus creature, and a character file made around each with a long name, saved after
// one edit: the file differs from its original in that field's bytes alone (and in those a
// rule derives from it), as the test's own reader of the format sees it.

#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/field_map.h"
#include "tests/model/builders.h"
#include "tests/model/one_field_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace tavrin::testing {
namespace {

// The build sets the folder through TAVRIN_CORPUS_DIR. The creatures are expected in its cre
// subfolder.
const std::filesystem::path kCorpus = TAVRIN_CORPUS_DIR;

// The real files, without waiting for the disk: these saves are many, and what reaches the
// disk is another test's matter.
class UnflushedFileSystem final : public FileSystem {
public:
    FileResult<FileHandle> openRead(const std::filesystem::path& file) override {
        return real_.openRead(file);
    }
    FileResult<std::uint64_t> size(FileHandle file) override { return real_.size(file); }
    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override {
        return real_.readAt(file, offset, into);
    }
    FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                     const std::filesystem::path& like) override {
        return real_.createNew(file, like);
    }
    FileResult<void> write(FileHandle file, std::span<const char> bytes) override {
        return real_.write(file, bytes);
    }
    // Reports success without passing the call on, as flushFolder does below. The bytes still go
    // through the real write, so a later read of the file sees them.
    FileResult<void> flush(FileHandle) override { return {}; }
    FileResult<void> close(FileHandle file) override { return real_.close(file); }
    FileResult<void> rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override {
        return real_.rename(from, to);
    }
    FileResult<void> link(const std::filesystem::path& from,
                          const std::filesystem::path& to) override {
        return real_.link(from, to);
    }
    FileResult<void> remove(const std::filesystem::path& file) override {
        return real_.remove(file);
    }
    FileResult<EntryKind> kindOf(const std::filesystem::path& entry) override {
        return real_.kindOf(entry);
    }
    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override {
        return real_.namesIn(folder);
    }
    FileResult<void> flushFolder(const std::filesystem::path&) override { return {}; }
    std::uint64_t processId() override { return real_.processId(); }
    bool processRunning(std::uint64_t id) override { return real_.processRunning(id); }

private:
    // The shared file system, referred to and not owned.
    FileSystem& real_ = realFileSystem();
};
// 24 characters, so in the header's 32-byte name field 8 zero bytes follow it. Being longer than
// the name set later, it would show a remainder left behind by a shorter one.
constexpr std::string_view kLongName = "Sir Reginald Fairweather";

// The creature files, a temporary folder and the file system shared by one test's saves. Each save
// reuses the names "open" and "saved" in that folder, so a result is taken into memory before the
// next one starts.
class OneFieldEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test's body from running, so a machine without the corpus
        // reports skipped tests, not failed ones.
        if (!std::filesystem::is_directory(kCorpus / "cre"))
            GTEST_SKIP() << "no corpus at " << kCorpus;
        for (const auto& entry : std::filesystem::directory_iterator(kCorpus / "cre"))
            creatures.push_back(entry.path());
        // A directory is listed in no fixed order; sorting makes the runs, and any failures in
        // them, come in the same order everywhere.
        std::ranges::sort(creatures);
        writeFile(dir / "Dialog.tlk", TlkBuilder().text("Zero").bytes());
    }

    // Reads the file as the editor does, lets `edit` change the record, saves it to a copy
    // and returns the copy's bytes; empty when the save failed.
    template <class Edit> std::string savedAfter(const std::string& bytes, Edit edit) {
        writeFile(dir / "open", bytes);
        DialogTlk tlk;
        auto opened = readCharacterFile(dir / "open", dir / "Dialog.tlk", tlk, fs);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded here and the next lines leave with an empty result.
        EXPECT_TRUE(opened);
        if (!opened)
            return {};
        SaveRequest request{dir / "open", dir / "saved", opened->kind, opened->record,
                            dir / "Dialog.tlk"};
        // Preparation comes before the edit, and the unedited save takes this path too. Any byte
        // that preparation alone altered would fail that test and not be blamed on an edit.
        prepareForSaving(request.record, opened->kind);
        edit(request.record);
        // A failed save gives an empty string and does not read "saved", where the result of an
        // earlier save may still lie.
        if (!saveCharacterFile(request, tlk, {}, fs))
            return {};
        return readFile(dir / "saved");
    }

    std::vector<std::filesystem::path> creatures;
    TempDir dir;
    UnflushedFileSystem fs;
};

// Both kinds of every corpus file.
struct Original {
    std::string label;
    std::string bytes;
    // True when the 100-byte header stands before the creature, which moves every creature offset
    // by 100.
    bool character;
};

// Gives two entries for each file, the creature as it is and the same bytes behind a made header,
// so the list is twice as long as the corpus.
std::vector<Original> originals(const std::vector<std::filesystem::path>& creatures) {
    std::vector<Original> out;
    for (const auto& file : creatures) {
        const std::string creature = readFile(file);
        out.push_back({file.filename().string(), creature, false});
        out.push_back(
            {file.filename().string() + " as .chr", characterAround(creature, kLongName), true});
    }
    return out;
}

TEST_F(OneFieldEditTest, AnUneditedSaveChangesNoByte) {
    for (const Original& original : originals(creatures)) {
        SCOPED_TRACE(original.label);
        // The edit does nothing. A failed save is caught as well, since its empty result differs
        // from the file.
        EXPECT_EQ(savedAfter(original.bytes, [](CharacterRecord&) {}), original.bytes);
    }
}

TEST_F(OneFieldEditTest, EachEditChangesOnlyItsFieldAndWhatARuleDerives) {
    std::size_t saves = 0;
    std::size_t onlyTheField = 0;
    for (const Original& original : originals(creatures)) {
        // The offsets in oneFieldEdits() count from the start of the creature; in a character file
        // that start is byte 100.
        const int base = original.character ? 100 : 0;
        for (const OneFieldEdit& edit : oneFieldEdits()) {
            SCOPED_TRACE(original.label + " " + edit.key);
            std::string key = edit.key;
            int index = 0;
            // Splits a key with an index: "SavingThrows[2]" gives index 2 and the key
            // "SavingThrows". The number is read first, because the resize cuts it off; stoi stops
            // at the bracket. A key without one keeps index 0.
            if (const auto open = key.find('['); open != std::string::npos) {
                index = std::stoi(key.substr(open + 1));
                key.resize(open);
            }
            const FieldInfo& field = *findField(key);
            const std::string saved = savedAfter(original.bytes, [&](CharacterRecord& record) {
                setFieldValue(field, record, index, edit.value);
            });
            ASSERT_FALSE(saved.empty());
            ++saves;
            // Reads the value back with the tests' own reader. Armour class -3 in a character file
            // is at 100 + 0x48 = 172 as the bytes FD FF, which is 65533 and, being signed, 65533 -
            // 65536 = -3.
            EXPECT_EQ(valueAt(saved, static_cast<std::size_t>(base + edit.offset), edit.width,
                              edit.isSigned),
                      edit.value);
            // Beside the field itself, the bytes a rule derives may change: for ClassCode at 0x273
            // that is also 0x241, the racial enemy. An empty list means no other byte moved and
            // the length stayed the same.
            EXPECT_EQ(
                changedOutside(original.bytes, saved, base, spansOf(edit, original.character)),
                std::vector<std::size_t>{});
            // The same comparison with the field's own bytes alone. It feeds the count printed at
            // the end and fails nothing; an edit with a rule is counted too when its derived bytes
            // already had their values.
            if (changedOutside(original.bytes, saved, base, {{edit.offset, edit.width}}).empty())
                ++onlyTheField;
        }
    }
    // For the notes: how many saves differ in the edited field's own bytes alone.
    std::cout << onlyTheField << " of " << saves << " one-field saves differ only in that field\n";
}

TEST_F(OneFieldEditTest, AnEditedCharacterNameChangesItsHeaderFieldAndNameReferences) {
    for (const Original& original : originals(creatures)) {
        // A creature alone has no header and so no name field to edit.
        if (!original.character)
            continue;
        SCOPED_TRACE(original.label);
        const std::string saved = savedAfter(
            original.bytes, [](CharacterRecord& record) { record.Name = "Anomen Delryn"; });
        ASSERT_FALSE(saved.empty());
        // The 13 characters must be followed by 19 zeros, so nothing of the longer name before it
        // remains in the field.
        EXPECT_EQ(saved.substr(8, 32), "Anomen Delryn" + std::string(19, '\0'));
        // Both name references in the creature become -1, so that they no longer point at a text
        // in dialog.tlk.
        EXPECT_EQ(valueAt(saved, 100 + 0x08, 4, true), -1);
        EXPECT_EQ(valueAt(saved, 100 + 0x0C, 4, true), -1);
        // The first span is marked as lying in the header and stays at file offset 8; the other
        // two are creature offsets and become 108 and 112.
        EXPECT_EQ(changedOutside(original.bytes, saved, 100, {{8, 32, true}, {0x08, 4}, {0x0C, 4}}),
                  std::vector<std::size_t>{});
    }
}

// The dragon's THAC0 and the cow's animation read as the game reads them, and go back as read.
TEST_F(OneFieldEditTest, SignedAndWideValuesReadAsTheGameReadsThem) {
    DialogTlk tlk;
    auto dragon = readCharacterFile(kCorpus / "cre" / "ctb_CB368DRG.CRE", dir / "Dialog.tlk", tlk);
    ASSERT_TRUE(dragon);
    // The field is one byte, in which -8 is stored as 0xF8; read without its sign it would be 248.
    EXPECT_EQ(dragon->record.Thac0, -8);
    auto cow = readCharacterFile(kCorpus / "cre" / "ctb_CB_COW.CRE", dir / "Dialog.tlk", tlk);
    ASSERT_TRUE(cow);
    // 0xB000 is 45056, above the 32767 a signed 16-bit number can hold; read that way it would
    // turn into -20480.
    EXPECT_EQ(cow->record.AnimationId, 0xB000u);
}

} // namespace
} // namespace tavrin::testing
