/*
 * Runs the command-line program as a child process on Windows and collects its exit code and both
 * output streams. Windows takes one command line and one environment block instead of lists, so
 * the helpers quote and join the words and lay out the variables first. The child writes to two
 * inherited file handles, and the files are read once it has ended.
 */
#include "tests/cli/cli_runner.h"

#include "model/ascii_case.h"
#include "model/path_text.h"
#include "tests/model/builders.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavrin::testing {
namespace {

std::wstring wide(std::string_view utf8) {
    return pathFromUtf8(utf8).native();
}

// tavrin-cli.exe stands beside the test program.
std::filesystem::path cliProgram() {
    std::wstring name(32768, L'\0');
    // The call returns the length without the closing zero, so the resize cuts the buffer to the
    // path itself.
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return std::filesystem::path(name).parent_path() / "tavrin-cli.exe";
}

// One word of a command line, as CommandLineToArgvW and the C runtime split it again.
std::wstring quoted(const std::wstring& word) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only in front of a quote: there each is doubled and one more
        // escapes the quote, so one backslash and a quote become three backslashes and a quote.
        // Before other characters they stay as they are, as in C:\x.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// This process's environment with the changes, as a block of zero-ended entries.
std::wstring environmentWith(const std::map<std::string, std::string>& changes) {
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        bool changed = false;
        // The search for "=" starts at 1 because Windows keeps entries whose names begin with "=",
        // such as "=C:". Names are compared without regard to case, as Windows does.
        for (const auto& change : changes)
            changed = changed || equalIgnoringAsciiCase(text.substr(0, text.find(L'=', 1)),
                                                        std::wstring_view(wide(change.first)));
        if (!changed)
            block.append(text).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    for (const auto& [name, value] : changes)
        if (!value.empty())
            block.append(wide(name + "=" + value)).push_back(L'\0');
    // An empty entry, this extra zero, ends the block.
    block.push_back(L'\0');
    return block;
}

// A file the child writes its output to.
HANDLE inheritedOutput(const std::filesystem::path& file) {
    // TRUE makes the handle inheritable; CreateProcessW must also be told to pass handles on.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

CliRun runCli(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment) {
    const TempDir outputs;
    HANDLE out = inheritedOutput(outputs / "out");
    HANDLE err = inheritedOutput(outputs / "err");
    const std::filesystem::path program = cliProgram();
    // Kept in a variable because CreateProcessW may write into the command line it is given.
    std::wstring commandLine = quoted(program.native());
    for (const std::string& argument : arguments)
        commandLine += L" " + quoted(wide(argument));
    std::wstring variables = environmentWith(environment);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                        variables.data(), nullptr, &startup, &child);
    // Taken before the CloseHandle calls, which could replace the error code.
    const DWORD error = GetLastError();
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        // Ends the test at once with the line scripts/wine-run.sh starts a test again on: a
        // start that failed is Wine's fault, never the test's.
        const std::string reason = std::system_category().message(static_cast<int>(error));
        std::fprintf(stderr, "\nWine did not start tavrin-cli.exe: %s\n", reason.c_str());
        // _Exit need not flush open streams, so the line is pushed out first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return {static_cast<int>(status), readFile(outputs / "out"), readFile(outputs / "err")};
}

} // namespace tavrin::testing
