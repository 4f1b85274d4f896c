/*
 * Runs the command-line program as a child process on POSIX systems and collects its exit status
 * and both output streams. The streams go to files in a scratch folder, not pipes, so a child that
 * prints a lot never blocks on a reader. The parent polls until the child ends or the deadline
 * passes, then reads the files.
 */
#include "tests/cli/cli_runner.h"

#include "tests/model/builders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tavrin::testing {
namespace {

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        // A changed name is dropped here whatever its new value; the loop below adds it back
        // unless that value is empty.
        if (!changes.contains(entry.substr(0, entry.find('='))))
            variables.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            variables.push_back(name + "=" + value);
    return variables;
}

// The pointers borrow the strings' buffers, so `texts` must outlive them unchanged. The closing
// null is how posix_spawn finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

CliRun runCli(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment) {
    const TempDir outputs;
    const std::string out = (outputs / "out").string();
    const std::string err = (outputs / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argv = {TAVRIN_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environmentWith(environment);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, TAVRIN_CLI, &actions, nullptr, pointersTo(argv).data(),
                                    pointersTo(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start tavrin-cli: ") + std::strerror(spawned));
    // A program that waits for ever (a FIFO opened for reading) is killed and fails the test.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With WNOHANG, waitpid returns 0 while the child still runs.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // SIGKILL cannot be caught, so this wait is short; it reaps the child and leaves a
            // status that WIFEXITED rejects, giving -1.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputs / "out"),
            readFile(outputs / "err")};
}

} // namespace tavrin::testing
