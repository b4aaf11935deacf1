#pragma once
// The inner parts of EXCLUDE shared by its two sources: the argument access of the running
// command, and a parsed criterion as the pass over the list uses it.
#include <cstdint>
#include <functional>
#include <string>

#include "system/format.h"

// Arguments of the running command (option 0); each reader fails with code 999 after the
// interpreter has reported why.
struct karven_excl_args {
    const std::string &line;
    std::int32_t narg;

    bool keyword(std::int32_t a, std::string &word, int &code) const;  // capitals
    bool text(std::int32_t a, std::string &word, int &code) const;  // as typed
    bool real(std::int32_t a, double &value, int &code) const;
    bool integer(std::int32_t a, std::int32_t &value, int &code) const;
};

// A criterion ready for the pass.
struct karven_excl_criterion {
    // Before the pass (a header line); may be empty.
    std::function<void()> start;
    // Decides entry j (0-based): true to remove it. Setting code stops the pass.
    std::function<bool(std::size_t j, int &code)> removes;
    // The report for n entries removed, or the refusal when every entry would go.
    std::function<void(std::int32_t n, bool refused)> report;
    int refusal_code = 7;
};

// The head of a report line: "exclInList:" and the count in I5, or "exclInList: No".
std::string karven_excl_head(std::int32_t n, bool refused);
// True for a skydip entry (its procedure begins with "sky"), which positions never remove.
bool karven_excl_skydip(std::size_t j);

// The criteria of positions, hour angle and noise, their arguments read from argument a + 1 on
// (a is the keyword's). False with code set when the command ends during parsing.
bool karven_excl_box(const karven_excl_args &args, std::int32_t a, bool inside, karven_excl_criterion &c, int &code);
bool karven_excl_ha(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code);
bool karven_excl_rms(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code);
