// Header structure variables: the members of an image header record, the
// text copies they lie on, the read-only switch of LET /STATUS and the
// DEFINE HEADER worker.
#include "interpreter/variables/header_members.h"

#include <algorithm>
#include <array>
#include <exception>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imageio/header/vorlan_header.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "system/keyword.h"

namespace {

constexpr std::size_t text_width = 12;
constexpr std::size_t max_header_name = 52;

using text12 = std::array<char, text_width>;

// The texts of one header record as its members see them: blank-padded
// copies and the values they had at the last exchange with the record.
enum text_index { t_unit, t_code1, t_system = t_code1 + 7, t_source, t_line, t_count };

struct header_texts {
    vorlan_header *header = nullptr;
    std::string prefix;                // member prefix, "%" included
    int level = 0;
    std::array<text12, t_count> text{};
    std::array<text12, t_count> seen{};
    std::vector<text12> tel, tel_seen; // telescope names; never resized once members exist
    const vorlan_telescope *tel_base = nullptr;
};

std::vector<std::unique_ptr<header_texts>> mirrors;

// NAME%RDONLY of variables with a dictionary entry: one logical per slot,
// kept equal to the entry's read-only flag by zib_changeheader.
std::unique_ptr<zib_logical[]> rdonly_words;
int rdonly_capacity = 0;

// NAME%RDONLY of zib_def_header: constants.
zib_logical constant_true{true};
zib_logical constant_false{false};

text12 padded(std::string_view s) {
    text12 t;
    t.fill(' ');
    std::memcpy(t.data(), s.data(), std::min(s.size(), text_width));
    return t;
}

std::string unpadded(const text12 &t) {
    std::size_t n = text_width;
    while (n > 0 && (t[n - 1] == ' ' || t[n - 1] == '\0')) --n;
    return std::string(t.data(), n);
}

std::string &record_text(vorlan_header &h, int i) {
    if (i == t_unit) return h.unit;
    if (i >= t_code1 && i < t_code1 + 7) return h.code[static_cast<std::size_t>(i - t_code1)];
    if (i == t_system) return h.system;
    if (i == t_source) return h.source;
    return h.line;
}

// One text in step: a change through the member wins over a change in the
// record since the last exchange.
void exchange(text12 &text, text12 &seen, std::string &record) {
    if (text != seen) {
        record = unpadded(text);
        seen = text;
    } else if (record != unpadded(seen)) {
        text = padded(record);
        seen = text;
    }
}

int telescope_count(const vorlan_header &h) {
    const int n = h.vrl.nteles;
    const int have = static_cast<int>(h.vrl.teles.size());
    return std::max(0, std::min(n, have));
}

int find_entry(std::string_view name, int level) {
    zib_varkey key;
    key.set(name);
    key.level = level;
    int slot = 0;
    return zib_hasfin(zib_vardict, key, slot) == 1 ? slot : 0;
}

// A copy is in use while its UNIT member still lies on it.
bool alive(const header_texts &m) {
    const int slot = find_entry(m.prefix + "UNIT", m.level);
    return slot != 0 && zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc.addr == m.text[t_unit].data();
}

// Copies whose members are gone and which point at `header`: forgotten,
// without passing anything on (the record is being mapped afresh).
void forget_dead_mirrors(const vorlan_header *header) {
    std::erase_if(mirrors, [header](const std::unique_ptr<header_texts> &m) {
        return m->header == header && !alive(*m);
    });
}

// ---- member definition ----------------------------------------------------------

struct definer {
    std::string prefix;
    int level = 0;
    bool any_error = false;

