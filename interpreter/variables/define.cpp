// DEFINE and DELETE, the member copy of DEFINE STRUCTURE /LIKE, aliases and
// the renaming of variables.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/internal.h"
#include "interpreter/variables/commands.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/header_members.h"
#include "interpreter/variables/image_variables.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "interpreter/variables/structures.h"
#include "system/lun.h"

namespace {

// Puts a "*n" length text into a name: before its first "[", else at its end.
void insert_length(std::string &name, const std::string &length_text) {
    if (length_text.empty() || name.find('*') != std::string::npos) return;
    const std::size_t b = name.find('[');
    if (b == std::string::npos) name += length_text;
    else name.insert(b, length_text);
}

// The default integer kind of DEFINE INTEGER and LET /NEW INTEGER.
int integer_kind() { return zibcmd_settings.zibinteger; }

// DEFINE TABLE, IMAGE, HEADER and UVTABLE: name, file and status word in
// triples from argument 2 on, each name followed by the /LIKE dimensions.
void define_files(std::string_view line, const std::string &keyword, const std::string &dims, bool global,
                  bool &error) {
    int trim = 0;
    if (zib_present(3, 0)) {
        trim = -10;
        if (zib_narg(3) >= 1) {
            zib_i4(line, 3, 1, trim, true, error);
            if (error) return;
            if (trim == 0 || trim < -7 || trim > 7) {
                var_message(seve.e, "DEFINE /TRIM", "Invalid trim value, must be in range [-7,-1] or [1,7]");
                error = true;
                return;
            }
        }
    }
    const std::string ext = keyword == "TABLE" ? ".tab" : keyword == "UVTABLE" ? ".uvt" : ".qdf";
    const int nargs = zib_narg(0);
    for (int i = 2; i <= nargs; i += 3) {
        const std::string name = arg_ke(line, 0, i, 132, true, error) + dims;
        if (error) return;
        const std::string given = arg_ch(line, 0, i + 1, 512, true, error);
        if (error) return;
        const std::string mode = arg_ke(line, 0, i + 2, 12, true, error);
        if (error) return;
        std::string file = "*";
        if (given != "*") zib_parse_file(given, "", ext, file);
        int rank = trim;
        if (keyword == "TABLE") {
            rank = 2;
            zib_define_table(name, file, mode, global, rank, error);
        } else if (keyword == "IMAGE") {
            zib_define_image(name, file, mode, global, rank, error);
        } else if (keyword == "HEADER") {
            zib_define_header(name, file, mode, global, rank, error);
        } else {
            rank = 0;
            zib_define_uvtable(name, file, mode, global, rank, error);
        }
        if (error) return;
    }
}

} // namespace

int varcmd_integer_kind() { return integer_kind(); }
void varcmd_insert_length(std::string &name, const std::string &length_text) { insert_length(name, length_text); }

void zib_define_likevar(const zib_vardesc &desc, std::string &text) { text = var_dims_text(desc); }

void zib_define_likestruct(std::string_view name, std::string_view like, const std::vector<int> &list, bool global,
                           bool &error) {
    std::string prefix(var_trim(like));
    if (prefix.empty() || prefix.back() != '%') prefix += '%';
    std::vector<int> kept;
    for (int s : list)
        if (zib_vardict.dicvar[static_cast<std::size_t>(s)].key.trimmed().substr(0, prefix.size()) == prefix)
            kept.push_back(s);
    for (int s : kept) {
        const zib_varentry e = zib_vardict.dicvar[static_cast<std::size_t>(s)];
        const std::string member(e.key.trimmed().substr(prefix.size()));
        if (member.empty() || member.find('%') != std::string::npos) continue;
        const std::string target = std::string(var_trim(name)) + "%" + member;
        if (e.desc.type != 0) {
            std::string dims;
            zib_define_likevar(e.desc, dims);
            std::string full = target;
            if (e.desc.type > 0) full += "*" + std::to_string(e.desc.type);
            zib_defvariable(e.desc.type > 0 ? 0 : e.desc.type, full + dims, global, error);
        } else {
            zib_crestructure(target, global, error);
            if (!error) zib_define_likestruct(target, e.key.trimmed(), kept, global, error);
        }
        if (error) return;
    }
}

