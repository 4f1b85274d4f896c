#include <cstdio>
#include <span>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage: tavrin-cli [--help | --version]\n"
    "\n"
    "Reads and changes Baldur's Gate II character (.chr) and creature (.cre) files.\n";

int usage(std::FILE* stream, int status) {
    std::fputs(kUsage.data(), stream);
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() == 2 && std::string_view(args[1]) == "--help")
        return usage(stdout, 0);
    if (args.size() == 2 && std::string_view(args[1]) == "--version") {
        std::puts("tavrin-cli " TAVRIN_VERSION);
        return 0;
    }
    return usage(stderr, 2);
}