    bool def(std::string_view member, void *address, int type, int ndim, std::int64_t d1, std::int64_t d2,
             bool readonly) {
        const std::int64_t dims[zib_maxdims] = {d1, d2, 1, 1, 1, 1, 1};
        std::int64_t n = 1;
        for (int i = 0; i < ndim; ++i) n *= dims[i];
        bool e = false;
        zib_def_avar(prefix + std::string(member), address, type, zib_type_words(type, n), ndim, dims, readonly,
                     level, e);
        if (e) any_error = true;
        return !e;
    }
    bool inte(std::string_view m, std::int32_t &v, bool ro) { return def(m, &v, zib_type_inte, 0, 1, 1, ro); }
    bool real(std::string_view m, float &v, bool ro) { return def(m, &v, zib_type_real, 0, 1, 1, ro); }
    bool dble(std::string_view m, double &v, bool ro) { return def(m, &v, zib_type_dble, 0, 1, 1, ro); }
    bool longv(std::string_view m, std::int64_t &v, bool ro) { return def(m, &v, zib_type_long, 0, 1, 1, ro); }
    bool text(std::string_view m, text12 &t, bool ro) {
        return def(m, t.data(), static_cast<int>(text_width), 0, 1, 1, ro);
    }
};

// Inserts a structure entry made by program code (status 0, type 0). The
// members' owner may have no entry of its own (zib_def_header), so the parent
// check of user structures does not apply.
bool def_structure(const std::string &name, int level) {
    zib_varkey key;
    key.set(name);
    key.level = level;
    int slot = 0;
    if (zib_hasfin(zib_vardict, key, slot) == 1) {
        var_message(seve.e, "VARIABLE", "Variable " + name + " already exists");
        return false;
    }
    if (zib_hasins("VARIABLE", zib_vardict, key, slot) != 1) return false;
    zib_vardesc &desc = zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc;
    desc = zib_vardesc{};
    desc.status = zib_status_program;
    return true;
}

const char *const uv_members[] = {"NCHAN", "NVISI", "NSTOKES", "NATOM", "BASEMIN", "BASEMAX", "VERSION_UV"};

const char *const plain_members[] = {
    "VERSION_QDF", "TYPE_QDF", "GENE",   "NDIM",    "DIM",     "CONVERT", "BLAN",    "BLANK",    "EXTREMA",
    "MIN",         "MAX",      "MINLOC", "MAXLOC",  "DESC",    "UNIT",    "UNIT1",   "UNIT2",    "UNIT3",
    "UNIT4",       "UNIT5",    "UNIT6",  "UNIT7",   "SYSTEM",  "POSI",    "SOURCE",  "RA",       "DEC",
    "LII",         "BII",      "EQUINOX", "PROJ",   "PTYPE",   "A0",      "D0",      "ANGLE",    "X_AXIS",
    "Y_AXIS",      "SPEC",     "LINE",   "FREQRES", "IMAGFRE", "RESTFRE", "VELRES",  "VELOFF",   "F_AXIS",
    "DOPPLER",     "VTYPE",    "BEAM",   "MAJOR",   "MINOR",   "PA",      "SIGMA",   "NOISE",    "RMS",
    "PROPER",      "MU",       "PARALLAX", "TELE_SEC", "NTEL"};

// The members that LET /STATUS switches.
const char *const switchable_members[] = {
    "GENE",    "NDIM",   "DIM",     "CONVERT", "BLAN",    "BLANK",   "EXTREMA", "MAX",     "MIN",
    "MINLOC",  "MAXLOC", "DESC",    "UNIT",    "UNIT1",   "UNIT2",   "UNIT3",   "UNIT4",   "UNIT5",
    "UNIT6",   "UNIT7",  "SYSTEM",  "POSI",    "SOURCE",  "RA",      "DEC",     "LII",     "BII",
    "EQUINOX", "PROJ",   "PTYPE",   "A0",      "D0",      "ANGLE",   "X_AXIS",  "Y_AXIS",  "SPEC",
    "LINE",    "FREQRES", "IMAGFRE", "RESTFRE", "VELRES", "VELOFF",  "F_AXIS",  "DOPPLER", "VTYPE",
    "BEAM",    "MAJOR",  "MINOR",   "PA",      "SIGMA",   "NOISE",   "RMS",     "PROPER",  "MU",
    "PARALLAX"};

bool is_header_member(std::string_view rest) {
    for (const char *m : plain_members)
        if (rest == m) return true;
    for (const char *m : uv_members)
        if (rest == m) return true;
    // TELn and TELn%LON ... TELn%NAME
    if (rest.substr(0, 3) != "TEL" || rest.size() < 4) return false;
    std::size_t i = 3;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
    if (i == 3) return false;
    if (i == rest.size()) return true;
    const std::string_view sub = rest.substr(i);
    return sub == "%LON" || sub == "%LAT" || sub == "%ALT" || sub == "%DIAM" || sub == "%NAME";
}

// Removes the header members under prefix at level (and RDONLY with
// with_rdonly), with the copies of their texts.
void remove_members(const std::string &prefix, int level, bool with_rdonly) {
    zib_dictionary &d = zib_vardict;
    if (d.maxvar <= 0) return;
    std::vector<int> list;
    int n = 0;
    zib_haslis(d, list, n);
    for (int slot : list) {
        const zib_varentry &e = d.dicvar[static_cast<std::size_t>(slot)];
        if (e.key.level != level) continue;
        const std::string_view name = e.key.trimmed();
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        if (!is_header_member(rest) && !(with_rdonly && rest == "RDONLY")) continue;
        if (e.desc.status != zib_status_program) continue;
        bool err = false;
        zib_zapvariable(slot, false, level != 0, err);
    }
}

void define_telescopes(definer &df, header_texts &m, vorlan_header &h, bool readonly, bool &error) {
    // Room for more telescopes: a header copied into this record in place
    // (the image library stores slot headers by assignment) then keeps the
    // list where the members lie.
    try {
        h.vrl.teles.reserve(std::max<std::size_t>(h.vrl.teles.size(), 32));
    } catch (const std::exception &) {
    }
    const int n = telescope_count(h);
    m.tel.assign(static_cast<std::size_t>(n), text12{});
    m.tel_seen.assign(static_cast<std::size_t>(n), text12{});
    m.tel_base = h.vrl.teles.data();
    for (int i = 0; i < n; ++i) {
        vorlan_telescope &t = h.vrl.teles[static_cast<std::size_t>(i)];
        m.tel[static_cast<std::size_t>(i)] = padded(t.name);
        m.tel_seen[static_cast<std::size_t>(i)] = m.tel[static_cast<std::size_t>(i)];
        const std::string sname = df.prefix + "TEL" + std::to_string(i + 1);
        if (!def_structure(sname, df.level)) {
            error = true;
            return;
        }
        definer tdf{sname + "%", df.level, false};
        tdf.dble("LON", t.lon, readonly);
        tdf.dble("LAT", t.lat, readonly);
        tdf.real("ALT", t.alt, readonly);
        tdf.real("DIAM", t.diam, readonly);
        tdf.text("NAME", m.tel[static_cast<std::size_t>(i)], readonly);
        if (tdf.any_error) df.any_error = true;
    }
}

header_texts &new_mirror(vorlan_header &h, const std::string &prefix, int level) {
    auto m = std::make_unique<header_texts>();
    m->header = &h;
    m->prefix = prefix;
    m->level = level;
    for (int i = 0; i < t_count; ++i) {
        m->text[static_cast<std::size_t>(i)] = padded(record_text(h, i));
        m->seen[static_cast<std::size_t>(i)] = m->text[static_cast<std::size_t>(i)];
    }
    mirrors.push_back(std::move(m));
    return *mirrors.back();
}

// The telescope members of a live copy lie on the record's telescope list:
// when the list moved or changed its length, they are defined again.
void refresh_telescopes(header_texts &m, bool &error) {
    vorlan_header &h = *m.header;
    if (m.tel_base == h.vrl.teles.data() && static_cast<int>(m.tel.size()) == telescope_count(h)) return;
    const int ntel = find_entry(m.prefix + "NTEL", m.level);
    if (ntel == 0) return;
    // Telescope members carry the caller's flag, as VERSION_QDF does (LET
    // /STATUS switches neither).
    const int version = find_entry(m.prefix + "VERSION_QDF", m.level);
    const bool readonly = version != 0 && zib_vardict.dicvar[static_cast<std::size_t>(version)].desc.readonly;
    zib_dictionary &d = zib_vardict;
    std::vector<int> list;
    int n = 0;
    zib_haslis(d, list, n);
    for (int slot : list) {
        const zib_varentry &e = d.dicvar[static_cast<std::size_t>(slot)];
        if (e.key.level != m.level || e.desc.status != zib_status_program) continue;
        const std::string_view name = e.key.trimmed();
        if (name.size() <= m.prefix.size() + 3 || name.substr(0, m.prefix.size()) != m.prefix) continue;
        const std::string_view rest = name.substr(m.prefix.size());
        if (rest.substr(0, 3) != "TEL" || rest == "TELE_SEC" || !is_header_member(rest)) continue;
        bool err = false;
        zib_zapvariable(slot, false, m.level != 0, err);
    }
    definer df{m.prefix, m.level, false};
    define_telescopes(df, m, h, readonly, error);
    if (df.any_error) error = true;
}

// Frees the image slot of a header mapping that could not be completed.
void release_header_slot(const zib_vardesc &desc, bool &error) {
    if (desc.status > 0) qio_fris(desc.status, error);
}

} // namespace