void zib_define(std::string_view line, bool &error) {
    static const std::vector<std::string> keywords = {"REAL",    "DOUBLE",  "INTEGER", "LONG",   "LOGICAL", "CHARACTER",
                                                      "COMPLEX", "TABLE",   "STRUCTURE", "IMAGE", "HEADER",  "FUNCTION",
                                                      "COMMAND", "FITS",    "UVTABLE", "ALIAS",  "LANGUAGE"};
    std::string word = arg_ke(line, 0, 1, 24, true, error);
    if (error) return;
    std::string length_text;
    if (const std::size_t star = word.find('*'); star != std::string::npos) {
        length_text = word.substr(star);
        word.resize(star);
    }
    std::string keyword;
    int index = 0;
    core_ambigs("DEFINE", word, keyword, index, keywords, error);
    if (error) return;
    if (!length_text.empty() && keyword != "CHARACTER") {
        var_message(seve.e, "DEFINE " + keyword, " *Length not supported");
        error = true;
        return;
    }
    const bool global = zib_present(1, 0) || zib_vardict.var_level == 0;
    const int nargs = zib_narg(0);
    if (keyword == "FUNCTION") {
        const std::string head = arg_ke(line, 0, 2, 512, true, error);
        if (error) return;
        std::string formula = arg_ch(line, 0, 3, 132, true, error);
        if (error) return;
        for (char &c : formula) c = var_upper(c);
        zib_def_expr(head, static_cast<int>(head.size()), formula, static_cast<int>(formula.size()), error);
        return;
    }
    if (keyword == "LANGUAGE") {
        const std::string name = arg_ke(line, 0, 2, 132, true, error);
        if (error) return;
        const std::string help = arg_ch(line, 0, 3, 512, false, error);
        if (error) return;
        zib_define_language(name, help, error);
        return;
    }
    if (keyword == "COMMAND") {
        const std::string name = arg_ke(line, 0, 2, 132, true, error);
        if (error) return;
        const std::string text = arg_ch(line, 0, 3, 132, true, error);
        if (error) return;
        const std::string help = arg_ch(line, 0, 4, 512, false, error);
        if (error) return;
        zib_loadcom(help, name, text, 1, error);
        return;
    }
    if (keyword == "ALIAS") return zib_alias(line, global, error);
    if (keyword == "FITS") {
        var_message(seve.e, "DEFINE", "DEFINE " + keyword + ": not available in this build");
        error = true;
        return;
    }
    std::string like;
    if (zib_present(2, 0)) {
        like = arg_ke(line, 2, 1, 132, true, error);
        if (error) return;
    }
    if (keyword == "STRUCTURE") {
        for (int i = 2; i <= nargs; ++i) {
            const std::string name = arg_ke(line, 0, i, 132, true, error);
            if (error) return;
            zib_crestructure(name, global, error);
            if (error) return;
            if (!like.empty()) {
                std::vector<int> list;
                int n = 0;
                zib_haslis(zib_vardict, list, n);
                std::string sname(var_trim(name));
                if (!sname.empty() && sname.back() == '%') sname.pop_back();
                zib_define_likestruct(sname, like, list, global, error);
                if (error) return;
            }
        }
        return;
    }
    std::string dims;
    if (!like.empty()) {
        zib_vardesc d;
        bool found = true;
        zib_materialize(like, d, found);
        if (!found) {
            var_message(seve.e, "DEFINE /LIKE", "No such variable " + like);
            error = true;
            return;
        }
        if (d.type == 0) {
            zib_volatile(d);
            const std::string data = like + "%DATA";
            found = true;
            zib_materialize(data, d, found);
            if (!found) {
                var_message(seve.e, "DEFINE /LIKE", "No variable " + data);
                error = true;
                return;
            }
        }
        zib_define_likevar(d, dims);
        zib_volatile(d);
    }
    if (keyword == "TABLE" || keyword == "IMAGE" || keyword == "HEADER" || keyword == "UVTABLE")
        return define_files(line, keyword, dims, global, error);
    static const int codes[] = {zib_type_real, zib_type_dble, 0, zib_type_long, zib_type_logi, 0, zib_type_cplx};
    const int type = keyword == "INTEGER" ? integer_kind() : codes[index - 1];
    for (int i = 2; i <= nargs; ++i) {
        std::string name = arg_ke(line, 0, i, 132, true, error);
        if (error) return;
        insert_length(name, length_text);
        name += dims;
        zib_defvariable(type, name, global, error);
        if (error) return;
    }
}

