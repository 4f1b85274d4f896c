/*
 * Finds a game resource by name and type and delivers its bytes, with loose override files taking
 * precedence over those packed in BIFF files. load builds two lists sorted by type and name, one
 * from the override folder and one from chitin.key, and the lookups search them by bisection. read
 * opens a BIFF when it is first needed and keeps it open in bifs_, whose order matches the KEY's,
 * so a resource's bif() serves as the index. The FileSystem given to load is kept by pointer and
 * must outlive the index.
 */
#include "model/resource_index.h"

#include "model/path_lookup.h"
#include "model/path_text.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// A BIFF named as the KEY writes it ("data\\Items.bif") under the game folder.
fs::path bifPath(const fs::path& gameFolder, std::string name) {
    // A backslash separates folders only on Windows; a forward slash works there and elsewhere.
    std::ranges::replace(name, '\\', '/');
    return findIgnoringCase(gameFolder, pathFromUtf8(name));
}

bool isFile(FileSystem& fs, const fs::path& path) {
    // An error from kindOf counts as no file, the same as a folder does.
    const auto kind = fs.kindOf(path);
    return kind && *kind == EntryKind::RegularFile;
}

std::string resources(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " resource" : " resources");
}

// The order both lists are sorted by. inKey and inOverride must build their keys the same way,
// type before name, or the binary search goes wrong. std::tie holds references, so the entry has
// to outlive the result.
template <class T> auto byTypeAndName(const T& entry) {
    return std::tie(entry.type, entry.name);
}

} // namespace

// Moving takes the opened archives along; declaring the moves leaves the class without copy
// operations.
ResourceIndex::ResourceIndex(ResourceIndex&&) noexcept = default;
ResourceIndex& ResourceIndex::operator=(ResourceIndex&&) noexcept = default;
ResourceIndex::~ResourceIndex() = default;

// read reports the same failure on every attempt, so repeats are dropped here.
void ResourceIndex::note(std::string text) {
    if (std::ranges::find(notes_, text) == notes_.end())
        notes_.push_back(std::move(text));
}

ResourceIndex ResourceIndex::load(const fs::path& gameFolder, FileSystem& fs) {
    ResourceIndex index;
    index.fs_ = &fs;

    const fs::path keyPath = findIgnoringCase(gameFolder, "chitin.key");
    if (auto bytes = readWholeFile(fs, keyPath); !bytes) {
        index.note("chitin.key cannot be read (" + describeFailure(keyPath, bytes.error()) +
                   "): only the override folder's items and spells are known");
    } else {
        index.hasKey_ = true;
        KeyContents key = parseKey(*bytes);
        for (std::string& text : key.notes)
            index.note(std::move(text));
        index.bifs_.resize(key.bifs.size());
        std::vector<std::size_t> resourcesOf(key.bifs.size(), 0);
        // parseKey has dropped resources whose BIFF number is not in its list, so bif() needs no
        // range check here or in the lookups.
        for (const KeyResource& resource : key.resources)
            ++resourcesOf[resource.bif()];
        for (std::size_t i = 0; i < key.bifs.size(); ++i) {
            if (resourcesOf[i] == 0)
                continue; // never read, so never looked for
            fs::path path = bifPath(gameFolder, key.bifs[i].fileName);
            if (!isFile(fs, path)) {
                // The compressed form of the Enhanced Editions and Icewind Dale.
                fs::path compressed = path;
                // For data/Items.bif this tries data/Items.cbf, in the same folder and again
                // without regard to case.
                compressed.replace_extension(".cbf");
                compressed = findIgnoringCase(compressed.parent_path(), compressed.filename());
                if (isFile(fs, compressed))
                    path = compressed;
                else
                    path.clear();
            }
            if (path.empty())
                index.note(key.bifs[i].fileName + " (listed in chitin.key) is missing: its " +
                           resources(resourcesOf[i]) + " cannot be read");
            // An empty path is the mark by which contains, read and namesOf treat a BIFF's
            // resources as unavailable.
            index.bifs_[i].path = std::move(path);
        }
        // The last of a resource listed twice is the one read, as a later entry replaces
        // an earlier one.
        std::vector<KeyResource>& listed = key.resources;
        // A stable sort keeps entries of equal type and name in the KEY's order, so overwriting
        // kept.back() leaves the last. A, B, A as listed becomes A, A, B, and the second A
        // replaces the first.
        std::ranges::stable_sort(listed, {}, byTypeAndName<KeyResource>);
        std::vector<KeyResource> kept;
        kept.reserve(listed.size());
        std::size_t twice = 0;
        for (const KeyResource& resource : listed) {
            if (!kept.empty() && byTypeAndName(kept.back()) == byTypeAndName(resource)) {
                kept.back() = resource;
                ++twice;
            } else {
                kept.push_back(resource);
            }
        }
        if (twice > 0)
            index.note("chitin.key lists " + resources(twice) +
                       " twice: the last entry of each is read");
        index.keyResources_ = std::move(kept);
    }

    index.overrideFolder_ = findIgnoringCase(gameFolder, "override");
    if (auto names = fs.namesIn(index.overrideFolder_)) {
        std::ranges::sort(*names); // the same file is chosen on every run
        for (std::string& fileName : *names) {
            const fs::path asPath = pathFromUtf8(fileName);
            // extension() includes the dot, which the type table does not have, so it is cut off.
            const auto type =
                typeOfExtension(utf8Of(asPath.extension()).substr(asPath.has_extension() ? 1 : 0));
            const auto name = ResourceName::of(utf8Of(asPath.stem()));
            // Files that cannot be a resource are passed over without a note: those with an
            // unknown extension, as in readme.txt, or a stem of more than eight bytes.
            if (!type || !name || !asPath.has_extension())
                continue;
            index.overrideFiles_.push_back(OverrideFile{*name, *type, std::move(fileName)});
        }
        // Names that differ only in case give the same resource. SWORD.ITM sorts before sword.itm
        // above, this stable sort keeps that order and unique keeps the first of equals, so
        // SWORD.ITM is used.
        std::ranges::stable_sort(index.overrideFiles_, {}, byTypeAndName<OverrideFile>);
        const auto repeated =
            std::ranges::unique(index.overrideFiles_, {}, byTypeAndName<OverrideFile>);
        index.overrideFiles_.erase(repeated.begin(), repeated.end());
    }
    return index;
}

