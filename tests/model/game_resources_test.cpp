/*
 * Builds small games on disk from made items, spells, icons and a string table, then checks what
 * the program reads back from them. MadeGame writes the KEY, the BIFFs, the override folder and
 * dialog.tlk; its catalog() loads an index over that folder and a GameCatalog over the index,
 * which turns resource codes into names, descriptions and icons. Loading happens at the call, so a
 * test that removes or rewrites a file does so first. The later tests hand single files, cut short
 * or with forged numbers, straight to the parsers, the archive reader and the icon decoder, which
 * must answer with notes or errors.
 */
#include "model/bam_image.h"
#include "model/biff_archive.h"
#include "model/byte_access.h"
#include "model/game_catalog.h"
#include "model/item_spell_resource.h"
#include "model/resource_index.h"
#include "model/resource_key.h"
#include "model/resource_writer.h"
#include "tests/model/builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

// The texts of the made dialog.tlk, reference i for kTexts[i].
const std::vector<std::string> kTexts = {
    "<NO TEXT>",
    "Long Sword",
    "A plain long sword.",
    "Sword",
    "Unknown sword.",
    "Ring of Protection",
    "A ring.",
    "Magic Missile",
    "Bolts of force.",
    "Long Sword +1 (mod)",
    "A mod's sword.",
    "Kept sword",
    "Replaced sword",
    "Lost item",
    "Mod Dagger",
};

// The fields run: unidentified name, identified name, unidentified description, identified
// description, item type, icon. The first four are indexes into kTexts, so {3, 1, 4, 2, 20,
// "ISW1H01"} is "Sword" until identified and "Long Sword" after.
MadeResource item(std::string name, MadeItem fields) {
    return {std::move(name), kResourceItm, makeItem(fields)};
}

// Two pixels wide, two high: clear, red, green-as-transparent... from a four-colour palette.
std::vector<std::uint32_t> palette() {
    // Colours are 0xRRGGBBAA. A stored alpha of 0 counts as opaque, so 0xffffff00 is decoded as
    // 0xffffffff, while a half alpha such as 0x0000ff80 comes back unchanged. The entries from 4
    // on are opaque black.
    std::vector<std::uint32_t> colours(256, 0x000000ffu);
    colours[0] = 0x00ff0000u; // RGB(0,255,0): the transparent index
    colours[1] = 0xff000000u; // red, alpha 0: opaque
    colours[2] = 0x0000ff80u; // blue at half alpha (an Enhanced Edition icon)
    colours[3] = 0xffffff00u; // white
    return colours;
}

// A made game: data/Items.bif (plain), data/Spells.bif (BIFC), a BIFF the KEY lists but the
// folder lacks, an override folder, dialog.tlk.
struct MadeGame {
    // Must stay declared before game: members are initialised in the order of declaration, and
    // game's initialiser calls dir.path().
    TempDir dir;
    fs::path game = dir.path() / "game";