std::string zib_header_prefix(const zib_varkey &key, std::string_view separator) {
    std::string name(key.trimmed());
    if (name.size() >= max_header_name) name.resize(max_header_name - 1);
    return name + std::string(separator);
}

void sub_dim_header(vorlan_header &header, int ndim, const std::int64_t *dims) {
    header.vrl.ndim = ndim;
    for (int i = 0; i < vorlan_maxdim; ++i) header.vrl.dim[static_cast<std::size_t>(i)] = dims[i];
}

void zib_def_uvhead(const zib_varkey &key, vorlan_header &header, bool readonly, bool &error) {
    std::string_view name = key.trimmed();
    if (const std::size_t b = name.find(' '); b != std::string_view::npos) name = name.substr(0, b);
    zib_varkey k;
    k.set(name);
    k.level = key.level;
    definer df{zib_header_prefix(k, "%"), key.level, false};
    vorlan_vrl &v = header.vrl;
    df.inte("NCHAN", v.nchan, readonly);
    df.longv("NVISI", v.nvisi, readonly);
    df.inte("NSTOKES", v.nstokes, readonly);
    df.inte("NATOM", v.natom, readonly);
    df.real("BASEMIN", v.basemin, readonly);
    df.real("BASEMAX", v.basemax, readonly);
    df.inte("VERSION_UV", v.version_uv, readonly);
    if (df.any_error) error = true;
}

