#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavrin::testing {

struct CliRun {
    int status = -1; // the exit status, -1 when the program did not exit within 20 seconds
    std::string out; // standard output
    std::string err; // standard error
};

// Runs the built tavrin-cli, killing it after 20 seconds, with these arguments (no shell between),
// the environment changed by `environment` (a value of "" removes the variable).
CliRun runCli(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment = {});

} // namespace tavrin::testing
