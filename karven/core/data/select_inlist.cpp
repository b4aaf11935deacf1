// SELECT on the input observation list: one criterion of the command, the entries that meet
// it kept in their order, the list's variables defined again over them.
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/buffers/list_variables.h"
#include "karven/core/data/select.h"
#include "karven/core/data/select_criteria.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/report.h"
#include "karven/core/vocabulary.h"

namespace {

constexpr int opt_position = karven_opt("SELECT", "POSITION");
constexpr int opt_range = karven_opt("SELECT", "RANGE");

bool skydip(std::size_t j) { return karven_obslist.olobsproc[j].view().substr(0, 3) == "sky"; }

// INSIDE or OUTSIDE of the in-list selection: the entries in (out of) the region and the
// skydips.
karven_sel_criterion position_criterion(const karven_sel_region &r, bool inside) {
    karven_sel_criterion c;
    c.keeps = [r, inside](std::size_t j, int &) {
        return skydip(j) || karven_sel_in_region(r, inside, karven_obslist.olxposcd[j], karven_obslist.olyposcd[j]);
    };
    const auto corner = karven_sel_corners(r);
    const bool polygon = r.polygon;
    c.report = [corner, polygon, inside](std::int32_t n, bool none) {
        const std::string count = none ? std::string() : zfmt_string("(I5)", {static_cast<int>(n)});
        if (polygon) {
            const std::string where = inside ? " OBJECTS with POSITIONS within the polygon selected"
                                             : " OBJECTS with POSITIONS outside the polygon selected";
            mimessage3((none ? std::string("selInList: No") : "selInList:" + count) + where);
            return;
        }
        const std::string xs = corner[0] + " to" + corner[1], ys = corner[2] + " to" + corner[3];
        if (inside && none) {
            mimessage3("selInList: No OBJECTS with POSITIONS from" + xs + " in X");
            mimessage3("           and" + ys + " in Y selected");
            return;
        }
        const std::string h = none ? std::string("selInList: No") : "selInList:" + count;
        mimessage3(h + (inside ? " OBJECTS with POSITIONS from" : " OBJECTS with POSITIONS outside") + xs);
        mimessage3("           in X and" + ys + " in Y selected");
    };
    c.none_code = 7;
    return c;
}

}  // namespace

void miselinlist(const std::string &line, int &error) {
    auto &d = karven_defs;
    const karven_sel_flavour &f = karven_sel_inlist;
    karven_sel_region region;
    int code = 0;
    d.iopt = opt_position;
    if (zib_present(opt_position, 0) && !karven_sel_position_option(line, opt_position, f, region, code)) {
        error = code;
        return;
    }
    d.iopt = opt_range;
    if (zib_present(opt_range, 0)) {
        mimessage3("selInList: Option RANGE is invalid in this context");
        error = 1;
        return;
    }
    d.iopt = 0;
    d.narg = zib_narg(0);
    if (d.narg < 1) {
        mimessage3("selInList: Don't know what to SELECT");
        error = 1;
        return;
    }
    const karven_excl_args args{line, d.narg};
    std::vector<std::string> objects;
    karven_sel_criterion c;
    bool criterion = false;
    for (std::int32_t a = 1; a <= d.narg && !criterion; ++a) {
        d.iarg = a;
        std::string w;
        if (!args.keyword(a, w, code)) {
            error = code;
            return;
        }
        karven_sel_word kind = karven_sel_word::object;
        if (!karven_sel_keyword(args, a, w, f, kind, c, code)) {
            error = code;
            return;
        }
        if (kind == karven_sel_word::object) {
            if (objects.size() == 9) {
                mimessage3("selInList: Only 9 OBJECT NAMEs possible");
                error = 5;
                return;
            }
            std::string text;
            if (!args.text(a, text, code)) {
                error = code;
                return;
            }
            objects.push_back(std::move(text));
            continue;
        }
        criterion = true;
        if (kind == karven_sel_word::inside || kind == karven_sel_word::outside) {
            const bool inside = kind == karven_sel_word::inside;
            std::int32_t used = 0;
            if (!karven_sel_read_region(args, a, inside, f, region, used, code) ||
                !karven_sel_geometry(region, f, code)) {
                error = code;
                return;
            }
            if (inside)
                karven_terminal_line("*", {"1: iRdat", static_cast<int>(d.irdat), " iSyst2",
                                           static_cast<int>(karven_coord.isyst2), " iSystI", region.system});
            c = position_criterion(region, inside);
        }
    }
    if (!criterion) c = karven_sel_objects(objects, f);
    midelvarol();
    switch (karven_sel_pass(c, code)) {
    case karven_sel_outcome::kept: midefvarol(error); break;
    case karven_sel_outcome::none: error = code; break;
    case karven_sel_outcome::stopped: {
        // The list is as it was: its variables are defined again.
        int defined = 0;
        midefvarol(defined);
        error = code;
        break;
    }
    }
}
