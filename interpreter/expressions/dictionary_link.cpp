// How the expression code reaches the variable dictionary and the symbols.
#include "interpreter/core/state.h"
#include "interpreter/core/symbols.h"
#include "interpreter/expressions/common.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"

bool expr_link_materialize(std::string_view reference, zib_vardesc &desc)
{
    bool found = false; // no parser messages: an unknown name is the caller's to report
    zib_materialize(reference, desc, found);
    return found;
}

bool expr_link_descriptor(std::string_view reference, zib_vardesc &desc)
{
    bool found = false;
    zib_descriptor(reference, desc, found);
    return found;
}

bool expr_link_symbol(std::string_view name, std::string &translation)
{
    bool error = false;
    zib_getsymbol(name, translation, error);
    return !error;
}

void expr_link_release(zib_vardesc &desc) { zib_volatile(desc); }

// Type and read-only flag of the variable a reference names; implicit index
// variables made by the parse are deleted again.
bool expr_link_vtype(std::string_view reference, int &type, bool &readonly, bool &error)
{
    zib_varkey key;
    zib_subscript_spec spec;
    spec.allow_range = true;
    spec.allow_empty = true;
    spec.allow_implicit = true;
    spec.allow_second_group = true;
    int implicit[zib_maxdims] = {};
    bool err = false;
    zib_parse_var(reference, key, spec, implicit, err);
    if (err) return false;
    const int slot = zib_findvar(key);
    if (slot > 0) {
        const zib_vardesc &d = zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc;
        if (spec.group[0].ndim > d.ndim) {
            expr_message(2, "LET", "Too many dimensions for variable " + std::string(reference));
            error = true;
        } else {
            type = d.type;
            readonly = d.readonly;
        }
    }
    for (int i = 0; i < zib_maxdims; ++i) {
        if (implicit[i] > 0) {
            bool ignored = false;
            zib_zapvariable(implicit[i], true, true, ignored);
        }
    }
    return slot > 0;
}

expr_variable_link expr_variables_default()
{
    expr_variable_link link;
    link.materialize = expr_link_materialize;
    link.descriptor = expr_link_descriptor;
    link.symbol = expr_link_symbol;
    link.release = expr_link_release;
    link.vtype = expr_link_vtype;
    return link;
}