void sub_def_header(const zib_varkey &key, std::string_view separator, vorlan_header &header, bool readonly,
                    int rank, bool &error) {
    const std::string prefix = zib_header_prefix(key, separator);
    // A new mapping replaces whatever members an earlier one left here.
    remove_members(prefix, key.level, false);
    forget_dead_mirrors(&header);
    header_texts &m = new_mirror(header, prefix, key.level);
    definer df{prefix, key.level, false};
    vorlan_vrl &v = header.vrl;
    if (!df.inte("VERSION_QDF", v.version_qdf, readonly) || !df.inte("TYPE_QDF", v.type_qdf, readonly)) {
        error = true;
        return;
    }
    df.inte("GENE", v.gene, readonly);
    df.inte("NDIM", v.ndim, true);
    df.def("DIM", v.dim.data(), zib_type_long, 1, vorlan_maxdim, 1, true);
    df.def("CONVERT", v.convert.data(), zib_type_dble, 2, 3, vorlan_maxdim, readonly);
    df.inte("BLAN", v.blan_words, readonly);
    // A header without blanking gets blanking off; a NaN blanking value,
    // which no comparison could match, a finite one.
    if (v.blan_words == 0) {
        v.blan_words = 2;
        v.blank[1] = -1.0f;
    }
    if (std::isnan(v.blank[0])) v.blank[0] = 1.23456e34f;
    df.def("BLANK", v.blank.data(), zib_type_real, 1, 2, 1, readonly);
    df.inte("EXTREMA", v.extr_words, readonly);
    df.real("MIN", v.min, readonly);
    df.real("MAX", v.max, readonly);
    df.def("MINLOC", v.minloc.data(), zib_type_long, 1, vorlan_maxdim, 1, readonly);
    df.def("MAXLOC", v.maxloc.data(), zib_type_long, 1, vorlan_maxdim, 1, readonly);
    df.inte("DESC", v.desc_words, readonly);
    df.text("UNIT", m.text[t_unit], readonly);
    for (int i = 0; i < 7; ++i)
        df.text("UNIT" + std::to_string(i + 1), m.text[static_cast<std::size_t>(t_code1 + i)], readonly);
    df.text("SYSTEM", m.text[t_system], readonly);
    df.inte("POSI", v.posi_words, readonly);
    df.text("SOURCE", m.text[t_source], readonly);
    df.dble("RA", v.ra, readonly);
    df.dble("DEC", v.dec, readonly);
    df.dble("LII", v.lii, readonly);
    df.dble("BII", v.bii, readonly);
    df.real("EQUINOX", v.epoc, readonly);
    df.inte("PROJ", v.proj_words, readonly);
    df.inte("PTYPE", v.ptyp, readonly);
    df.dble("A0", v.a0, readonly);
    df.dble("D0", v.d0, readonly);
    df.dble("ANGLE", v.angle, readonly);
    df.inte("X_AXIS", v.x_axis, readonly);
    df.inte("Y_AXIS", v.y_axis, readonly);
    df.inte("SPEC", v.spec_words, readonly);
    df.text("LINE", m.text[t_line], readonly);
    df.dble("FREQRES", v.freqres, readonly);
    df.dble("IMAGFRE", v.imagfre, readonly);
    df.dble("RESTFRE", v.restfre, readonly);
    df.real("VELRES", v.velres, readonly);
    df.real("VELOFF", v.veloff, readonly);
    df.inte("F_AXIS", v.f_axis, readonly);
    df.real("DOPPLER", v.doppler, readonly);
    df.inte("VTYPE", v.vtype, readonly);
    df.inte("BEAM", v.reso_words, readonly);
    df.real("MAJOR", v.major, readonly);
    df.real("MINOR", v.minor, readonly);
    df.real("PA", v.pa, readonly);
    df.inte("SIGMA", v.nois_words, readonly);
    df.real("NOISE", v.noise, readonly);
    df.real("RMS", v.rms, readonly);
    df.inte("PROPER", v.astr_words, readonly);
    // The two proper-motion components are adjacent fields of the record.
    if (&v.mudec == &v.mura + 1) df.def("MU", &v.mura, zib_type_real, 1, 2, 1, readonly);
    else {
        var_message(seve.e, "VARIABLE", "Proper motion fields are not contiguous");
        df.any_error = true;
    }
    df.real("PARALLAX", v.parallax, readonly);
    if (v.type_qdf == qdf_kind_uvt || v.type_qdf == qdf_kind_tuv) {
        bool e = false;
        zib_def_uvhead(key, header, readonly, e);
        if (e) df.any_error = true;
    }
    df.inte("TELE_SEC", v.tele_words, readonly);
    df.inte("NTEL", v.nteles, true);
    bool terr = false;
    define_telescopes(df, m, header, readonly, terr);
    if (terr) {
        error = true;
        return;
    }
    if (rank >= 0) v.ndim = rank;
    // A failing member has been reported by its definition; the failure is
    // the caller's too.
    if (df.any_error) error = true;
}

