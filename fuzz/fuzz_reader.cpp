// The reader over any bytes: it never crashes, and a read changes no file. Sections that read
// as editable take edits and come out of a new layout as they were edited.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/character_reader.h"
#include "model/creature_sections.h"

#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.put("/mem/a.cre", std::string(reinterpret_cast<const char*>(data), size));
    fs.put("/mem/Dialog.tlk", std::string("TLK V1  \0\0", 10) + std::string(8, '\0'));
    const auto before = fs.files();
    DialogTlk tlk;
    const auto opened = readCharacterFile("/mem/a.cre", "/mem/Dialog.tlk", tlk, fs);
    FUZZ_CHECK(fs.files() == before);
    // A refused file never reaches the table.
    FUZZ_CHECK(opened || tlk.TlkRequest.empty());

    const std::string file(reinterpret_cast<const char*>(data), size);
    for (const std::size_t start : {std::size_t{0}, std::size_t{100}}) {
        const CreatureSections read = readSections(file, start);
        if (!read.editable()) {
            FUZZ_CHECK(!layOutSections(file, start, read));
            continue;
        }
        CreatureSections edited = read;
        edited.setProficiency(90, 3);
        edited.addKnownSpell("SPWI112", SpellType::Wizard, 1);
        edited.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
        for (int slot = 0; slot < kItemSlotCount; ++slot)
            if (edited.addItem(slot, "POTN08"))
                break;
        edited.removeItem(0);
        const auto laidOut = layOutSections(file, start, edited);
        FUZZ_CHECK(laidOut);
        const CreatureSections again = readSections(*laidOut, start);
        FUZZ_CHECK(again.editable());
        FUZZ_CHECK(again.effects == edited.effects && again.items == edited.items &&
                   again.slotTable == edited.slotTable && again.knownSpells == edited.knownSpells &&
                   again.memorized == edited.memorized &&
                   again.memorization == edited.memorization);
    }
    return 0;
}
