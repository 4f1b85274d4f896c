// tavrin-cli backup and restore: the window's two buttons, their questions asked on standard
// input (or all answered Yes to All by --yes), their messages printed.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "model/backup_run.h"
#include "model/copy_folder.h"
#include "model/file_system.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::cli {
namespace {

constexpr std::string_view kYesNo = "[y/n]";
// ask compares its choices with this text to learn which kind of question it has, so a replace
// question must be passed this constant and a plain one kYesNo.
constexpr std::string_view kReplaceChoices = "[y/a/n/c]";

// A message's lines, parted by CR LF in the window, as lines of the terminal.
std::string lines(std::string_view text) {
    // Every CR goes, and so do the LFs at the end, since the callers put their own line end or
    // prompt there: "Done.\r\n\r\n" comes out as "Done.".
    std::string out;
    for (const char c : text)
        if (c != '\r')
            out += c;
    while (out.ends_with('\n'))
        out.pop_back();
    return out;
}

void print(std::ostream& out, const BackupMessage& message) {
    out << lines(message.text) << '\n';
}

enum class Answer { Yes, YesToAll, No, Cancel };

// Every question on standard error, its answer a line of standard input: y(es), a(ll), n(o) or
// c(ancel); the end of the input answers No, and Cancel to "replace?".
class ConsolePrompts final : public BackupPrompts, public CopyQuestions {
public:
    explicit ConsolePrompts(bool yesToAll) : yesToAll_(yesToAll) {}

    bool confirm(const BackupMessage& question) override {
        return ask(question, kYesNo, Answer::No) == Answer::Yes;
    }
    void tell(const BackupMessage& message) override {
        print(message.icon == BackupIcon::None ? std::cout : std::cerr, message);
    }

    bool createFolder(const std::filesystem::path& folder) override {
        return ask(folderQuestion(folder), kYesNo, Answer::No) == Answer::Yes;
    }
    ReplaceAnswer replaceFile(const std::filesystem::path& existing) override {
        switch (ask(replaceQuestion(existing), kReplaceChoices, Answer::Cancel)) {
        case Answer::Yes:
            return ReplaceAnswer::Yes;
        case Answer::YesToAll:
            return ReplaceAnswer::YesToAll;
        case Answer::No:
            return ReplaceAnswer::No;
        case Answer::Cancel:
            break;
        }
        return ReplaceAnswer::Cancel;
    }
    bool copying(std::size_t, std::size_t, const std::filesystem::path&) override { return true; }
    void failed(const std::filesystem::path& file, std::error_code error) override {
        print(std::cerr, copyFailure(file, error));
    }

private:
    Answer ask(const BackupMessage& question, std::string_view choices, Answer atEnd) {
        // With --yes nothing is printed and standard input is not read.
        if (yesToAll_)
            return choices == kReplaceChoices ? Answer::YesToAll : Answer::Yes;
        std::cerr << lines(question.text) << ' ' << choices << ' ' << std::flush;
        std::string line;
        // The prompt left its line open, so a line end is written before the fallback answer is
        // returned.
        if (!std::getline(std::cin, line)) {
            std::cerr << '\n';
            return atEnd;
        }
        // Folds just A to Z, whatever the locale: "YES" matches "yes". Blanks are kept, so "y "
        // matches nothing and counts as No.
        std::ranges::transform(line, line.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
        if (line == "y" || line == "yes")
            return Answer::Yes;
        // "a" and "c" count where the prompt offers them; typed at a [y/n] question they fall
        // through to No.
        if ((line == "a" || line == "all") && choices == kReplaceChoices)
            return Answer::YesToAll;
        if ((line == "c" || line == "cancel") && choices == kReplaceChoices)
            return Answer::Cancel;
        // An empty or unknown line is No and the question is not repeated, so a typing slip cannot
        // agree to anything.
        return Answer::No;
    }

    bool yesToAll_;
};

int run(std::span<const std::string> words, BackupEnd (*what)(const BackupJob&)) {
    std::vector<std::string> rest;
    bool yes = false;
    for (const std::string& word : words) {
        // parseArguments knows no --yes, so the first one is taken out here, wherever it stands. A
        // second stays in rest, is refused there and ends in the usage text.
        if (word == "--yes" && !yes)
            yes = true;
        else
            rest.push_back(word);
    }
    constexpr std::array kOptions = {Option::Game, Option::Profile};
    const auto arguments = parseArguments(rest, kOptions);
    if (!arguments || !arguments->positional.empty())
        return usage();
    const auto game = gameTextsFor(*arguments);
    if (!game)
        return game.error();
    ConsolePrompts prompts(yes);
    FileSystem& fs = realFileSystem();
    // One ConsolePrompts answers both the job's questions and those of the folder copy. The lambda
    // holds fs and prompts by reference, so both must live until the call returns.
    const BackupEnd end =
        what({fs, prompts,
              [&](const CopyRequest& request) { return copyFolderFiles(fs, request, prompts); },
              game->characters});
    // Any end but Complete gives exit status 1, so a script can tell a full run from one that
    // stopped short.
    return end == BackupEnd::Complete ? kSucceeded : kFailed;
}

} // namespace

int backupCommand(std::span<const std::string> words) {
    return run(words, backUpCharacters);
}

int restoreCommand(std::span<const std::string> words) {
    return run(words, restoreCharacters);
}

} // namespace tavrin::cli