// The pointer leads into keyResources_, which load fills and the lookups and reads leave
// unchanged.
const KeyResource* ResourceIndex::inKey(const ResourceName& name, std::uint16_t type) const {
    const auto key = std::make_tuple(type, name);
    const auto found = std::ranges::lower_bound(keyResources_, key, {}, [](const KeyResource& r) {
        return std::make_tuple(r.type, r.name);
    });
    // lower_bound gives the first entry not below the key, which may be a neighbour, so type and
    // name are compared again.
    if (found == keyResources_.end() || found->type != type || found->name != name)
        return nullptr;
    return &*found;
}

const ResourceIndex::OverrideFile* ResourceIndex::inOverride(const ResourceName& name,
                                                             std::uint16_t type) const {
    const auto key = std::make_tuple(type, name);
    const auto found = std::ranges::lower_bound(overrideFiles_, key, {}, [](const OverrideFile& f) {
        return std::make_tuple(f.type, f.name);
    });
    if (found == overrideFiles_.end() || found->type != type || found->name != name)
        return nullptr;
    return &*found;
}

bool ResourceIndex::contains(const ResourceName& name, std::uint16_t type) const {
    // Nothing is opened here, so read can still fail for a resource reported as present.
    if (inOverride(name, type))
        return true;
    const KeyResource* resource = inKey(name, type);
    return resource && !bifs_[resource->bif()].path.empty();
}

std::expected<std::string, std::string> ResourceIndex::read(const ResourceName& name,
                                                            std::uint16_t type) {
    const std::string fileName = name.text() + "." + std::string(extensionOfType(type));
    if (const OverrideFile* file = inOverride(name, type)) {
        const fs::path path = overrideFolder_ / pathFromUtf8(file->fileName);
        // A failure here is final: an override file that cannot be read is not replaced by the
        // copy in a BIFF.
        auto bytes = readWholeFile(*fs_, path);
        if (!bytes)
            return std::unexpected(describeFailure(path, bytes.error()));
        return std::move(*bytes);
    }
    const KeyResource* resource = inKey(name, type);
    if (!resource)
        return std::unexpected(fileName + " is not in this game");
    Bif& bif = bifs_[resource->bif()];
    if (bif.path.empty())
        return std::unexpected(fileName + " is in a BIFF file that is missing");
    // Neither archive nor failure means the BIFF was not tried yet. A failed open is remembered in
    // failure, so later reads return the same text without another try.
    if (!bif.archive && bif.failure.empty()) {
        auto archive = BiffArchive::open(*fs_, bif.path);
        if (archive) {
            bif.archive = std::make_unique<BiffArchive>(std::move(*archive));
        } else {
            bif.failure = archive.error();
            note(archive.error());
        }
    }
    if (!bif.archive)
        return std::unexpected(bif.failure);
    auto bytes = bif.archive->read(resource->fileIndex());
    // A resource that cannot be read does not mark its BIFF as failed, so the others in it are
    // still tried.
    if (!bytes)
        note(bytes.error());
    return bytes;
}

std::vector<ResourceName> ResourceIndex::namesOf(std::uint16_t type) const {
    std::vector<ResourceName> names;
    for (const OverrideFile& file : overrideFiles_)
        if (file.type == type)
            names.push_back(file.name);
    for (const KeyResource& resource : keyResources_)
        if (resource.type == type && !bifs_[resource.bif()].path.empty())
            names.push_back(resource.name);
    // A name in both override and a BIFF occurs twice, and the two joined runs are not in order as
    // a whole. unique drops only equal neighbours, so the sort must come first.
    std::ranges::sort(names);
    const auto repeated = std::ranges::unique(names);
    names.erase(repeated.begin(), repeated.end());
    return names;
}

} // namespace tavrin