void zib_delete(std::string_view line, bool &error) {
    if (zib_narg(0) > 0) var_message(seve.e, "DELETE", "Delete arguments must come after the option");
    const bool sym = zib_present(1, 0), var = zib_present(2, 0), fun = zib_present(3, 0);
    if (sym) {
        if (var || fun) {
            var_message(seve.e, "DELETE", "Incompatible options");
            error = true;
            return;
        }
        for (int i = 1; i <= zib_narg(1); ++i) {
            const std::string name = arg_ke(line, 1, i, 64, true, error);
            if (error) return;
            zib_delsymbol(name, error);
            if (error) {
                var_message(seve.e, "DELETE", "Symbol " + name + " not deleted");
                return;
            }
        }
        return;
    }
    if (!var) {
        if (!fun) {
            var_message(seve.e, "DELETE", "Missing option");
            error = true;
            return;
        }
        for (int i = 1; i <= zib_narg(3); ++i) {
            const std::string name = arg_ke(line, 3, i, 64, true, error);
            if (error) return;
            zib_del_expr(name, static_cast<int>(name.size()), error);
            if (error) return;
        }
        return;
    }
    if (fun) {
        var_message(seve.e, "DELETE", "Incompatible options");
        error = true;
        return;
    }
    for (int i = 1; i <= zib_narg(2); ++i) {
        const std::string name = arg_ch(line, 2, i, 64, true, error);
        if (error) return;
        zib_delvariable(name, true, error);
        if (error) {
            var_message(seve.e, "DELETE", "Variable " + name + " not deleted");
            return;
        }
    }
}

// ---- aliases ------------------------------------------------------------------

void zib_alias(std::string_view line, bool global, bool &error) {
    const std::string name = arg_ch(line, 0, 2, 64, true, error);
    if (error) return;
    const std::string target = arg_ch(line, 0, 3, 128, true, error);
    if (error) return;
    zib_def_alias(name, target, global, error);
}

