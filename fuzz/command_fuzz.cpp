// Fuzz target: one command line through the interpreter, as program code
// runs it (control words, procedures, every ZIB\ command), with a fresh
// interpreter and dictionary per input. Kept out: shell escapes and commands
// that start programs, wait for a terminal or a window, or end the process,
// and file names outside the working directory (absolute paths, "..",
// logical names and environment variables), so that nothing beyond the
// working directory is written or deleted.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "interpreter/control/errors.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/delete.h"

namespace {

// The upper-cased words of a command line after the command itself.
std::string arguments(std::string_view line) {
    std::string rest(line.substr(std::min(line.find(' '), line.size())));
    for (char &c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return rest;
}

bool allowed_command(std::string_view language, std::string_view command, std::string_view line) {
    if (language.empty()) return false; // "$" shell escape
    if (language != "ZIB") return false; // GUI\ windows, VECTOR\ tasks
    static const std::string_view refused[] = {"SYSTEM", "EDIT", "PYTHON", "HELP", "PAUSE", "QUIT", "EXIT"};
    for (const auto r : refused)
        if (command == r) return false;
    const std::string rest = arguments(line);
    // A lock held by an earlier input ends the program, as it must.
    if (command == "ZIB" && rest.find("LOC") != std::string::npos) return false;
    // ZIB WAIT sleeps as long as it is told: slow by design, not a finding.
    if (command == "ZIB" && rest.find(" WA") != std::string::npos) return false;
    // A pause in a run without a terminal ends the program, as it must: ON
    // ERROR alone or with PAUSE would make the next error pause.
    if (command == "ON") {
        std::size_t words = 0;
        for (std::size_t i = 0; i < rest.size(); ++i)
            if (rest[i] != ' ' && (i == 0 || rest[i - 1] == ' ')) ++words;
        if (words <= 1 || rest.find("PAU") != std::string::npos) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    karven_fuzz_setup("command");
    zib_set_command_gate(allowed_command);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string line(reinterpret_cast<const char *>(data), size);
    line = line.substr(0, line.find_first_of("\n\r"));
    if (!karven_fuzz_safe_line(line)) return -1; // not added to the corpus
    zib_core_reset_for_tests();
    zib_errors.nerr[0] = -1; // errors continue: no pause level reading the terminal
    exec_program(line);
    del_ima_var();
    karven_fuzz_clean_work();
    return 0;
}