    // The packing touches the spells BIFF alone; the items BIFF is plain in each variant. A test
    // that names no packing therefore reads one plain and one block-compressed archive.
    explicit MadeGame(BiffArchive::Packing spellPacking = BiffArchive::Packing::Blocks) {
        const std::vector<std::uint8_t> pixels = {0, 1, 2, 3};
        // TWICE is here twice on purpose, with name references 11 ("Kept sword") and 12 ("Replaced
        // sword"), so the name read tells which entry won. The icon between them keeps the two
        // from being neighbours.
        std::vector<MadeResource> items = {
            item("SW1H01", {3, 1, 4, 2, 20, "ISW1H01"}),
            item("RING01", {5, 5, 6, 6, 10, "IRING01"}),
            item("TWICE", {11, 11, 0xffffffffu, 0xffffffffu, 0, ""}),
            {"ISW1H01", kResourceBam, makeBam(2, 2, palette(), pixels, false)},
            item("TWICE", {12, 12, 0xffffffffu, 0xffffffffu, 0, ""}),
        };
        // The spell names the icon SPWI112B, but the icon stored is SPWI112C: the catalogue has to
        // change the last letter to find it.
        std::vector<MadeResource> spells = {
            {"SPWI112", kResourceSpl, makeSpell({7, 8, 1, 1, "SPWI112B"})},
            {"SPWI112C", kResourceBam, makeBamc(makeBam(2, 2, palette(), pixels, true))},
        };
        // LOST01 goes into the KEY but no BIFF is written for it.
        std::vector<MadeResource> lost = {
            item("LOST01", {13, 13, 0xffffffffu, 0xffffffffu, 0, ""})};

        const std::string itemsBiff = makeBiff(items);
        const std::string spellsBiff = makeBiff(spells);
        std::string spellsFile = spellsBiff;
        std::string spellsName = "data\\Spells.bif";
        std::string spellsDisk = "data/SPELLS.BIF"; // named in another case than in the KEY
        if (spellPacking == BiffArchive::Packing::Blocks) {
            spellsFile = makeBifc(spellsBiff, 64); // many small blocks
        } else if (spellPacking == BiffArchive::Packing::Stream) {
            spellsFile = makeCbf(spellsBiff, "Spells.bif");
            spellsDisk = "data/spells.CBF"; // the KEY still names the .bif
        }
        // The KEY gives each BIFF's size as stored on disk, so for the spells it is the packed
        // length. The three lists hold 5, 2 and 1 resources, the 8 that the test of cut KEYs
        // counts.
        const std::vector<MadeKeyBif> key = {
            {"data\\Items.bif", static_cast<std::uint32_t>(itemsBiff.size()), items},
            {spellsName, static_cast<std::uint32_t>(spellsFile.size()), spells},
            {"data\\Missing.bif", 0, lost},
        };
        // This makes the game folder as well as data, before the KEY is written into it.
        fs::create_directories(game / "data");
        writeFile(game / "CHITIN.KEY", makeKey(key));
        writeFile(game / "data" / "Items.bif", itemsBiff);
        writeFile(game / spellsDisk, spellsFile);
        fs::create_directories(game / "Override");
        // The override copy has the BIFF item's icon and type but name reference 9 and description
        // 10 in both states, so its text shows which copy was read. Its lower-case file name must
        // still match SW1H01.
        writeFile(game / "Override" / "sw1h01.itm", makeItem({9, 9, 10, 10, 20, "ISW1H01"}));
        writeFile(game / "Override" / "ModDag.ITM",
                  makeItem({14, 14, 0xffffffffu, 0xffffffffu, 16, ""}));
        // A file of another kind in the override folder must add nothing to the lists of
        // resources; the listing tests would show it.
        writeFile(game / "Override" / "readme.txt", "not a resource");
        writeFile(game / "dialog.tlk", makeTlk(kTexts));
    }

    // Each call reads the folder afresh, so changes made to the files after the constructor are
    // seen by a catalogue made later, not by one made before.
    GameCatalog catalog() const {
        return GameCatalog(ResourceIndex::load(game), game / "dialog.tlk",
                           TextEncoding::Windows1252);
    }
};

std::vector<std::string> namesOf(const std::vector<ResourceName>& names) {
    std::vector<std::string> texts;
    for (const ResourceName& name : names)
        texts.push_back(name.text());
    return texts;
}

// SW1H01 is in both places, RING01 in the BIFF alone and MODDAG in the override folder alone, so
// the three codes cover each way an item can be found.
TEST(GameResources, OverrideTakesPrecedenceOverTheBiff) {
    MadeGame made;
    GameCatalog catalog = made.catalog();
    const std::vector<std::string> codes = {"SW1H01", "RING01", "MODDAG"};
    const auto entries = catalog.items(codes);
    // The entries answer in the order of the codes, and one not found is empty; the lines below
    // dereference them, hence the assertion.
    ASSERT_TRUE(entries[0] && entries[1] && entries[2]);
    EXPECT_EQ(entries[0]->name, "Long Sword +1 (mod)");
    EXPECT_EQ(entries[0]->description, "A mod's sword.");
    EXPECT_EQ(entries[1]->name, "Ring of Protection");
    EXPECT_EQ(entries[1]->icon, "IRING01");
    EXPECT_EQ(entries[2]->name, "Mod Dagger"); // only in override
}