void zib_def_header(std::string_view name, vorlan_header &header, bool readonly, bool &error) {
    zib_varkey key;
    key.set(var_trim(name));
    key.level = 0;
    const std::string prefix = zib_header_prefix(key, "%");
    remove_members(prefix, 0, true);
    sub_def_header(key, "%", header, readonly, -1, error);
    bool e = false;
    zib_def_logi(prefix + "RDONLY", readonly ? constant_true : constant_false, true, e);
    if (e) error = true;
}

void zib_del_header(const zib_varkey &key, bool &) {
    remove_members(zib_header_prefix(key, "%"), key.level, true);
}

void zib_def_rdonly(const zib_varkey &key, int slot, bool &error) {
    zib_dictionary &d = zib_vardict;
    if (slot < 1 || slot > d.maxvar) {
        error = true;
        return;
    }
    if (rdonly_capacity != d.maxvar || !rdonly_words) {
        rdonly_words = std::make_unique<zib_logical[]>(static_cast<std::size_t>(d.maxvar) + 1);
        rdonly_capacity = d.maxvar;
    }
    zib_logical &word = rdonly_words[static_cast<std::size_t>(slot)];
    word = zib_logical(d.dicvar[static_cast<std::size_t>(slot)].desc.readonly);
    const std::int64_t none[zib_maxdims] = {};
    zib_def_avar(zib_header_prefix(key, "%") + "RDONLY", &word, zib_type_logi, 1, 0, none, true, key.level, error);
}

