#pragma once
// Pieces of the observation-list criteria that SELECT and EXCLUDE share: name lists with their
// matching and printing, ranges, the lambda word of an entry, the procedure names of TYPE, the
// sexagesimal corners of the position reports, and the rms of an entry's data file read again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "karven/core/data/exclude_criteria.h"
#include "karven/core/message.h"
#include "karven/core/record_types.h"

namespace karven_crit {

inline bool begins(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

struct list_name {
    std::string text;  // as stored (a prefix name without its star)
    std::size_t length = 0;
    bool whole = true;
};

// How a list of names is read and printed.
struct name_rules {
    const char *missing;  // no name
    const char *too_many;  // more than 9
    bool star_prefix;  // a final "*" makes a prefix name; printed one character longer
};

// A name as typed: a final "*" makes it a prefix name.
list_name star_name(std::string text);
// Reads the names from argument a + 1 to the last one (at most 9): the message and code 4
// when there is none or more than nine.
bool read_names(const karven_excl_args &args, std::int32_t a, const name_rules &rules, std::vector<list_name> &names,
                int &code);
// The names as a report prints them, each followed by ", ": with one character more (the star
// or a blank), or at their compared length (at least one character).
std::string printed(const std::vector<list_name> &names, bool one_more, bool at_least_one = false);

// Whole names: the field equals the name, trailing blanks ignored; prefix names: the field
// begins with the stored characters (never past the field).
template <std::size_t N> bool name_matches(const karven_text<N> &field, const list_name &n) {
    if (n.whole) return field.trimmed() == std::string_view(n.text).substr(0, n.length);
    return n.length <= N ? field.view().substr(0, n.length) == std::string_view(n.text).substr(0, n.length) : false;
}

// The first L characters of the field (blank beyond its width) equal the name's.
template <std::size_t N> bool leading_matches(const karven_text<N> &field, std::string_view name) {
    std::string f(field.view());
    if (f.size() < name.size()) f.resize(name.size(), ' ');
    return std::string_view(f).substr(0, name.size()) == name;
}

template <class T> struct range {
    T lo{}, hi{};
};

// Reads "lower [upper]" after argument a; a missing first number prints the message.
template <class T>
bool read_range(const karven_excl_args &args, std::int32_t a, const char *missing, int missing_code, range<T> &r,
                int &code) {
    if (a + 1 > args.narg) {
        if (*missing != '\0') mimessage3(missing);
        code = missing_code;
        return false;
    }
    const auto read = [&](std::int32_t k, T &v) {
        if constexpr (std::is_same_v<T, double>)
            return args.real(k, v, code);
        else
            return args.integer(k, v, code);
    };
    if (!read(a + 1, r.lo)) return false;
    r.hi = r.lo;
    if (a + 2 <= args.narg && !read(a + 2, r.hi)) return false;
    return true;
}

// The lambda word of an entry read as a real in free format; false when it is not a number.
bool lambda_number(std::string_view word, double &value);

struct band {
    const char *name;
    bool has_range;
    double lo, hi;
};
inline constexpr std::array<band, 5> bands{{{"J", true, 1.19, 1.21},
                                            {"H", true, 1.64, 1.65},
                                            {"K", true, 2.19, 2.21},
                                            {"L", false, 0, 0},
                                            {"M", false, 0, 0}}};
// The band named by the word, or nullptr.
const band *find_band(std::string_view word);

// The first word of entry j's lambda text; false with status set (and "<prefix> Status ="
// on the terminal) when the text holds none.
bool entry_lambda_word(std::size_t j, std::string_view prefix, std::string_view &word, int &status);

// TYPE: "OO", "O_..." and "O-..." stand for the procedure o-o, "PO..." and "SC..." for poi.
void type_word(list_name &n);

// A corner value as whole units, minutes and seconds (2I4, F6.2).
std::string sexagesimal(double value);

// RMS of the data: the method switches in the order L, M, P, else the pixels' mean.
enum class rms_method { mean, list, median, ps };
// The RMS criterion's words after its keyword at argument a: "<" or ">", the value, then the
// method letters L, M, P and B or W with the bin count. Refusals: the missing text (prefix
// first) or "<prefix> Don't understand: <word>", code 1.
struct rms_request {
    std::string sign;
    double value = 0, bins = 0;
    rms_method method = rms_method::mean;
};
bool read_rms(const karven_excl_args &args, std::int32_t a, std::string_view prefix, std::string_view missing,
              rms_request &r, int &code);
// Reads the file of entry j (from 0) into the data buffers with the fixed read options; the
// messages begin with the prefix. status non-zero on failure (reported).
void read_entry(std::size_t j, std::string_view prefix, int &status);
// The rms of the data just read by the method.
void data_rms(rms_method method, double bins, std::size_t j, double &rms, int &status);

}  // namespace karven_crit
