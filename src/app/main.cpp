/*
 * Turns the command line into an App run: a parse error goes to stderr with exit code 2, help
 * exits with 0, otherwise Run's result is returned.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, &error);
    if (!cl) {
        std::fprintf(stderr, "kfight: %s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    return App(std::move(*cl)).Run();
}
