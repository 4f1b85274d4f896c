// diff: the values that differ between two character or creature files.
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/usage.h"
#include "model/path_text.h"
#include "tables/field_changes.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace tavrin::cli {
namespace {

constexpr std::array kDiffOptions = {Option::Game, Option::Profile};

void printLines(const std::vector<FieldChange>& changes) {
    for (const FieldChange& change : changes)
        std::cout << change.key << ": " << change.before << " -> " << change.after << '\n';
}

void printJson(const std::vector<FieldChange>& changes) {
    std::cout << '[';
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FieldChange& change = changes[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"Field\": " << jsonString(change.key)
                  << ", \"Label\": " << jsonString(change.label)
                  << ", \"Old\": " << jsonString(change.before)
                  << ", \"New\": " << jsonString(change.after) << '}';
    }
    std::cout << (changes.empty() ? "]\n" : "\n]\n");
}

} // namespace

int diffCommand(std::span<const std::string> words) {
    std::vector<std::string> rest(words.begin(), words.end());
    const auto json = std::ranges::remove(rest, std::string_view("--json"));
    const bool asJson = !json.empty();
    rest.erase(json.begin(), json.end());
    const auto arguments = parseArguments(rest, kDiffOptions);
    if (!arguments || arguments->positional.size() != 2 || words.size() - rest.size() > 1)
        return usage();
    const auto texts = gameTextsFor(*arguments);
    if (!texts)
        return texts.error();
    const auto first = openFile(pathFromUtf8(arguments->positional[0]), *texts);
    if (!first)
        return first.error();
    const auto second = openFile(pathFromUtf8(arguments->positional[1]), *texts);
    if (!second)
        return second.error();
    const std::vector<FieldChange> changes =
        fieldChanges(first->record, second->record, ChangeScope::All);
    if (asJson)
        printJson(changes);
    else
        printLines(changes);
    return changes.empty() ? kSucceeded : kFailed;
}

} // namespace tavrin::cli