void zib_changeheader(const zib_varkey &key, int index, bool readonly, bool &) {
    if (rdonly_words && index >= 1 && index <= rdonly_capacity)
        rdonly_words[static_cast<std::size_t>(index)] = zib_logical(readonly);
    const std::string prefix = zib_header_prefix(key, "%");
    if (find_entry(prefix + "GENE", key.level) == 0) return;
    for (const char *m : switchable_members) {
        const int slot = find_entry(prefix + m, key.level);
        if (slot != 0) zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc.readonly = readonly;
    }
}

void zib_header_sync(vorlan_header &header) {
    // A copy whose members were deleted a moment ago (the variable is being
    // released) still passes on what was assigned through them; then it goes.
    for (const auto &p : mirrors) {
        header_texts &m = *p;
        if (m.header != &header) continue;
        const bool live = alive(m);
        for (int i = 0; i < t_count; ++i) {
            text12 &t = m.text[static_cast<std::size_t>(i)];
            text12 &seen = m.seen[static_cast<std::size_t>(i)];
            if (live) exchange(t, seen, record_text(header, i));
            else if (t != seen) record_text(header, i) = unpadded(t);
        }
        const std::size_t n = std::min(m.tel.size(), header.vrl.teles.size());
        const bool same_list = m.tel_base == header.vrl.teles.data();
        for (std::size_t i = 0; i < n; ++i) {
            if (live) exchange(m.tel[i], m.tel_seen[i], header.vrl.teles[i].name);
            else if (same_list && m.tel[i] != m.tel_seen[i]) header.vrl.teles[i].name = unpadded(m.tel[i]);
        }
        if (live) {
            bool e = false;
            refresh_telescopes(m, e);
        }
    }
    std::erase_if(mirrors, [&header](const std::unique_ptr<header_texts> &m) {
        return m->header == &header && !alive(*m);
    });
}

void zib_header_reset_for_tests() {
    mirrors.clear();
    rdonly_words.reset();
    rdonly_capacity = 0;
}

void let_copyheader(vorlan_header &source, vorlan_header &target) {
    zib_header_sync(source);
    zib_header_sync(target);
    vorlan_vrl &t = target.vrl;
    const int rank = t.ndim;
    std::array<std::int64_t, vorlan_maxdim> dims;
    for (int i = 0; i < vorlan_maxdim; ++i)
        dims[static_cast<std::size_t>(i)] = i < rank ? t.dim[static_cast<std::size_t>(i)] : 1;
    const std::int64_t nvisi = t.nvisi;
    bool ignored = false;
    qdf_copy_vrl(source, target, ignored);
    target.type = source.type;
    target.unit = source.unit;
    target.code = source.code;
    target.system = source.system;
    target.source = source.source;
    target.line = source.line;
    t.ndim = rank;
    t.dim = dims;
    t.nvisi = nvisi;
    zib_header_sync(target);
}

