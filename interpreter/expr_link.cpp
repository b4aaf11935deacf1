// How the expression code reaches the variable dictionary and the symbols.
#include "interpreter/core_symbol.h"
#include "interpreter/expr_common.h"
#include "interpreter/var_reference.h"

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

expr_variable_link expr_variables_default()
{
    expr_variable_link link;
    link.materialize = expr_link_materialize;
    link.descriptor = expr_link_descriptor;
    link.symbol = expr_link_symbol;
    link.release = expr_link_release;
    return link;
}
