#pragma once
// Quoting of file names for later command lines.
#include <span>

// Encloses name(1..n) in double quotes when it holds a slash or a
// semicolon (the interpreter's option and command separators), n growing by
// 2; otherwise nothing changes. The field's size is the room. No room:
// "adQuota: Can't put the name into QUOTAS", flag 1. A name that would need
// quotes but holds a double quote or a control character cannot be quoted
// safely: "adQuota: Can't quote the name: " and the name, flag 1. The name
// is unchanged on failure.
void miadquota(std::span<char> name, int &n, int &flag);