TEST(GameResources, ItemNamesAndDescriptionsThroughTheTable) {
    MadeGame made;
    // This half goes through the index and parseItem without a catalogue: the item holds the
    // number 5, and turning that into a text is the catalogue's work.
    ResourceIndex index = ResourceIndex::load(made.game);
    const auto bytes = index.read(*ResourceName::of("sw1h01"), kResourceItm);
    ASSERT_TRUE(bytes);
    // Override's copy; the BIFF's is reached by a name only the BIFF has.
    const auto inBiff = index.read(*ResourceName::of("RING01"), kResourceItm);
    ASSERT_TRUE(inBiff);
    const auto ring = parseItem(*inBiff);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->identifiedName, 5u);
    EXPECT_EQ(ring->inventoryIcon, "IRING01");

    // An item with both names: identified shown, unidentified kept.
    writeFile(made.game / "Override" / "sw1h01.itm", makeItem({3, 1, 4, 2, 20, "ISW1H01"}));
    // The catalogue comes after the override copy was rewritten with the BIFF item's references,
    // so SW1H01 now has differing names: 1 and 2 for the identified state, 3 and 4 for the
    // unidentified.
    GameCatalog catalog = made.catalog();
    const auto sword = catalog.items(std::vector<std::string>{"SW1H01"})[0];
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->name, "Long Sword");
    EXPECT_EQ(sword->unidentifiedName, "Sword");
    EXPECT_EQ(sword->description, "A plain long sword.");
    EXPECT_EQ(sword->unidentifiedDescription, "Unknown sword.");
    EXPECT_EQ(sword->type, 20);
}

TEST(GameResources, NamesAreFoundWithoutRegardToCase) {
    MadeGame made;
    GameCatalog catalog = made.catalog();
    const std::vector<std::string> codes = {"ring01", "Ring01", "moddag", "spwi112"};
    const auto entries = catalog.items(codes);
    EXPECT_TRUE(entries[0] && entries[1] && entries[2]);
    EXPECT_FALSE(entries[3]); // a spell is no item
    // The code comes back in upper case, not as it was asked for, so results for "ring01" and
    // "Ring01" can be compared.
    EXPECT_EQ(entries[0]->code, "RING01");
    EXPECT_EQ(catalog.spells(std::vector<std::string>{"spWI112"})[0]->name, "Magic Missile");
}

// The same spell and icon are read from a plain, a block-compressed and a stream-compressed BIFF,
// with equal results expected. The stream variant also has to find a .CBF where the KEY names a
// .bif.
TEST(GameResources, CompressedBiffsAreRead) {
    for (const auto packing : {BiffArchive::Packing::Plain, BiffArchive::Packing::Blocks,
                               BiffArchive::Packing::Stream}) {
        SCOPED_TRACE(static_cast<int>(packing));
        MadeGame made(packing);
        GameCatalog catalog = made.catalog();
        const auto spell = catalog.spells(std::vector<std::string>{"SPWI112"})[0];
        ASSERT_TRUE(spell);
        EXPECT_EQ(spell->name, "Magic Missile");
        EXPECT_EQ(spell->description, "Bolts of force.");
        EXPECT_EQ(spell->level, 1);
        EXPECT_EQ(spell->icon, "SPWI112C"); // the spell book's icon, ending in C
        const auto icon = catalog.icon(spell->icon);
        ASSERT_TRUE(icon) << icon.error();
        EXPECT_EQ(icon->pixel(1, 0), 0xff0000ffu);
        // A fresh index already carries notes on the missing BIFF and the doubled entry, so the
        // check is for equality with those, not for an empty list.
        EXPECT_EQ(catalog.notes(), ResourceIndex::load(made.game).notes()); // nothing damaged
    }
}

