// rawscan: writes synthetic raw scans from scenario files.
//   rawscan [-o DIR] SCENARIO...     ("-" reads a scenario from standard input)
// Each file goes into DIR (default: the current directory) under the name the
// scenario gives; its path is printed on standard output.
#include <cstring>
#include <iostream>
#include <string>

#include "rawscan.h"

int main(int argc, char **argv) {
    std::string dir = ".";
    int written = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            dir = argv[++i];
            continue;
        }
        if (a == "-h" || a == "--help") {
            std::cout << "usage: rawscan [-o DIR] SCENARIO...\n";
            return 0;
        }
        rawscan::Scenario s;
        std::string error;
        const bool ok =
            a == "-" ? rawscan::parse_scenario(std::cin, s, error) : rawscan::read_scenario_file(a, s, error);
        if (!ok) {
            std::cerr << "rawscan: " << error << '\n';
            return 2;
        }
        const std::string path = rawscan::write_rawscan_in(s, dir, error);
        if (path.empty()) {
            std::cerr << "rawscan: " << a << ": " << error << '\n';
            return 1;
        }
        std::cout << path << '\n';
        ++written;
    }
    if (written == 0) {
        std::cerr << "usage: rawscan [-o DIR] SCENARIO...\n";
        return 2;
    }
    return 0;
}
