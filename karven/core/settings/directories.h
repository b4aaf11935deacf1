#pragma once
// Input and output directories, the default extension of file names and the
// title line of a scan.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Gives the name (name[0..length)) the extension (without its dot): mode 1
// keeps an extension the last path element already has, any other mode
// replaces it. A closing double quote stays last. error 1 ("setExt: The
// resulting name is too long") when the result does not fit in name.
void misetext(std::span<char> name, std::int32_t &length, std::string_view extension, int mode, int &error);
// Title line of the current scan from its header: source, scan number,
// telescope, date, receiver and backend.
void misettitle();