// One absent archive costs its own resources and leaves the others readable. LOST01 is treated as
// an item the game does not have, not as one whose reading fails.
TEST(GameResources, AMissingBiffIsNotedAndTheRestIsRead) {
    MadeGame made;
    GameCatalog catalog = made.catalog();
    const std::vector<std::string> codes = {"LOST01", "RING01"};
    const auto entries = catalog.items(codes);
    EXPECT_FALSE(entries[0]);
    EXPECT_TRUE(entries[1]);
    EXPECT_FALSE(catalog.hasItem("LOST01"));
    EXPECT_EQ(catalog.notes(),
              (std::vector<std::string>{
                  "data\\Missing.bif (listed in chitin.key) is missing: its 1 resource cannot be "
                  "read",
                  "chitin.key lists 1 resource twice: the last entry of each is read"}));
    // The list joins the BIFF's and the override folder's items, sorted and each once: SW1H01 and
    // TWICE have two sources apiece but one line, and LOST01 has none.
    EXPECT_EQ(namesOf(catalog.index().namesOf(kResourceItm)),
              (std::vector<std::string>{"MODDAG", "RING01", "SW1H01", "TWICE"}));
}

// The doubled entry is noted as soon as the index is loaded, before anything is read from the
// archive.
TEST(GameResources, AResourceListedTwiceIsTheLastEntry) {
    MadeGame made;
    ResourceIndex index = ResourceIndex::load(made.game);
    EXPECT_NE(
        std::ranges::find(index.notes(),
                          "chitin.key lists 1 resource twice: the last entry of each is read"),
        index.notes().end());
    GameCatalog catalog = made.catalog();
    EXPECT_EQ(catalog.items(std::vector<std::string>{"TWICE"})[0]->name, "Replaced sword");
}

TEST(GameResources, AllItemsOfTheGameAreListedOnceEach) {
    MadeGame made;
    GameCatalog catalog = made.catalog();
    std::vector<std::string> listed;
    for (const GameEntry& entry : catalog.allItems())
        listed.push_back(entry.code + "=" + entry.name);
    EXPECT_EQ(listed,
              (std::vector<std::string>{"MODDAG=Mod Dagger", "RING01=Ring of Protection",
                                        "SW1H01=Long Sword +1 (mod)", "TWICE=Replaced sword"}));
    // The search looks for a part of the name or of the code, whatever the case: "long sword" is
    // found in the name, "sw1h" at the start of the code.
    GameEntry sword;
    sword.code = "SW1H01";
    sword.name = "Long Sword +1";
    EXPECT_TRUE(entryMatches(sword, "long sword"));
    EXPECT_TRUE(entryMatches(sword, "sw1h"));
    EXPECT_FALSE(entryMatches(sword, "dagger"));
}

TEST(GameResources, WithoutAKeyOnlyOverrideIsKnown) {
    MadeGame made;
    fs::remove(made.game / "CHITIN.KEY");
    GameCatalog catalog = made.catalog();
    EXPECT_FALSE(catalog.index().hasKey());
    EXPECT_TRUE(catalog.hasItem("MODDAG"));
    EXPECT_FALSE(catalog.hasItem("RING01"));
    // One note in total: the missing BIFF and the doubled entry are known from the KEY, so without
    // it neither is reported.
    ASSERT_EQ(catalog.notes().size(), 1u);
    EXPECT_TRUE(catalog.notes()[0].starts_with("chitin.key cannot be read ("));
}

// Losing the texts must not lose the items: RING01 is still found, with an empty name, and the
// reason stands last in the notes, behind those of the index.
TEST(GameResources, AStringTableThatCannotBeReadLeavesNamesEmpty) {
    MadeGame made;
    fs::remove(made.game / "dialog.tlk");
    GameCatalog catalog = made.catalog();
    const auto ring = catalog.items(std::vector<std::string>{"RING01"})[0];
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->name, "");
    EXPECT_TRUE(catalog.notes().back().starts_with("The names cannot be read: "));
}

