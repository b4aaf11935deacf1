#pragma once
// The criteria of SELECT on the input observation list, shared by the in-list selection
// (miselinlist, texts "selInList:") and the list-file selection (misellist, texts "selList:"):
// one parser per keyword, a keep test per entry, the reports, and the pass that decides every
// entry before it moves the kept ones.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "karven/core/data/exclude_criteria.h"
#include "karven/core/record_types.h"

struct karven_sel_flavour {
    std::string_view prefix;  // "selInList:" or "selList:"
    bool list_file;  // the list-file selection's texts and keywords
};
inline constexpr karven_sel_flavour karven_sel_inlist{"selInList:", false};
inline constexpr karven_sel_flavour karven_sel_listfile{"selList:", true};

// A criterion ready for the pass.
struct karven_sel_criterion {
    std::function<void()> start;  // before the pass (a header line); may be empty
    // Whether entry j (0-based) is kept; setting code stops the pass.
    std::function<bool(std::size_t j, int &code)> keeps;
    // The count form for n kept entries, or the "No" form (none).
    std::function<void(std::int32_t n, bool none)> report;
    int none_code = 7;
    bool late = false;  // RMS and ROTATION: the list-file selection applies them last
};

// What a keyword of the command is.
// OF/POS, RED and OBJ exist in the list-file flavour only.
enum class karven_sel_word { object, criterion, inside, outside, ignored, redshift, obj };

// Recognises the keyword w of argument a (rows 1 to 22 of the criteria, INSIDE and OUTSIDE
// only named) and, for a criterion, reads its arguments into c. False with code set when the
// command ends. The list-file flavour knows no SYSTEM.
bool karven_sel_keyword(const karven_excl_args &args, std::int32_t a, std::string_view w,
                        const karven_sel_flavour &f, karven_sel_word &kind, karven_sel_criterion &c, int &code);
// The object-name criterion of the names collected.
karven_sel_criterion karven_sel_objects(const std::vector<std::string> &names, const karven_sel_flavour &f);

// The pass over the input list: decides every entry, then compacts the kept ones in their
// order. Nothing kept: the "No" form, its code, the list unchanged. A stop (the LAMBDA word,
// the RMS reading): its status, the list unchanged.
enum class karven_sel_outcome { kept, none, stopped };
karven_sel_outcome karven_sel_pass(karven_sel_criterion &c, int &code);

// The selection centre and box of INSIDE and OUTSIDE.
struct karven_sel_region {
    bool polygon = false;
    bool has_centre = false;  // /POSITION gave the centre
    double xc = 0, yc = 0, pac = 0;  // its position, degrees
    int system = 1;  // system code of the geometry
    double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;  // corners, arcseconds
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // absolute corners, degrees
    karven_mat3 matrix{};  // CURPRODIRMI
};
// Reads /POSITION (option opt) into the region; false with code set on a refusal.
bool karven_sel_position_option(const std::string &line, int opt, const karven_sel_flavour &f, karven_sel_region &r,
                                int &code);
// The projection centre of the data must be a position (without /POSITION): false with code 5.
bool karven_sel_centre_check(const karven_sel_flavour &f, int &code);
// Sets up the system, centre, matrix and absolute corners.
bool karven_sel_geometry(karven_sel_region &r, const karven_sel_flavour &f, int &code);
// The keep test of a position for the region; border kept by both.
bool karven_sel_in_region(const karven_sel_region &r, bool inside, double x, double y);
// The four corners for the reports (x in hours when equatorial), as 2I4 F6.2 each.
std::array<std::string, 4> karven_sel_corners(const karven_sel_region &r);
// Reads the region after the INSIDE or OUTSIDE keyword at argument a: nothing (the polygon),
// e, ex ey, or x1 y1 x2 y2 (three values end with 999); used is the number of values read.
// The in-list flavour writes the trace lines of INSIDE and stops INSIDE at the first negative
// extent; false with code set on a refusal.
bool karven_sel_read_region(const karven_excl_args &args, std::int32_t a, bool inside, const karven_sel_flavour &f,
                            karven_sel_region &r, std::int32_t &used, int &code);
