// Creation of structures by users and by program code.
#include "interpreter/variables/structures.h"

#include <string>

#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"

namespace {

void create_structure(std::string_view name, bool global, bool user, bool &error) {
    zib_dictionary &d = zib_vardict;
    zib_varkey key;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    bool perr = false;
    zib_parse_dim(name, key, spec, true, perr);
    if (perr) {
        error = true;
        return;
    }
    if (spec.group[0].ndim != 0) {
        var_message(seve.e, "DEFINE", "Structure cannot have Dimensionality");
        error = true;
        return;
    }
    std::string sname(key.trimmed());
    if (!sname.empty() && sname.back() == '%') sname.pop_back();
    if (sname.size() > 52) {
        var_message(seve.e, "DEFINE", "STRUCTURE names must be at most 52 char");
        error = true;
        return;
    }
    if (!zib_checkstruct(sname, global)) {
        error = true;
        return;
    }
    if (d.var_level == 0) global = true;
    key.set(sname);
    key.level = global ? 0 : d.var_level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        var_message(seve.e, "DEFINE", "Variable " + sname + " already exists");
        error = true;
        return;
    }
    if (zib_hasins("DEFINE", d, key, slot) != 1) {
        error = true;
        return;
    }
    if (user) var_push_pointer(slot, global);
    zib_vardesc &desc = d.dicvar[slot].desc;
    desc = zib_vardesc{};
    desc.status = user ? zib_status_user : zib_status_program;
}

} // namespace

void zib_crestructure(std::string_view name, bool global, bool &error) {
    create_structure(name, global, true, error);
}

void zib_defstructure(std::string_view name, bool global, bool &error) {
    create_structure(name, global, false, error);
}
