// The type queries of variables that the interpreter core uses.
#include "interpreter/variables/handlers.h"

#include <string>

#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"

void zib_examine_strtype_byname(std::string_view name, bool global_only, bool verbose, std::string &word,
                                bool &error) {
    zib_varkey key;
    key.set(var_strip(name));
    int slot = 0;
    if (global_only) {
        key.level = 0;
        zib_hasfin(zib_vardict, key, slot);
    } else {
        slot = zib_findvar(key);
    }
    if (slot == 0) {
        if (verbose) var_message(2, "EXAMINE", "No such variable " + std::string(var_strip(name)));
        error = true;
        return;
    }
    const int type = zib_vardict.dicvar[slot].desc.type;
    switch (type) {
    case zib_type_real: word = "REAL"; break;
    case zib_type_dble: word = "DOUBLE"; break;
    case zib_type_inte: word = "INTEGER"; break;
    case zib_type_long: word = "LONG"; break;
    case zib_type_logi: word = "LOGICAL"; break;
    case zib_type_cplx: word = "COMPLEX"; break;
    case 0: word = "STRUCTURE"; break;
    default:
        if (type > 0) word = "CHARACTER*" + std::to_string(type);
        else {
            if (verbose) var_message(2, "EXAMINE", "Unknown variable type " + std::to_string(type));
            error = true;
        }
    }
}

void l_type_to_string(std::int64_t count, const zib_logical *values, std::string &text) {
    text.clear();
    for (std::int64_t i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += values[i] ? "YES" : "NO";
    }
}