void zib_def_alias(std::string_view name_in, std::string_view text, bool global, bool &error) {
    zib_dictionary &d = zib_vardict;
    zib_varkey tkey;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    spec.allow_range = true;
    spec.allow_empty = true;
    spec.allow_second_group = true;
    zib_parse_dim(text, tkey, spec, true, error);
    if (error) return;
    tkey.level = global ? 0 : d.var_level;
    int tslot = 0;
    if (zib_hasfin(d, tkey, tslot) != 1 && !global) {
        tkey.level = 0;
        if (zib_hasfin(d, tkey, tslot) == 1) global = true;
    }
    if (tslot == 0) {
        var_message(seve.e, "DEFINE", "Pointee Variable " + std::string(tkey.trimmed()) + " does not exist");
        error = true;
        return;
    }
    const zib_vardesc target = d.dicvar[static_cast<std::size_t>(tslot)].desc;
    if (target.status == zib_status_alias) {
        var_message(seve.e, "DEFINE", "An alias can not point to another alias");
        error = true;
        return;
    }
    std::string name(var_strip(name_in));
    if (!zib_checkstruct(name, global)) {
        error = true;
        return;
    }
    bool verr = false;
    zib_validname(name, verr);
    if (verr) {
        var_message(seve.e, "DEFINE", "Invalid variable name " + name);
        error = true;
        return;
    }
    const int level = global ? 0 : d.var_level;
    zib_varkey key;
    key.set(name);
    key.level = level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        var_message(seve.e, "DEFINE", "Variable " + std::string(key.trimmed()) + " already exists");
        error = true;
        return;
    }
    // The part must lie in the target's memory as it is: a copy would stop
    // following the target.
    zib_vardesc part;
    bool xerr = false;
    extract_descr(part, target, spec.group, tkey.trimmed(), false, 0, xerr);
    if (xerr) {
        zib_volatile(part);
        var_message(seve.e, "DEFINE", "Alias target " + std::string(var_strip(text)) + " is not contiguous in memory");
        error = true;
        return;
    }
    if (zib_hasins("DEFINE", d, key, slot) != 1) {
        error = true;
        return;
    }
    var_push_pointer(slot, level == 0);
    part.status = zib_status_alias;
    d.dicvar[static_cast<std::size_t>(slot)].desc = part;
    // The pointee: the variable itself, or the image variable whose header
    // holds the member.
    int pointee = tslot;
    const std::string ttext(tkey.trimmed());
    if (const std::size_t pc = ttext.find('%'); pc != std::string::npos) {
        zib_varkey head;
        head.set(ttext.substr(0, pc));
        head.level = tkey.level;
        int hs = 0;
        if (zib_hasfin(d, head, hs) == 1 && d.dicvar[static_cast<std::size_t>(hs)].desc.status > 0) pointee = hs;
    }
    d.nalias += 1;
    d.alias[static_cast<std::size_t>(d.nalias)] = slot;
    d.pointee[static_cast<std::size_t>(d.nalias)] = pointee;
    zib_varkey &ak = d.dicali[static_cast<std::size_t>(d.nalias)];
    ak.set(var_strip(text));
    ak.level = level;
}

// ---- renaming -------------------------------------------------------------------

namespace {

// Moves the entry of slot to the name new_name at the same level; answers the new slot.
int move_entry(int slot, const std::string &new_name, bool global, bool &error) {
    zib_dictionary &d = zib_vardict;
    zib_varkey key;
    key.set(new_name);
    key.level = d.dicvar[static_cast<std::size_t>(slot)].key.level;
    int ns = 0;
    if (zib_hasins("LET /REPLACE", d, key, ns) != 1) {
        error = true;
        return 0;
    }
    d.dicvar[static_cast<std::size_t>(ns)].desc = d.dicvar[static_cast<std::size_t>(slot)].desc;
    zib_varkey old = d.dicvar[static_cast<std::size_t>(slot)].key;
    const bool stacked = var_pop_pointer(slot, !global);
    zib_hasdel(d, old);
    d.dicvar[static_cast<std::size_t>(slot)].desc = zib_vardesc{};
    if (stacked) var_push_pointer(ns, global);
    // The alias list names entries by slot: follow the move.
    for (int i = 1; i <= d.nalias; ++i) {
        if (d.alias[static_cast<std::size_t>(i)] == slot) d.alias[static_cast<std::size_t>(i)] = ns;
        if (d.pointee[static_cast<std::size_t>(i)] == slot) d.pointee[static_cast<std::size_t>(i)] = ns;
    }
    return ns;
}

// Rewrites the recorded target text of the aliases that point at one of
// the moved entries: the old name at its head becomes the new one.
void rename_alias_texts(const std::string &old_name, const std::string &new_name, const std::vector<int> &moved) {
    zib_dictionary &d = zib_vardict;
    for (int i = 1; i <= d.nalias; ++i) {
        const int p = d.pointee[static_cast<std::size_t>(i)];
        if (std::find(moved.begin(), moved.end(), p) == moved.end()) continue;
        zib_varkey &k = d.dicali[static_cast<std::size_t>(i)];
        const std::string t(k.trimmed());
        if (t.compare(0, old_name.size(), old_name) != 0) continue;
        const char next = t.size() > old_name.size() ? t[old_name.size()] : ' ';
        if (next != ' ' && next != '%' && next != '[') continue;
        const int keep = k.level;
        k.set(new_name + t.substr(old_name.size()));
        k.level = keep;
    }
}

} // namespace

