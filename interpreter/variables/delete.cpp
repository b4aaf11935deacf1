// Deleting variables by name, structures with their members, the variables
// of a level when it ends, the image variables at the end of the run, and
// the dictionary itself.
#include "interpreter/variables/delete.h"

#include <cstring>
#include <string>
#include <vector>

#include "imageio/header/vorlan_header.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/header_members.h"
#include "interpreter/variables/image_variables.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"

namespace {

std::string detail_line(std::initializer_list<std::string> items) {
    std::string out;
    for (const std::string &s : items) {
        if (!out.empty()) out += ' ';
        out += s;
    }
    return out;
}

bool release_image(const zib_varentry &e, std::string_view routine) { return zib_release_image(e.desc, routine); }

// The texts of an image header live in its members until they go: bring
// them into the record before the members are deleted and the header is
// written back.
void keep_header_texts(const zib_varentry &e) {
    if (e.desc.header_addr != nullptr && !e.desc.readonly)
        zib_header_sync(*static_cast<vorlan_header *>(e.desc.header_addr));
}

} // namespace

void zap_alias(int slot) {
    zib_dictionary &d = zib_vardict;
    int p = 0;
    for (int i = 1; i <= d.nalias; ++i)
        if (d.alias[i] == slot) {
            p = i;
            break;
        }
    if (p == 0) {
        var_message(seve.e, "ZIB", "lost alias ...");
        return;
    }
    for (int i = p; i < d.nalias; ++i) {
        d.alias[i] = d.alias[i + 1];
        d.pointee[i] = d.pointee[i + 1];
        d.dicali[i] = d.dicali[i + 1];
    }
    d.alias[d.nalias] = 0;
    d.pointee[d.nalias] = 0;
    d.dicali[d.nalias].clear();
    d.nalias -= 1;
}

void del_alias(int slot, bool local) {
    zib_dictionary &d = zib_vardict;
    int i = 1;
    while (i <= d.nalias) {
        if (d.pointee[i] != slot) {
            ++i;
            continue;
        }
        const int a = d.alias[i];
        zap_alias(a);
        bool error = false;
        zib_zapvariable(a, true, local, error);
    }
}

void zib_delstructure(const zib_varkey &key, bool user, bool &error) {
    zib_dictionary &d = zib_vardict;
    std::vector<int> list;
    int n = 0;
    zib_haslis(d, list, n);
    const bool local = key.level != 0;
    std::string prefix(key.trimmed());
    if (prefix.empty() || prefix.back() != '%') prefix += '%';
    zib_varkey pkey;
    pkey.set(prefix);
    for (int slot : list) {
        zib_varentry &e = d.dicvar[slot];
        if (e.key.level != key.level) continue;
        if (e.key.trimmed().substr(0, prefix.size()) != prefix) continue;
        if (std::memcmp(e.key.name, pkey.name, zib_namelen) == 0) continue;
        const int h = e.desc.status;
        bool err = false;
        if (h == zib_status_program) {
            zib_zapvariable(slot, false, local, err);
        } else if (h == zib_status_alias) {
            zap_alias(slot);
            zib_zapvariable(slot, true, local, err);
        } else {
            if (h == zib_status_user) {
                // The interpreter's memory of a member goes back whoever
                // deletes the structure: nothing else would free it.
                if (user) del_alias(slot, local);
                if (e.desc.type != 0) {
                    zib_freemem(e.desc.addr);
                    e.desc.addr = nullptr;
                }
            } else if (user && h != zib_status_free) {
                if (h > 0) {
                    del_alias(slot, local);
                    keep_header_texts(e);
                    release_image(e, "DELETE");
                }
            }
            zib_zapvariable(slot, user, local, err);
        }
        if (err) {
            var_message(seve.e, "DELETE", "Error ZAP in zib_delstructure for " + std::string(e.key.field()));
            error = true;
        }
    }
}

void zib_delvariable(std::string_view name, bool user, bool &error) {
    zib_dictionary &d = zib_vardict;
    zib_varkey key;
    key.set(var_trim(name));
    key.level = d.var_level;
    int slot = 0;
    bool local = false;
    if (d.maxvar > 0 && zib_hasfin(d, key, slot) == 1) {
        local = d.var_level != 0;
    } else if (d.maxvar > 0 && d.var_level != 0) {
        key.level = 0;
        if (zib_hasfin(d, key, slot) != 1) slot = 0;
        local = false;
    }
    if (slot == 0) {
        if (user) {
            var_message(seve.e, "DELETE", "No such variable " + std::string(name));
            error = true;
        }
        return;
    }
    zib_varentry &e = d.dicvar[slot];
    const int s = e.desc.status;
    bool unstack = user;
    if (s == zib_status_alias) {
        zap_alias(slot);
        unstack = true;
    } else if (s == zib_status_user) {
        del_alias(slot, local);
        if (e.desc.type != 0) {
            zib_freemem(e.desc.addr);
            e.desc.addr = nullptr;
        } else {
            bool err = false;
            zib_delstructure(e.key, user, err);
            if (err) var_message(seve.f, "DELETE", "Error deleting structure " + std::string(name));
        }
    } else if (s > 0) {
        del_alias(slot, local);
        keep_header_texts(e);
        bool err = false;
        zib_delstructure(e.key, user, err);
        release_image(e, "DELETE");
    } else if (s == zib_status_program) {
        if (user) {
            var_message(seve.e, "DELETE", "Program defined variables are protected");
            var_message(seve.r, "DELETE", detail_line({std::to_string(s), std::to_string(slot), std::string(name)}));
            error = true;
            return;
        }
        if (e.desc.header_addr != nullptr) {
            bool err = false;
            zib_delstructure(e.key, false, err);
        } else if (e.desc.type == 0) {
            bool err = false;
            zib_delstructure(e.key, false, err);
            if (err) var_message(seve.f, "DELETE", "Error deleting structure " + std::string(name));
        }
        unstack = false;
    } else if (s == zib_status_scratch || s == -2 || s == -3 || s == -4 || s == zib_status_free) {
        var_message(seve.e, "DELETE", "Unexpected variable status on delete");
        var_message(seve.e, "DELETE", detail_line({std::to_string(s), std::to_string(slot), std::string(name)}));
        error = true;
        return;
    } else {
        var_message(seve.e, "DELETE", "Unknown variable status code on delete");
        var_message(seve.e, "DELETE", detail_line({std::to_string(s), std::to_string(slot)}));
        error = true;
        return;
    }
    zib_zapvariable(slot, unstack, local, error);
}