TEST(GameResources, AnEnhancedEditionIsNamedThroughItsLanguagesTable) {
    MadeGame made;
    // RING01 uses references 5 and 6, so five entries fill the places before its name.
    const std::vector<std::string> texts = {"",          "", "", "", "", "Anneau de protection",
                                            "Un anneau."};
    fs::create_directories(made.game / "lang" / "fr_FR");
    writeFile(made.game / "lang" / "fr_FR" / "dialog.tlk", makeTlk(texts));
    // The game folder still has its own dialog.tlk with "Ring of Protection" at 5. The French name
    // can therefore come only from the table under lang/fr_FR, which eeGameFiles picks by the
    // install's language.
    const EeInstall install{made.game, "BGEE", made.dir.path() / "profile", "fr_FR", made.game};
    GameCatalog catalog = GameCatalog::open(install.folder, eeGameFiles(install));
    const auto ring = catalog.items(std::vector<std::string>{"RING01"})[0];
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->name, "Anneau de protection");
    EXPECT_EQ(ring->description, "Un anneau.");
}

// The real file system, counting the bytes read.
class CountingFileSystem final : public FileSystem {
public:
    // The sum over every successful readAt since the object was made. Opening files, asking their
    // size and listing folders add nothing.
    std::uint64_t bytesRead = 0;
    FileResult<FileHandle> openRead(const fs::path& file) override { return real.openRead(file); }
    FileResult<std::uint64_t> size(FileHandle file) override { return real.size(file); }
    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override {
        // What was delivered is added, not the room offered in into: a read of 4096 bytes that
        // meets the file's end after 100 counts as 100, and a failed one as nothing.
        auto got = real.readAt(file, offset, into);
        if (got)
            bytesRead += *got;
        return got;
    }
    FileResult<FileHandle> createNew(const fs::path& file, const fs::path& like) override {
        return real.createNew(file, like);
    }
    FileResult<void> write(FileHandle file, std::span<const char> bytes) override {
        return real.write(file, bytes);
    }
    FileResult<void> flush(FileHandle file) override { return real.flush(file); }
    FileResult<void> close(FileHandle file) override { return real.close(file); }
    FileResult<void> rename(const fs::path& from, const fs::path& to) override {
        return real.rename(from, to);
    }
    FileResult<void> link(const fs::path& from, const fs::path& to) override {
        return real.link(from, to);
    }
    FileResult<void> remove(const fs::path& file) override { return real.remove(file); }
    FileResult<EntryKind> kindOf(const fs::path& entry) override { return real.kindOf(entry); }
    FileResult<std::vector<std::string>> namesIn(const fs::path& folder) override {
        return real.namesIn(folder);
    }
    FileResult<void> flushFolder(const fs::path& folder) override {
        return real.flushFolder(folder);
    }
    std::uint64_t processId() override { return real.processId(); }
    bool processRunning(std::uint64_t id) override { return real.processRunning(id); }

private:
    // A reference to the shared file system, which this class does not own; the overrides other
    // than readAt pass straight through to it.
    FileSystem& real = realFileSystem();
};