void rename_variable(std::string_view old_in, std::string_view new_in, bool &error) {
    zib_dictionary &d = zib_vardict;
    std::string old_name(var_strip(old_in)), new_name(var_strip(new_in));
    if (old_name.empty()) {
        var_message(seve.e, "LET /REPLACE", "Empty input variable name");
        error = true;
        return;
    }
    if (old_name.back() == '%') old_name.pop_back();
    if (!new_name.empty() && new_name.back() == '%') new_name.pop_back();
    zib_varkey key;
    key.set(old_name);
    key.level = d.var_level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) != 1) {
        key.level = 0;
        if (zib_hasfin(d, key, slot) != 1) slot = 0;
    }
    if (slot == 0) {
        var_message(seve.e, "LET /REPLACE", "No such variable " + old_name);
        error = true;
        return;
    }
    const int level = key.level;
    const bool global = level == 0;
    const zib_vardesc desc = d.dicvar[static_cast<std::size_t>(slot)].desc;
    if (desc.status == zib_status_program) {
        var_message(seve.e, "LET /REPLACE", "Program-defined variables can not be renamed");
        error = true;
        return;
    }
    zib_varkey nkey;
    nkey.set(new_name);
    nkey.level = level;
    int ns = 0;
    if (zib_hasfin(d, nkey, ns) == 1) {
        var_message(seve.e, "LET /REPLACE", "Variable " + new_name + " already exists");
        error = true;
        return;
    }
    if (const std::size_t pc = new_name.rfind('%'); pc != std::string::npos && pc > 0) {
        zib_varkey parent;
        parent.set(new_name.substr(0, pc));
        parent.level = level;
        int ps = 0;
        if (zib_hasfin(d, parent, ps) != 1) {
            var_message(seve.e, "LET /REPLACE", "Structure " + std::string(parent.trimmed()) + " does not exist");
            error = true;
            return;
        }
    }
    if (desc.status == zib_status_alias) {
        var_message(seve.e, "LET /REPLACE", "Aliases can not be renamed");
        error = true;
        return;
    }
    const bool with_members = (desc.status == zib_status_user && desc.type == 0) || desc.status > 0;
    // Every new member name is checked before anything changes.
    std::vector<int> members;
    if (with_members) {
        std::vector<int> list;
        int n = 0;
        zib_haslis(d, list, n);
        const std::string prefix = old_name + "%";
        for (int s : list) {
            const zib_varentry &e = d.dicvar[static_cast<std::size_t>(s)];
            if (e.key.level != level || e.key.trimmed().substr(0, prefix.size()) != prefix) continue;
            const std::string nn = new_name + "%" + std::string(e.key.trimmed().substr(prefix.size()));
            if (nn.size() > zib_namelen) {
                var_message(seve.e, "LET /REPLACE", "Member name " + nn + " is too long");
                error = true;
                return;
            }
            zib_varkey mk;
            mk.set(nn);
            mk.level = level;
            int ms = 0;
            if (zib_hasfin(d, mk, ms) == 1) {
                var_message(seve.e, "LET /REPLACE", "Variable " + nn + " already exists");
                error = true;
                return;
            }
            members.push_back(s);
        }
        if (d.pfvar[26] == 0) {
            var_message(seve.e, "LET /REPLACE", "Too many variables, set ZIB_MAXVAR to more than " +
                                                   std::to_string(d.maxvar) + " in your $HOME/.zun.dico");
            error = true;
            return;
        }
    }
    std::vector<int> moved;
    moved.push_back(move_entry(slot, new_name, global, error));
    const std::string prefix = old_name + "%";
    for (std::size_t i = 0; i < members.size() && !error; ++i) {
        const int s = members[i];
        const std::string nn =
            new_name + "%" + std::string(d.dicvar[static_cast<std::size_t>(s)].key.trimmed().substr(prefix.size()));
        moved.push_back(move_entry(s, nn, global, error));
    }
    rename_alias_texts(old_name, new_name, moved);
}
