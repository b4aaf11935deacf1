// Array arguments of plotting commands.
#include "plotting/kernel/arrays.h"

#include <algorithm>
#include <iostream>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/references.h"
#include "plotting/kernel/state.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
// Element count of a descriptor: its size in 4-byte words, halved for the
// 8-byte types.
std::int64_t element_count(const zib_vardesc &d) {
    return (d.type == zib_type_dble || d.type == zib_type_long) ? d.size / 2 : d.size;
}

// Looks a variable up and converts it; the look-up's copy is released when
// the conversion made another one.
bool fetch(std::string_view rname, std::string_view name, int type, zib_vardesc &inca, bool &error) {
    zib_vardesc found_desc;
    bool found = false;
    zib_materialize(name, found_desc, found);
    if (!found) {
        kurvo_message(seve.e, rname, "Unknown variable " + std::string(name));
        error = true;
        return false;
    }
    zib_incarnate_desc(type, found_desc, inca, error);
    if (error) {
        zib_volatile(found_desc);
        return false;
    }
    if (zib_notsamedesc(found_desc, inca)) zib_volatile(found_desc);
    return true;
}

void check_count(std::string_view rname, const zib_vardesc &inca, std::int64_t &count) {
    const std::int64_t have = element_count(inca);
    if (count == 0) {
        count = have;
    } else if (have != count) {
        kurvo_message(seve.w, rname, "Arrays have different sizes");
        count = std::min(count, have);
    }
}
} // namespace

void get_incarnation(std::string_view command, const std::string &line, int &type, std::int64_t &n,
                     zib_vardesc &xcopy, zib_vardesc &ycopy, bool &error) {
    const bool named = zib_narg(0) >= 2;
    std::string xname = "X", yname = "Y";
    if (named) {
        xname = arg_ke(line, 0, 1, 64, true, error);
        if (!error) yname = arg_ke(line, 0, 2, 64, true, error);
        if (error) return;
    }
    zib_vardesc xf, yf;
    bool found = false;
    zib_materialize(xname, xf, found);
    if (!found) {
        kurvo_message(seve.e, command, "Unknown variable " + xname);
        error = true;
        return;
    }
    found = false;
    zib_materialize(yname, yf, found);
    if (!found) {
        kurvo_message(seve.e, command, "Unknown variable " + yname);
        zib_volatile(xf);
        error = true;
        return;
    }
    if (type == 0) type = (xf.type == zib_type_real && yf.type == zib_type_real) ? zib_type_real : zib_type_dble;
    bool e = false;
    zib_incarnate_desc(type, xf, xcopy, e);
    if (e) {
        std::cout << "Error! " << xname << std::endl;
        zib_volatile(xf);
        zib_volatile(yf);
        error = true;
        return;
    }
    zib_incarnate_desc(type, yf, ycopy, e);
    if (e) {
        if (zib_notsamedesc(xf, xcopy)) zib_volatile(xcopy);
        zib_volatile(xf);
        zib_volatile(yf);
        error = true;
        return;
    }
    const std::int64_t nx = desc_nelem(xcopy), ny = desc_nelem(ycopy);
    n = std::min(nx, ny);
    if (nx != ny) kurvo_message(seve.w, command, "Arrays have different sizes");
    if (zib_notsamedesc(xf, xcopy)) zib_volatile(xf);
    if (zib_notsamedesc(yf, ycopy)) zib_volatile(yf);
}

void get_same_inca(std::string_view rname, const std::string &line, int iopt, int iarg, int type,
                   std::int64_t &count, zib_vardesc &inca, bool &error) {
    const std::string name = arg_ke(line, iopt, iarg, 64, true, error);
    if (error) return;
    if (!fetch(rname, name, type, inca, error)) return;
    check_count(rname, inca, count);
}

void get_kurvo_inca(std::string_view rname, std::string_view name, int type, std::int64_t &count,
                    zib_vardesc &inca, bool &error) {
    if (!fetch(rname, name, type, inca, error)) return;
    if (kurvo_xyz.nxy != 0) {
        // The buffers' count, but never beyond the variable's own size.
        count = kurvo_xyz.nxy;
        const std::int64_t have = element_count(inca);
        if (have != count) {
            kurvo_message(seve.w, rname, "Arrays have different sizes");
            count = std::min(count, have);
        }
        return;
    }
    check_count(rname, inca, count);
}
