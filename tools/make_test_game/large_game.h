#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::testgame {

// The codes of the items a made game's characters carry: a whole inventory of 38.
std::vector<std::string> inventoryCodes();

// Writes a game the size of a full installation into `folder`: a chitin.key listing
// `resourceCount` resources (a tenth of them items, a twentieth spells, the rest icons and
// other files) spread over BIFFs of 1,000 each, and a dialog.tlk naming every item and spell.
std::expected<void, std::string> writeLargeGame(const std::filesystem::path& folder,
                                                std::size_t resourceCount = 40000);

} // namespace tavrin::testgame
