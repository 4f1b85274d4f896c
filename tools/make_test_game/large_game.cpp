/*
 * Writes a made-up game folder with a chosen number of resources: archives, a key file and a text
 * table. One loop deals out items, spells and icons by index and collects their texts, whose
 * positions in the list are stored in the items and spells. The archives are built before the key,
 * because the key is made from records that must already hold each archive's length. The contents
 * follow from the count alone, so equal counts give equal input to the writers.
 */
#include "tools/make_test_game/large_game.h"

#include "model/resource_key.h"
#include "model/resource_writer.h"

#include <fstream>

namespace tavrin::testgame {

namespace {

constexpr std::size_t kPerBiff = 1000;

// Numbers are not padded: "IT" with 97 gives "IT97".
std::string codeOf(std::string_view prefix, std::size_t number) {
    return std::string(prefix) + std::to_string(number);
}

std::expected<void, std::string> write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close so that one test covers a failed open, a failed write and a failed final
    // flush.
    if (!out)
        return std::unexpected("cannot write " + file.string());
    return {};
}

} // namespace

// The codes run from IT0 to IT3589. Items sit at every tenth index, so writeLargeGame needs a
// count of at least 35891 to create all of them.
std::vector<std::string> inventoryCodes() {
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < 38; ++i)
        codes.push_back(codeOf("IT", i * 97));
    return codes;
}

std::expected<void, std::string> writeLargeGame(const std::filesystem::path& folder,
                                                std::size_t resourceCount) {
    std::error_code error;
    std::filesystem::create_directories(folder / "data", error);
    std::filesystem::create_directories(folder / "override", error);
    if (error)
        return std::unexpected("cannot make " + folder.string() + ": " + error.message());

    std::vector<std::string> texts;
    std::vector<MadeKeyBif> bifs;
    const std::string icon = makeBam(1, 1, std::vector<std::uint32_t>{0, 0xff0000ffu},
                                     std::vector<std::uint8_t>{1}, false);
    for (std::size_t i = 0; i < resourceCount; ++i) {
        // Index 0 opens the first archive, so back() below has an element. 2500 resources give
        // Part0 to Part2, the last with 500.
        if (i % kPerBiff == 0)
            bifs.push_back({"data\\Part" + std::to_string(bifs.size()) + ".bif", 0, {}});
        MadeResource resource;
        // Of 20 successive indexes, two become items, one a spell and 17 icons: 30 is IT3, 21 is
        // SP1 and 22 is I22.
        if (i % 10 == 0) {
            const auto number = i / 10;
            resource = {codeOf("IT", number), kResourceItm, {}};
            // Taken before the two texts are added, so it is the name's position and name + 1 is
            // the description's.
            const auto name = static_cast<std::uint32_t>(texts.size());
            texts.push_back("Item number " + std::to_string(number));
            texts.push_back("The description of item " + std::to_string(number) + ".");
            resource.bytes =
                makeItem({name, name, name + 1, name + 1, 20, "I" + std::to_string(number)});
        } else if (i % 20 == 1) {
            const auto number = i / 20;
            const auto name = static_cast<std::uint32_t>(texts.size());
            texts.push_back("Spell number " + std::to_string(number));
            texts.push_back("The description of spell " + std::to_string(number) + ".");
            resource = {codeOf("SP", number), kResourceSpl,
                        makeSpell({name, name + 1, 1, 1, "SICON"})};
        } else {
            resource = {codeOf("I", i), kResourceBam, icon};
        }
        bifs.back().resources.push_back(std::move(resource));
    }
    for (MadeKeyBif& bif : bifs) {
        const std::string biff = makeBiff(bif.resources);
        // Must be set before makeKey receives the list.
        bif.length = static_cast<std::uint32_t>(biff.size());
        // Drops the five characters of the folder prefix, since the path is joined with the
        // platform's own separator.
        std::string name = bif.fileName.substr(5); // after "data\"
        if (auto written = write(folder / "data" / name, biff); !written)
            return written;
    }
    // A failure ends the work here and leaves the archives already written in place.
    if (auto written = write(folder / "chitin.key", makeKey(bifs)); !written)
        return written;
    return write(folder / "dialog.tlk", makeTlk(texts));
}

} // namespace tavrin::testgame