void zib_define_header(std::string_view name, std::string_view file, std::string_view mode, bool global,
                       int &rank, bool &error) {
    static const std::vector<std::string> fresh_words = {"IMAGE", "UVDATA"};
    static const std::vector<std::string> file_words = {"READ",   "WRITE",   "INTEGER", "LONG",
                                                        "REAL",   "DOUBLE",  "COMPLEX", "EXTEND"};
    zib_dictionary &d = zib_vardict;
    const bool fresh = var_trim(file) == "*";
    std::string word;
    int index = 0;
    zib_ambigs("HEADER", mode, word, index, fresh ? fresh_words : file_words, error);
    if (error) return;
    const zib_map_kind kind = !fresh ? zib_map_kind::file_header
                              : index == 1 ? zib_map_kind::new_image_header
                                           : zib_map_kind::new_uv_header;
    if (fresh) word = "WRITE";

    zib_varkey key;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    zib_parse_dim(name, key, spec, true, error);
    if (error) return;
    std::string vname(key.trimmed());
    zib_validname(vname, error);
    if (error) return;
    const zib_subscript_group &g = spec.group[0];
    int ndim = g.ndim;
    std::int64_t dims[zib_maxdims] = {1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < ndim && i < zib_maxdims; ++i) dims[i] = g.first[i];
    if (fresh && ndim == 0) {
        var_message(seve.e, "DEFINE", "Missing dimension of new header");
        error = true;
        return;
    }
    if (!fresh) {
        if ((word == "READ" || word == "WRITE") && ndim != 0) {
            var_message(seve.e, "DEFINE", "Cannot specify dimension for existing image");
            error = true;
            return;
        }
        if (word != "READ" && word != "WRITE" && ndim == 0) {
            var_message(seve.e, "DEFINE", "Missing dimension of new image");
            error = true;
            return;
        }
        if (word == "EXTEND" && ndim > 1) {
            var_message(seve.e, "DEFINE", "Only last dimension can be extended");
            error = true;
            return;
        }
    }
    if (vname.size() > max_header_name) {
        var_message(seve.e, "DEFINE", "IMAGE names must be at most 52 char");
        error = true;
        return;
    }
    if (d.var_level == 0) global = true;
    if (vname.find('%') != std::string::npos && !zib_checkstruct(vname, global)) {
        error = true;
        return;
    }
    key.level = global ? 0 : d.var_level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        var_message(seve.e, "DEFINE", "Variable " + vname + " already exists");
        error = true;
        return;
    }
    if (word != "READ" && word != "WRITE") {
        word.resize(8, ' ');
        var_message(seve.e, "DEFINE HEADER", "Invalid status " + word);
        error = true;
        return;
    }
    const bool readonly = word == "READ";

    zib_vardesc desc;
    int map_rank = fresh ? 0 : rank;
    zib_define_old_file(file, kind, readonly, map_rank, desc, error);
    if (error) return;
    int member_rank = fresh ? -1 : map_rank;
    if (fresh && rank != 0) {
        int r = rank;
        trim_rank("DEFINE", ndim, dims, r, error);
        if (error) {
            bool e = false;
            release_header_slot(desc, e);
            return;
        }
        member_rank = r;
    }
    rank = fresh ? member_rank : map_rank;
    if (zib_hasins("DEFINE", d, key, slot) == 0) {
        bool e = false;
        release_header_slot(desc, e);
        error = true;
        return;
    }
    var_push_pointer(slot, global);
    d.dicvar[static_cast<std::size_t>(slot)].desc = desc;
    vorlan_header &header = *static_cast<vorlan_header *>(desc.header_addr);
    sub_def_header(key, "%", header, readonly, member_rank, error);
    bool e = false;
    zib_def_rdonly(key, slot, e);
    if (e) error = true;
    if (fresh) sub_dim_header(header, ndim, dims);
}