void erase_variables() {
    zib_dictionary &d = zib_vardict;
    const int level = d.var_level;
    const int base = (level >= 1 && level <= zib_maxlevel) ? d.var_macro[level] : 0;
    for (int h = d.var_n; h > base; --h) {
        const int slot = d.var_pointer[h];
        if (slot == 0) {
            var_message(seve.e, "VARIABLE", "Lost variable in ERASE_VARIABLES");
            continue;
        }
        zib_varentry &e = d.dicvar[slot];
        const int s = e.desc.status;
        if (s == zib_status_alias) {
            zap_alias(slot);
        } else if (s == zib_status_user) {
            if (e.desc.type != 0) {
                zib_freemem(e.desc.addr);
                e.desc.addr = nullptr;
            } else {
                bool err = false;
                zib_delstructure(e.key, true, err);
                if (err) var_message(seve.f, "VARIABLE", "Error deleting structure " + std::string(e.key.field()));
            }
        } else if (s > 0) {
            keep_header_texts(e);
            bool err = false;
            zib_delstructure(e.key, true, err);
            release_image(e, "VARIABLE");
        } else if (s == zib_status_program) {
            var_message(seve.e, "VARIABLE", "Program defined variables are global");
            var_message(seve.e, "VARIABLE", detail_line({std::string(e.key.trimmed()), std::to_string(slot)}));
        } else if (s == zib_status_free) {
        } else if (s >= -4 && s <= -1) {
            var_message(seve.e, "VARIABLE", "Unexpected variable status on delete");
            var_message(seve.e, "VARIABLE",
                        detail_line({std::to_string(s), std::string(e.key.trimmed()), std::to_string(slot)}));
        } else {
            var_message(seve.e, "VARIABLE", "Unknown variable status code on return");
            var_message(seve.e, "VARIABLE", std::to_string(s));
        }
        e.desc.status = zib_status_free;
        zib_varkey key = e.key;
        zib_hasdel(d, key);
        var_forget_pointer(slot);
    }
    for (int h = base + 1; h <= d.var_n; ++h) d.var_pointer[h] = 0;
    d.var_n = base;
    d.var_level = level > 0 ? level - 1 : 0;
}

void del_ima_var() {
    zib_dictionary &d = zib_vardict;
    for (int h = d.var_g; h <= d.maxvar; ++h) {
        const int slot = d.var_pointer[h];
        if (slot == 0) continue;
        zib_varentry &e = d.dicvar[slot];
        const int s = e.desc.status;
        if (s == zib_status_user) {
            if (e.desc.type != 0) {
                zib_freemem(e.desc.addr);
                e.desc.addr = nullptr;
            } else {
                bool err = false;
                zib_delstructure(e.key, false, err);
                if (err) var_message(seve.f, "VARIABLE", "Error deleting structure " + std::string(e.key.field()));
            }
        } else if (s > 0) {
            keep_header_texts(e);
            bool err = false;
            zib_delstructure(e.key, false, err);
            if (!release_image(e, "VARIABLE") || err)
                var_message(seve.f, "VARIABLE", "Error deleting image " + std::string(e.key.field()));
        } else if (s == zib_status_program || s == zib_status_alias || s == zib_status_free) {
        } else if (s >= -3 && s <= -1) {
            var_message(seve.e, "VARIABLE", "Unexpected variable status on delete");
            var_message(seve.e, "VARIABLE",
                        detail_line({std::to_string(s), std::to_string(slot), std::string(e.key.trimmed()),
                                     "at level", std::to_string(e.key.level)}));
        } else {
            var_message(seve.e, "VARIABLE", "Unknown variable status code on exit");
            var_message(seve.e, "VARIABLE", std::to_string(s));
        }
        e.desc.status = zib_status_free;
    }
}

void zib_free_variable() {
    zib_dictionary &d = zib_vardict;
    // Interpreter memory still held by user variables (locals of levels that
    // were never left, members of structures) goes back with the dictionary.
    for (int s = 1; s <= d.maxvar; ++s) {
        zib_varentry &e = d.dicvar[s];
        if (e.desc.status == zib_status_user && e.desc.type != 0) zib_freemem(e.desc.addr);
        e.desc.status = zib_status_free;
    }
    const int lunsav = d.lunsav;
    const std::string savcom = d.savcom;
    const int lsavcom = d.lsavcom;
    d = zib_dictionary{};
    d.lunsav = lunsav;
    d.savcom = savcom;
    d.lsavcom = lsavcom;
}
