#pragma once
// Shared set-up of the fuzz targets: a private working directory that is
// also the home directory, the unit tests' logical-name dictionaries, the
// library messages silenced and standard output sent to /dev/null.
#include <cstddef>
#include <cstdint>
#include <string>

// Prepares the process once (call from LLVMFuzzerInitialize).
void karven_fuzz_setup(const char *target);

// Writes the input into a file of the working directory; answers its path.
std::string karven_fuzz_file(const char *name, const std::uint8_t *data, std::size_t size);