TEST(GameResources, ABiffIsReadWhereNeededNeverWhole) {
    // Two thousand items of 114 bytes, and 2 MB of icons behind them.
    std::vector<MadeResource> resources;
    for (int i = 0; i < 2000; ++i)
        resources.push_back(item("IT" + std::to_string(i), {1, 1, 2, 2, 0, ""}));
    // The large icon lies behind the items, so a reader that loads the archive whole would pass
    // the limit below many times over in the uncompressed round.
    resources.push_back({"BIG", kResourceBam, std::string(2 * 1024 * 1024, 'x')});
    const std::string biff = makeBiff(resources);
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        TempDir dir;
        writeFile(dir / "chitin.key",
                  makeKey(std::vector<MadeKeyBif>{
                      {"data\\Big.bif", static_cast<std::uint32_t>(biff.size()), resources}}));
        fs::create_directories(dir / "data");
        writeFile(dir / "data" / "Big.bif", compressed ? makeBifc(biff) : biff);
        writeFile(dir / "dialog.tlk", makeTlk(kTexts));
        CountingFileSystem counting;
        // The counter goes to the index and to the catalogue, so the reads of the KEY, the BIFF
        // and the names all add to one sum. It is declared first and so outlives the catalogue.
        GameCatalog catalog(ResourceIndex::load(dir.path(), counting), dir / "dialog.tlk",
                            TextEncoding::Windows1252, counting);
        // One item from the far end of the archive and one from near its start, so neither can be
        // had by reading on from the other a little.
        const auto entries = catalog.items(std::vector<std::string>{"IT1999", "IT7"});
        ASSERT_TRUE(entries[0] && entries[1]);
        EXPECT_EQ(entries[0]->name, "Long Sword");
        // The KEY, the BIFF's table of 32 kB, two items (a block or two each), the names.
        EXPECT_LT(counting.bytesRead, 150'000u);
    }
}

// --- BAM ---

TEST(BamImage, AFrameIsDecodedThroughThePalette) {
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 3, 0, 0};
    for (const bool compressed : {false, true}) {
        for (const bool packed : {false, true}) {
            // The trace number tells the four cases apart: 0 is plain, 1 has the file packed, 2
            // has the frame run-length coded, 3 has both.
            SCOPED_TRACE(compressed * 2 + packed);
            std::string bam = makeBam(3, 2, palette(), pixels, compressed);
            if (packed)
                bam = makeBamc(bam);
            const auto image = decodeBamIcon(bam);
            ASSERT_TRUE(image) << image.error();
            EXPECT_EQ(image->width, 3);
            EXPECT_EQ(image->height, 2);
            // Green is stored with alpha 0 just as red is, yet red becomes opaque. The test for
            // the transparent colour has to win over the rule that alpha 0 means opaque.
            EXPECT_EQ(image->pixel(0, 0), 0x00000000u); // the green index: clear
            EXPECT_EQ(image->pixel(1, 0), 0xff0000ffu); // alpha 0 stored: opaque
            EXPECT_EQ(image->pixel(2, 0), 0x0000ff80u); // the Enhanced Editions' alpha
            EXPECT_EQ(image->pixel(0, 1), 0xffffffffu);
            EXPECT_EQ(image->pixel(1, 1), 0x00000000u);
            EXPECT_EQ(image->pixel(2, 1), 0x00000000u);
        }
    }
}

TEST(BamImage, WithoutGreenTheFirstColourIsClear) {
    // No entry is pure green here, so index 0 is taken as the transparent one although its colour
    // is stored with full alpha.
    std::vector<std::uint32_t> colours(256, 0x102030ffu);
    colours[5] = 0x405060ffu;
    const std::vector<std::uint8_t> pixels = {0, 5};
    const auto image = decodeBamIcon(makeBam(2, 1, colours, pixels, false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 0), 0u);
    EXPECT_EQ(image->pixel(1, 0), 0x405060ffu);
}

TEST(BamImage, RunsOfTheCompressedColourAreExpanded) {
    std::vector<std::uint8_t> pixels(300, 0); // longer than one run
    pixels[150] = 3;
    pixels[299] = 1;
    // Pixels lie row by row, 20 to a row: 150 is 7 * 20 + 10, so column 10 of row 7, and 299 is 14
    // * 20 + 19, the last corner. A run expanded one pixel too long or short would move both
    // colours.
    const auto image = decodeBamIcon(makeBam(20, 15, palette(), pixels, true));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 0), 0u);
    EXPECT_EQ(image->pixel(10, 7), 0xffffffffu);
    EXPECT_EQ(image->pixel(19, 14), 0xff0000ffu);
}

// --- hostile files ---

