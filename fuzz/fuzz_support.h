#pragma once
// Shared set-up of the fuzz targets: a private working directory that is
// also the home directory, the unit tests' logical-name dictionaries, the
// library messages silenced and standard output sent to /dev/null.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Prepares the process once (call from LLVMFuzzerInitialize).
void karven_fuzz_setup(const char *target);

// Writes the input into a file of the working directory; answers its path.
std::string karven_fuzz_file(const char *name, const std::uint8_t *data, std::size_t size);

// Releases every image slot still bound (and its memory slots).
void karven_fuzz_release_images();
// Removes what an input left in the working directory (the home directory's
// dictionary and folders stay, emptied).
void karven_fuzz_clean_work();
// False for a command line that could name a file outside the working
// directory (absolute paths, "..", logical names, environment variables),
// reach the shell or read the terminal (/PROMPT).
bool karven_fuzz_safe_line(std::string_view line);
// A freshly built interpreter that has run the given command lines.
void karven_fuzz_interpreter(std::initializer_list<const char *> lines);
