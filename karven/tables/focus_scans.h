#pragma once
// The built-in table of focus scans, looked up by a raw file's scan identifier.
#include "karven/core/text.h"

#include <string_view>

// For a scan of the table: purpose "focus", the comment, the count, the index
// and the axis. status: 0, or 1 no file name, 2 no scan identifier.
void mcsetfmpars(std::string_view filename, int length, karven_text<80> &purpose, karven_text<80> &comment,
                 int &count, int &index, karven_text<1> &axis, int &status);
