// A small stand-in for an interactive program, used by the end-to-end
// runner's self-test: it prompts, echoes, writes files and shows volatile fields.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) std::cout << "arg " << argv[i] << "\n";
    std::string line;
    const bool tty = isatty(STDIN_FILENO);
    for (;;) {
        std::cout << "FAKE> " << std::flush;
        if (!std::getline(std::cin, line)) break;
        if (!tty) std::cout << line << "\n";
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "say") {
            std::string rest;
            std::getline(words, rest);
            std::cout << rest.substr(rest.empty() ? 0 : 1) << "\n";
        } else if (verb == "write") {
            std::string name, text;
            words >> name;
            std::getline(words, text);
            std::ofstream(name) << text.substr(text.empty() ? 0 : 1) << "\n";
        } else if (verb == "volatile") {
            char buf[64];
            std::time_t now = std::time(nullptr);
            std::strftime(buf, sizeof buf, "%d-%b-%Y %H:%M:%S", std::localtime(&now));
            std::cout << "date " << buf << " pid " << getpid() << " dir " << getenv("HOME") << "\n";
        } else if (verb == "list") {
            // The files of the current directory, sorted.
            std::vector<std::string> names;
            for (const auto &e : std::filesystem::directory_iterator("."))
                if (e.is_regular_file()) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            for (const auto &n : names) std::cout << n << "\n";
        } else if (verb == "exit") {
            int code = 0;
            words >> code;
            return code;
        } else if (!verb.empty()) {
            std::cerr << "E-FAKE,  Unknown command " << verb << "\n";
        }
    }
    std::cout << "\n";
    return 0;
}