TEST(HostileResources, EveryCutOfAKeyIsReadAsFarAsItGoes) {
    MadeGame made;
    const std::string key = testing::readFile(made.game / "CHITIN.KEY");
    // The full length is left out, because each cut must leave at least one note.
    for (std::size_t length = 0; length < key.size(); ++length) {
        const KeyContents contents = parseKey(std::span(key.data(), length));
        EXPECT_FALSE(contents.notes.empty()) << length;
        // A resource read from a cut KEY must still point at a BIFF that was read, or looking up
        // its archive would go past the list.
        for (const KeyResource& resource : contents.resources)
            EXPECT_LT(resource.bif(), contents.bifs.size());
    }
    // parseKey keeps both entries of TWICE; dropping the earlier one is left to the index.
    EXPECT_EQ(parseKey(key).resources.size(), 8u);
    // A right signature followed by counts and offsets of 0xffffffff: a note is expected for each
    // of the two tables.
    EXPECT_EQ(parseKey(std::string("KEY V1  ") + std::string(16, '\xff')).notes.size(), 2u);
}

TEST(HostileResources, EveryCutOfABiffFailsOrReadsWhole) {
    const std::vector<MadeResource> resources = {item("A", {1, 1, 1, 1, 0, ""}),
                                                 item("B", {2, 2, 2, 2, 0, ""})};
    const std::string biff = makeBiff(resources);
    for (const int packing : {0, 1, 2}) {
        // The three packings are saved under the one name x.bif, so the reader must tell them
        // apart by their contents, not by the extension.
        const std::string whole = packing == 0   ? biff
                                  : packing == 1 ? makeBifc(biff, 50)
                                                 : makeCbf(biff, "x.bif");
        TempDir dir;
        // The last round is the uncut file. An archive from one round is gone before the next
        // round rewrites the file.
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            writeFile(dir / "x.bif", whole.substr(0, length));
            auto archive = BiffArchive::open(realFileSystem(), dir / "x.bif");
            if (!archive) {
                EXPECT_TRUE(archive.error().starts_with("x.bif ")) << archive.error();
                continue;
            }
            // There are two resources, so index 2 is one past the end and its read must fail. If
            // it gave bytes, resources.at(2) would throw and fail the test.
            for (std::uint32_t i = 0; i < 3; ++i) {
                const auto bytes = archive->read(i);
                if (bytes) {
                    // A cut may make a read fail, but bytes that do come back must be the whole
                    // resource, not its beginning.
                    EXPECT_EQ(*bytes, resources.at(i).bytes);
                }
            }
        }
    }
}

TEST(HostileResources, ForgedLengthsAreRefused) {
    TempDir dir;
    // A BIFF whose one entry claims 4 GB from near its end.
    std::string biff = makeBiff(std::vector<MadeResource>{item("A", {})});
    // The header takes 20 bytes, and an entry holds its locator, offset and size in 4 bytes each,
    // so 20 + 8 is the size of file 0. Opening still succeeds; the claim is checked when the file
    // is read.
    writeNumber(biff, 20 + 8, 4, 0xfffffff0);
    writeFile(dir / "a.bif", biff);
    auto archive = BiffArchive::open(realFileSystem(), dir / "a.bif");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->read(0).error(), "a.bif is cut short: its file 0 lies beyond its end");
    // A BIFF claiming four billion entries holds its real ones only.
    biff = makeBiff(std::vector<MadeResource>{item("A", {})});
    writeNumber(biff, 8, 4, 0xffffffff);
    writeFile(dir / "b.bif", biff);
    archive = BiffArchive::open(realFileSystem(), dir / "b.bif");
    ASSERT_TRUE(archive);
    // The count is held to what the file has room for: one real entry of 16 bytes and the item's
    // 114 make 130, and 130 / 16 rounds down to 8.
    EXPECT_EQ(archive->fileCount(), 8u); // 130 bytes after the table start, 16 an entry
    // A BIFC block whose data is not zlib.
    std::string bifc = makeBifc(makeBiff(std::vector<MadeResource>{item("A", {})}), 4096);
    // Bytes 0 to 11 are the signature and the unpacked size, 12 to 19 the first block's two
    // lengths, so its zlib header starts at 20. The low half of 0x55 is 5, not the 8 that zlib
    // demands. Opening already fails, as the archive's header lies in this block.
    bifc[20] = '\x55';
    bifc[21] = '\x55';
    writeFile(dir / "c.bif", bifc);
    const auto damaged = BiffArchive::open(realFileSystem(), dir / "c.bif");
    ASSERT_FALSE(damaged);
    EXPECT_TRUE(damaged.error().starts_with("c.bif has a damaged block: ")) << damaged.error();
    // A .cbf claiming to unpack to 4 GB and to hold four billion entries: its real entries, and
    // no room taken for what it only claims.
    std::string biffOfOne = makeBiff(std::vector<MadeResource>{item("A", {})});
    // The count is forged before packing because it ends up inside the compressed data; the
    // unpacked size stands outside and is forged afterwards. It follows the 12 bytes before the
    // name and the 6 of "d.bif" with its closing zero.
    writeNumber(biffOfOne, 8, 4, 0xffffffff);
    std::string cbf = makeCbf(biffOfOne, "d.bif");
    writeNumber(cbf, 12 + 6, 4, 0xfffffff0);
    writeFile(dir / "d.bif", cbf);
    archive = BiffArchive::open(realFileSystem(), dir / "d.bif");
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_EQ(archive->fileCount(), 8u);
    // A BAMC claiming to unpack to 4 GB.
    std::string bamc = makeBamc(makeBam(1, 1, palette(), std::vector<std::uint8_t>{1}, false));
    writeNumber(bamc, 8, 4, 0xffffffff);
    EXPECT_FALSE(decodeBamIcon(bamc));
}

TEST(HostileResources, EveryCutOfAnIconItemOrSpellIsSafe) {
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 3};
    const std::string bam = makeBam(2, 2, palette(), pixels, true);
    // The results are dropped because a cut can leave a decodable icon; what matters is that the
    // decoder returns from each length without reading past it.
    for (std::size_t length = 0; length <= bam.size(); ++length)
        (void)decodeBamIcon(std::span(bam.data(), length));
    const std::string itm = makeItem({1, 2, 3, 4, 5, "ICON"});
    const std::string spl = makeSpell({1, 2, 1, 3, "ICON"});
    // Every length under 0x58, or 88 bytes, is refused for both kinds, and at 88 an item is
    // accepted although the made one goes on to 114: the last field needed, the identified
    // description, ends there.
    for (std::size_t length = 0; length < 0x58; ++length) {
        EXPECT_FALSE(parseItem(std::span(itm.data(), length)));
        EXPECT_FALSE(parseSpell(std::span(spl.data(), length)));
    }
    EXPECT_TRUE(parseItem(std::span(itm.data(), 0x58)));
    // A frame of 60000 by 60000 pixels is refused, not allocated.
    std::string huge = bam;
    // The frame's width and height are two bytes each, at 0x18 and 0x1a. 60000 times 60000 is 3.6
    // billion pixels, so the size has to be checked before any memory is taken for it.
    writeNumber(huge, 0x18, 2, 60000);
    writeNumber(huge, 0x1a, 2, 60000);
    EXPECT_EQ(decodeBamIcon(huge).error(), "has an icon frame larger than the game shows");
    // A frame lookup naming a frame the file does not hold.
    std::string lookup = bam;
    // The lookup table lies behind the 0x18 bytes of header, 16 for one frame entry (12) and one
    // cycle (4), and 1024 of palette. Its first number becomes 9, while the file has just frame 0.
    writeNumber(lookup, 0x18 + 16 + 1024, 2, 9);
    EXPECT_EQ(decodeBamIcon(lookup).error(), "names a frame it does not hold");
}

} // namespace
} // namespace tavrin
