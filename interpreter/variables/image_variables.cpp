// Variables mapped on image files: definition, mapping, creation and
// extension of the files, rank adjustment, UV column variables and release.
#include "interpreter/variables/image_variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/format/blockio.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/header_members.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "system/memory.h"

namespace {

const std::vector<std::string> status_words = {"READ", "WRITE", "INTEGER", "LONG",
                                               "REAL", "DOUBLE", "COMPLEX", "EXTEND"};
enum { st_read = 1, st_write, st_integer, st_long, st_real, st_double, st_complex, st_extend };

const qio_dims7 whole{};

bool is_star(std::string_view file) { return var_strip(file) == "*"; }

// Format code and words per element of a creation status word.
bool creation_format(std::string_view mode, int &form, int &words) {
    static const struct {
        const char *word;
        int form, words;
    } table[] = {{"INTEGER", zib_type_inte, 1}, {"LONG", zib_type_long, 2}, {"REAL", zib_type_real, 1},
                 {"DOUBLE", zib_type_dble, 2},  {"COMPLEX", zib_type_cplx, 2}};
    for (const auto &t : table)
        if (mode == t.word) {
            form = t.form;
            words = t.words;
            return true;
        }
    return false;
}

// Words of n elements of a file format (8-byte formats count twice).
std::int64_t format_words(int form, std::int64_t n) {
    return (form == zib_type_long || form == zib_type_cplx || form == zib_type_dble) ? 2 * n : n;
}

// Gives back what a failed mapping took: the memory slots and the image slot.
void free_slot(int slot) {
    if (slot <= 0) return;
    bool e = false;
    qio_fris(slot, e);
}

void store_dims(zib_vardesc &desc, int ndim, const std::int64_t *dims) {
    desc.ndim = ndim;
    for (int i = 0; i < zib_maxdims; ++i) desc.dims[i] = i < ndim ? dims[i] : 0;
}

// Refuses data of 2^31 elements or more.
bool too_big(const zib_vardesc &desc) {
    bool e = false;
    if (!desc_toobig(desc, e)) return false;
    var_message(seve.e, "DEFINE", "Image too large: " + std::to_string(desc_nelem(desc)) + " elements");
    return true;
}

// Refuses data larger than the largest memory block the machine gives.
bool memory_for(const zib_vardesc &desc) {
    if (desc_size(desc) <= zib_memory_limit()) return true;
    var_message(seve.e, "DEFINE", "Memory allocation failure");
    return false;
}

// The bytes of a file's header blocks and its length, taken before the file
// is extended and written back if the extension has to be undone: a refused
// EXTEND leaves the file as it was.
class file_snapshot {
public:
    bool take(const std::string &name, int header_blocks) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(name, ec);
        std::ifstream in(name, std::ios::binary);
        head_.assign(static_cast<std::size_t>(std::max(header_blocks, 1)) * 512, '\0');
        if (ec || !in.read(head_.data(), static_cast<std::streamsize>(head_.size()))) {
            var_message(seve.e, "DEFINE", "Cannot read " + name);
            return false;
        }
        name_ = name;
        size_ = size;
        return true;
    }
    void restore() {
        if (name_.empty()) return;
        std::error_code ec;
        std::filesystem::resize_file(name_, size_, ec);
        std::fstream out(name_, std::ios::binary | std::ios::in | std::ios::out);
        out.write(head_.data(), static_cast<std::streamsize>(head_.size()));
        if (ec || !out) var_message(seve.e, "DEFINE", "Cannot restore " + name_);
        name_.clear();
    }

private:
    std::string name_;
    std::uintmax_t size_ = 0;
    std::string head_;
};

// Maps the whole image of a slot and answers the address of its data.
bool map_whole(int slot, int form, void *&address) {
    int ms = 0;
    bool e = false;
    qio_gems(ms, slot, whole, whole, address, form, e);
    return !e;
}

// Axes of a new file: the given extents with conversion values 1.0, the
// others of extent 1 with values 0.0.
void set_new_axes(vorlan_header &h, int ndim, const std::int64_t *dims) {
    h.vrl.ndim = ndim;
    for (int i = 0; i < zib_maxdims; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool given = i < ndim;
        h.vrl.dim[k] = given ? dims[i] : 1;
        h.vrl.convert[k] = given ? std::array<double, 3>{1.0, 1.0, 1.0} : std::array<double, 3>{0.0, 0.0, 0.0};
    }
}

// Takes an image slot, stores h in it, creates the file (for "*" a work
// image in memory) of nelem elements of format form under title, maps it
// whole (its data are zero); desc gets the data, the
// slot and the slot's header. On failure the slot is free again.
bool create_and_map(vorlan_header &h, std::string_view file, std::string_view title, int form, std::int64_t nelem,
                    zib_vardesc &desc) {
    int slot = 0;
    bool e = false;
    qio_geis(slot, e);
    if (e) return false;
    h.file = is_star(file) ? std::string() : std::string(var_trim(file));
    qio_write_header(h, slot, e);
    if (!e && is_star(file)) qio_crws(slot, title, form, nelem, e);
    else if (!e) qio_cris(slot, title, h.file, form, nelem, e);
    void *address = nullptr;
    vorlan_header *hp = nullptr;
    if (!e && map_whole(slot, form, address)) qdf_geih(slot, hp, e);
    if (e || address == nullptr || hp == nullptr) {
        free_slot(slot);
        return false;
    }
    // No clearing: a new file holds no data and the library's buffers start
    // as zero words, whose pages are not touched before they are used.
    desc.addr = address;
    desc.readonly = false;
    desc.status = slot;
    desc.header_addr = hp;
    return true;
}

// The body of the three DEFINE entry points.
void define_mapped(zib_map_kind kind, std::string_view name, std::string_view file, std::string_view mode_in,
                   bool global, int &rank, bool &error) {
    zib_dictionary &d = zib_vardict;
    std::string mode;
    int index = 0;
    core_ambigs("IMAGE", var_strip(mode_in), mode, index, status_words, error);
    if (error) return;
    zib_varkey key;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    bool perr = false;
    zib_parse_dim(name, key, spec, true, perr);
    std::string upname(key.trimmed());
    if (!perr) zib_validname(upname, perr);
    if (perr) {
        var_message(seve.e, "DEFINE", "Invalid variable name " + std::string(var_strip(name)));
        error = true;
        return;
    }
    const zib_subscript_group &g = spec.group[0];
    const int ndim = g.ndim;
    std::int64_t dims[zib_maxdims] = {};
    for (int i = 0; i < ndim && i < zib_maxdims; ++i) dims[i] = g.first[i];
    if ((index == st_read || index == st_write) && ndim > 0) {
        var_message(seve.e, "DEFINE", "Cannot specify dimension for existing image");
        error = true;
        return;
    }
    if (index != st_read && index != st_write && ndim == 0) {
        var_message(seve.e, "DEFINE", "Missing dimension of new image");
        error = true;
        return;
    }
    if (index == st_extend && ndim > 1) {
        var_message(seve.e, "DEFINE", "Only last dimension can be extended");
        error = true;
        return;
    }
    if (d.var_level == 0) global = true;
    if (upname.find('%') != std::string::npos && !zib_checkstruct(upname, global)) {
        error = true;
        return;
    }
    if (static_cast<int>(upname.size()) > zib_image_namelen) {
        var_message(seve.e, "DEFINE", "IMAGE names must be at most " + std::to_string(zib_image_namelen) + " char");
        error = true;
        return;
    }
    key.level = global ? 0 : d.var_level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        var_message(seve.e, "DEFINE", "Variable " + upname + " already exists");
        error = true;
        return;
    }
    zib_vardesc desc;
    if (index == st_read || index == st_write) {
        zib_define_old_file(file, kind, index == st_read, rank, desc, error);
    } else if (index == st_extend) {
        zib_define_extend_file(file, dims[0], desc, error);
        if (!error) rank = desc.ndim;
    } else {
        if (kind == zib_map_kind::uvtable) zib_define_new_uvtable(file, ndim, dims, desc, mode, error);
        else zib_define_new_file(file, ndim, dims, desc, mode, kind, error);
        if (!error) rank = desc.ndim;
    }
    if (error) return;
    const int inserted = zib_hasins("DEFINE", d, key, slot);
    if (inserted == 0 || inserted == 2) {
        free_slot(desc.status);
        error = true;
        return;
    }
    var_push_pointer(slot, key.level == 0);
    zib_varentry &entry = d.dicvar[static_cast<std::size_t>(slot)];
    entry.desc = desc;
    if (kind == zib_map_kind::table) return;
    auto *header = static_cast<vorlan_header *>(desc.header_addr);
    sub_def_header(entry.key, "%", *header, desc.readonly, rank, error);
    if (error) return;
    zib_def_rdonly(entry.key, slot, error);
    if (error) return;
    if (kind == zib_map_kind::uvtable) zib_def_uvcoor(entry.key, *header, entry.desc, desc.readonly, error);
}

} // namespace

void zib_define_image(std::string_view name, std::string_view file, std::string_view mode, bool global,
                      int &rank, bool &error) {
    define_mapped(zib_map_kind::image, name, file, mode, global, rank, error);
}

void zib_define_table(std::string_view name, std::string_view file, std::string_view mode, bool global,
                      int &rank, bool &error) {
    define_mapped(zib_map_kind::table, name, file, mode, global, rank, error);
}

void zib_define_uvtable(std::string_view name, std::string_view file, std::string_view mode, bool global,
                        int &rank, bool &error) {
    define_mapped(zib_map_kind::uvtable, name, file, mode, global, rank, error);
}

void zib_define_old_file(std::string_view file, zib_map_kind kind, bool readonly, int &rank, zib_vardesc &desc,
                         bool &error) {
    desc = zib_vardesc{};
    int fkind = 1;
    if (!is_star(file)) {
        zun_file_guess_fromname("DEFINE", var_trim(file), fkind, error);
        if (error) return;
    }
    if (fkind == 2 && (kind == zib_map_kind::image || zib_map_is_header(kind))) {
        if (!readonly) {
            var_message(seve.e, "DEFINE", "FITS file can only be opened with READ status");
            error = true;
            return;
        }
        zib_define_map_fits(file, kind, desc, rank, error);
        if (!error) rank = static_cast<vorlan_header *>(desc.header_addr)->vrl.ndim;
        return;
    }
    zib_define_map_file(file, desc, readonly, kind, rank, error);
}

void zib_define_map_file(std::string_view file, zib_vardesc &desc, bool readonly, zib_map_kind kind, int &rank,
                         bool &error) {
    int slot = 0;
    qio_geis(slot, error);
    if (error) return;
    const auto fail = [&] {
        free_slot(slot);
        desc = zib_vardesc{};
        error = true;
    };
    const std::string name(var_trim(file));
    std::string title;
    int form = zib_type_real;
    std::int64_t nelem = 0;
    bool e = false;
    if (readonly) {
        qio_reis(slot, title, name, form, nelem, e);
    } else if (is_star(file)) {
        title = kind == zib_map_kind::new_uv_header ? "VORLAN_UVFIL" : "VORLAN_IMAGE";
        qio_crws(slot, title, form, 0, e);
    } else {
        qio_wris(slot, title, name, form, nelem, e);
    }
    if (e) return fail();
    desc.type = form;
    desc.readonly = readonly;
    desc.size = format_words(form, nelem);
    int ndim = 0;
    qio_dims7 dims{};
    if (zib_map_is_header(kind)) {
        qdf_dims(slot, ndim, dims);
        trim_rank("DEFINE HEADER", ndim, dims.data(), rank, e);
        if (e) return fail();
        desc.type = 0;
        desc.ndim = 0;
        for (auto &x : desc.dims) x = 0;
        desc.addr = nullptr;
        desc.size = 0;
    } else {
        const bool uv = kind == zib_map_kind::uvtable;
        const std::string routine = kind == zib_map_kind::table ? "DEFINE" : uv ? "DEFINE UVTABLE" : "DEFINE IMAGE";
        if (is_star(file)) {
            // A work image made for WRITE "*" holds no data to map.
            var_message(seve.e, routine, "Work image * holds no data: give its dimensions and a data type");
            return fail();
        }
        if (kind != zib_map_kind::table) {
            const std::string wanted = uv ? "VORLAN_UVFIL" : "VORLAN_IMAGE";
            if (var_trim(title) != wanted) {
                const std::string text = "Mismatch " + std::string(var_trim(title)) + (uv ? " for UV data" : " for Image");
                if (zib_vars.define_strict) {
                    var_message(seve.e, routine, text);
                    var_message(seve.i, routine, "You can turn off checking with ZIB%DEFINE_STRICT = NO");
                    return fail();
                }
                var_message(seve.w, routine, text);
            }
        }
        void *address = nullptr;
        if (!map_whole(slot, form, address)) return fail();
        desc.addr = address;
        qdf_dims(slot, ndim, dims);
        store_dims(desc, ndim, dims.data());
        if (too_big(desc)) return fail();
        trim_rank(routine, ndim, dims.data(), rank, e);
        if (e) return fail();
        store_dims(desc, ndim, dims.data());
    }
    desc.status = slot;
    vorlan_header *h = nullptr;
    qdf_geih(slot, h, e);
    if (e) return fail();
    desc.header_addr = h;
}

void zib_define_map_fits(std::string_view file, zib_map_kind kind, zib_vardesc &desc, int &rank, bool &error) {
    if (kind == zib_map_kind::table || kind == zib_map_kind::uvtable) {
        var_message(seve.e, "DEFINE", "Reading FITS file as TABLE or UVTABLE is not implemented");
        error = true;
        return;
    }
    desc = zib_vardesc{};
    const std::string name(var_trim(file));
    auto &fd = qio_fitsdef.fd;
    fd.bval = std::nanf("");
    bool e = false;
    qfits_open("!" + name, "IN", e);
    if (e) {
        error = true;
        return;
    }
    int slot = 0;
    const auto finish = [&](bool failed) {
        bool ce = false;
        qfits_close(ce);
        if (failed) {
            free_slot(slot);
            desc = zib_vardesc{};
            error = true;
        }
    };
    qfits_goto_hdu(fd, 1, e);
    if (e) return finish(true);
    vorlan_header h;
    vorlan_null(h);
    fitscube2qdf_header(name, 1, fd, h, zib_getsymbol, e);
    if (e) return finish(true);
    int ndim = h.vrl.ndim;
    trim_rank("DEFINE", ndim, h.vrl.dim.data(), rank, e);
    if (e) return finish(true);
    h.vrl.ndim = ndim;
    std::int64_t nelem = 1;
    for (int i = 0; i < ndim; ++i) nelem = zib_size_product(nelem, h.vrl.dim[static_cast<std::size_t>(i)]);
    const bool image = !zib_map_is_header(kind);
    if (image) {
        desc.type = zib_type_real;
        store_dims(desc, ndim, h.vrl.dim.data());
        desc.size = nelem;
        if (too_big(desc) || !memory_for(desc)) return finish(true);
    }
    h.vrl.form = zib_type_real;
    qio_geis(slot, e);
    if (e) return finish(true);
    qio_write_header(h, slot, e);
    if (!e) qio_crws(slot, "VORLAN_IMAGE", zib_type_real, nelem, e);
    if (e) return finish(true);
    if (image) {
        void *address = nullptr;
        if (!map_whole(slot, zib_type_real, address)) return finish(true);
        desc.addr = address;
        auto *data = static_cast<float *>(address); // zero until read
        qfits_flush_data(e);
        std::int64_t nread = 0;
        bool re = e;
        if (!re) read_allmap(fd, data, nelem, nread, re);
        if (nread < nelem) var_message(seve.w, "DEFINE", "FITS data file is incomplete");
        auto &gh = qio_image.slots[static_cast<std::size_t>(slot)].gheads;
        fits_blank_watch watch;
        fitscube2qdf_watch_blank(fd, gh, data, nelem, watch);
        if (watch.taken) fitscube2qdf_move_blank(watch, gh);
        fitscube2qdf_patch_bval(fd, gh, data, nelem, e);
        e = false;
    }
    vorlan_header *hp = nullptr;
    qdf_geih(slot, hp, e);
    if (e) return finish(true);
    hp->file = name.substr(0, 256);
    desc.header_addr = hp;
    desc.status = slot;
    desc.readonly = true;
    qio_chis(slot, true);
    finish(false);
}

void zib_define_new_file(std::string_view file, int ndim, const std::int64_t *dims, zib_vardesc &desc,
                         std::string_view mode, zib_map_kind kind, bool &error) {
    desc = zib_vardesc{};
    if (ndim > zib_maxdims) {
        var_message(seve.e, "DEFINE", "Vorlan images can have at most " + std::to_string(zib_maxdims) +
                                         " dimensions (" + std::to_string(ndim) + " given)");
        error = true;
        return;
    }
    if (ndim > 4 && qdf_stbl_get() == 1) {
        var_message(seve.e, "DEFINE",
                    "Old Format Vorlan images can have at most 4 dimensions (" + std::to_string(ndim) + " given)");
        error = true;
        return;
    }
    int form = 0, words = 0;
    if (!creation_format(mode, form, words)) {
        var_message(seve.e, "DEFINE", "Invalid data type " + std::string(mode));
        error = true;
        return;
    }
    vorlan_header h;
    vorlan_null(h);
    h.vrl.form = form;
    set_new_axes(h, ndim, dims);
    store_dims(desc, ndim, dims);
    const std::int64_t nelem = desc_nelem(desc);
    desc.type = form;
    desc.size = zib_size_product(words, nelem);
    h.vrl.type_qdf = kind == zib_map_kind::table ? qdf_kind_table : qdf_kind_image;
    h.vrl.gene = 16;
    // Checked before the file is created (which replaces a file of that name).
    if (too_big(desc) || !memory_for(desc) || !create_and_map(h, file, "VORLAN_IMAGE", form, nelem, desc)) {
        desc = zib_vardesc{};
        error = true;
    }
}

void zib_define_new_uvtable(std::string_view file, int ndim, const std::int64_t *dims, zib_vardesc &desc,
                            std::string_view mode, bool &error) {
    desc = zib_vardesc{};
    if (ndim > zib_maxdims) {
        var_message(seve.e, "DEFINE", "Vorlan UV tables can have at most " + std::to_string(zib_maxdims) +
                                         " dimensions (" + std::to_string(ndim) + " given)");
        error = true;
        return;
    }
    const std::string name(var_trim(file));
    const bool transposed = name.size() >= 4 && name.compare(name.size() - 4, 4, ".tuv") == 0;
    const int vaxis = transposed ? 0 : 1, caxis = transposed ? 1 : 0;
    bool bad = false;
    if (mode != "REAL") {
        var_message(seve.e, "DEFINE", "Only REAL format for UV Tables");
        bad = true;
    }
    if (ndim != 2) {
        var_message(seve.e, "DEFINE", "UV Tables must have 2 dimensions");
        bad = true;
    }
    if (ndim >= 2 && dims[caxis] < 10) {
        var_message(seve.e, "DEFINE", "UV tables Stokes dimension must be at least 10");
        bad = true;
    }
    if (bad) {
        error = true;
        return;
    }
    vorlan_header h;
    vorlan_null(h, transposed ? "TUV" : "UVT");
    h.vrl.form = zib_type_real;
    set_new_axes(h, 2, dims);
    h.vrl.gene = 16;
    h.vrl.nchan = static_cast<std::int32_t>((dims[caxis] - 7) / 3);
    h.vrl.nvisi = dims[vaxis];
    store_dims(desc, 2, dims);
    const std::int64_t nelem = desc_nelem(desc);
    desc.type = zib_type_real;
    desc.size = nelem;
    // "*" makes a work table in memory, as for images.
    if (too_big(desc) || !memory_for(desc) || !create_and_map(h, file, "VORLAN_UVFIL", zib_type_real, nelem, desc)) {
        desc = zib_vardesc{};
        error = true;
    }
}

void zib_define_extend_file(std::string_view file, std::int64_t new_last, zib_vardesc &desc, bool &error) {
    desc = zib_vardesc{};
    int slot = 0;
    bool e = false;
    qio_geis(slot, e);
    const auto fail = [&] {
        free_slot(slot);
        desc = zib_vardesc{};
        error = true;
    };
    if (e) return fail();
    const std::string name(var_trim(file));
    std::string title;
    int form = zib_type_real;
    std::int64_t nelem = 0;
    qio_wris(slot, title, name, form, nelem, e);
    if (e) return fail();
    vorlan_header h;
    qio_read_header(h, slot, e);
    if (e) return fail();
    if (h.vrl.ndim <= 0) {
        h.vrl.ndim = 1;
        h.vrl.dim.fill(1);
        for (auto &c : h.vrl.convert) c = {1.0, 1.0, 1.0};
    }
    const auto last = static_cast<std::size_t>(h.vrl.ndim - 1);
    const std::int64_t old_words = format_words(form, nelem);
    std::int64_t count = nelem;
    file_snapshot before;
    if (h.vrl.dim[last] < new_last) {
        // The grown image is checked before the file is touched, and the file
        // is given back as it was when anything fails after it has grown.
        zib_vardesc grown;
        grown.type = form;
        store_dims(grown, h.vrl.ndim, h.vrl.dim.data());
        grown.dims[last] = new_last;
        if (too_big(grown) || !memory_for(grown)) return fail();
        count = desc_nelem(grown);
        if (!before.take(name, qio_image.slots[static_cast<std::size_t>(slot)].istbl)) return fail();
        h.vrl.dim[last] = new_last;
        qio_write_header(h, slot, e);
        if (!e) qio_clis(slot, e);
        if (!e) qio_exis(slot, title, name, form, count, e);
        if (e) {
            free_slot(slot);
            slot = 0;
            before.restore();
            return fail();
        }
    }
    const auto fail_restored = [&] {
        free_slot(slot);
        slot = 0;
        before.restore();
        fail();
    };
    void *address = nullptr;
    if (!map_whole(slot, form, address)) return fail_restored();
    int ndim = 0;
    qio_dims7 dims{};
    qdf_dims(slot, ndim, dims);
    desc.type = form;
    desc.readonly = false;
    desc.addr = address;
    store_dims(desc, ndim, dims.data());
    desc.size = format_words(form, count);
    if (too_big(desc)) return fail_restored();
    vorlan_header *hp = nullptr;
    qdf_geih(slot, hp, e);
    if (e) return fail_restored();
    desc.status = slot;
    desc.header_addr = hp;
    if (desc.size > old_words)
        std::memset(static_cast<std::int32_t *>(address) + old_words, 0,
                    static_cast<std::size_t>(desc.size - old_words) * 4);
}

void trim_rank(std::string_view routine, int &ndim, std::int64_t *dims, int &rank, bool &error) {
    if (rank == 0) {
        rank = -1;
        return;
    }
    const auto beyond = [&](int r) {
        for (int i = r; i < ndim && i < zib_maxdims; ++i)
            if (dims[i] > 1) return true;
        return false;
    };
    if (rank < -9) {
        while (ndim > 0 && dims[ndim - 1] == 1) --ndim;
        rank = ndim;
        return;
    }
    if (rank < 0) {
        const int r = -rank;
        if (beyond(r)) {
            rank = r;
            var_message(seve.e, routine, "Cannot reduce array rank");
            error = true;
            return;
        }
        // Axes beyond the list count as extents of 1.
        int n = std::min(r, zib_maxdims);
        while (n > 0 && (n > ndim || dims[n - 1] == 1)) --n;
        ndim = n;
        rank = n;
        return;
    }
    if (rank < ndim) {
        if (beyond(rank)) {
            var_message(seve.e, routine, "Cannot reduce array rank");
            error = true;
            return;
        }
        ndim = rank;
    } else if (rank > ndim) {
        for (int i = std::max(ndim, 0); i < rank && i < zib_maxdims; ++i) dims[i] = 1;
        ndim = std::min(rank, zib_maxdims);
    }
}

void zib_def_uvcoor(const zib_varkey &key, const vorlan_header &header, const zib_vardesc &desc, bool readonly,
                    bool &error) {
    if (header.vrl.type_qdf != qdf_kind_tuv || desc.addr == nullptr) return;
    const std::int64_t nvis = desc.dims[0];
    const std::int64_t dims[zib_maxdims] = {nvis};
    const std::string base = std::string(key.trimmed()) + "%";
    auto *words = static_cast<std::int32_t *>(desc.addr);
    const auto column = [&](const char *member, int code, int type) {
        const int c = header.vrl.column_pointer[static_cast<std::size_t>(code - 1)];
        if (c < 1 || error) return;
        const int wpe = type == zib_type_dble ? 2 : 1;
        if (static_cast<std::int64_t>(c - 1 + wpe) * nvis > desc.size) return;
        zib_def_avar(base + member, words + static_cast<std::int64_t>(c - 1) * nvis, type, wpe * nvis, 1, dims,
                     readonly, key.level, error);
    };
    column("U", 1, zib_type_real);
    column("V", 2, zib_type_real);
    if (header.vrl.column_size[23] == 2) column("E_RA", 24, zib_type_dble);
    if (header.vrl.column_size[24] == 2) column("E_DEC", 25, zib_type_dble);
}

bool zib_release_image(const zib_vardesc &desc, std::string_view routine) {
    const int slot = desc.status;
    bool ok = true;
    if (!desc.readonly) {
        // Texts changed through the members reach the record first.
        if (desc.header_addr != nullptr) zib_header_sync(*static_cast<vorlan_header *>(desc.header_addr));
        std::string message;
        if (qdf_check_nvisi(slot, message) < 0) var_message(seve.w, routine, message);
        bool e = false;
        qdf_flih(slot, false, e);
        if (e) ok = false;
    }
    bool e = false;
    qio_fris(slot, e);
    return ok && !e;
}

void zib_changevariable(std::string_view name_in, bool readonly, bool &error) {
    const std::string name(var_strip(name_in));
    if (name.empty()) {
        error = true;
        return;
    }
    zib_varkey key;
    key.set(name);
    const int slot = zib_findvar(key);
    if (slot == 0) {
        error = true;
        return;
    }
    zib_vardesc &d = zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc;
    if (d.status == zib_status_program) {
        var_message(seve.e, "LET /STATUS", "Program defined variables are protected");
        error = true;
        return;
    }
    if (d.status == zib_status_user && d.type == 0) {
        var_message(seve.e, "LET /STATUS", "Structures invalid in this context");
        error = true;
        return;
    }
    error = false;
    if (static_cast<bool>(d.readonly) == readonly) {
        var_message(seve.w, "LET /STATUS", name + (readonly ? " is already ReadOnly" : " is already Writeable"));
        return;
    }
    d.readonly = readonly;
    if (d.status > 0) {
        zib_changeheader(key, slot, readonly, error);
        qio_chis(d.status, readonly);
    }
}

void zib_mapheader(std::string_view name, vorlan_header &header, bool &error) {
    sub_mapvorlan(name, header, 0, nullptr, error);
}

void sub_mapvorlan(std::string_view name_in, vorlan_header &header, std::int64_t size, float *address,
                   bool &error) {
    zib_dictionary &d = zib_vardict;
    if (d.maxvar <= 0) {
        var_message(seve.e, "VARIABLE", "ZIB is not loaded");
        error = true;
        return;
    }
    const std::string name(var_trim(name_in));
    zib_varkey key;
    key.set(name);
    key.level = 0;
    int slot = 0;
    // A name already in use is taken over only from program code: its
    // header members go with it, so that none keeps pointing at a header
    // record the program may have released. A user's variable, an image
    // variable or an alias is not destroyed behind its owner's back.
    if (zib_hasfin(d, key, slot) == 1) {
        if (d.dicvar[static_cast<std::size_t>(slot)].desc.status != zib_status_program) {
            var_message(seve.e, "VARIABLE", "Variable " + name + " already exists");
            error = true;
            return;
        }
        bool e = false;
        zib_delstructure(d.dicvar[static_cast<std::size_t>(slot)].key, false, e);
        zib_zapvariable(slot, false, false, error);
        if (error) return;
    }
    if (zib_hasins("VARIABLE", d, key, slot) != 1) {
        error = true;
        return;
    }
    zib_vardesc desc;
    if (size > 0 && address != nullptr) {
        desc.type = zib_type_real;
        // The shape never describes more values than the caller's array
        // holds (a header of more axes than the array was mapped with).
        int ndim = std::clamp(header.vrl.ndim, 0, zib_maxdims);
        const auto count = [&](int n) {
            std::int64_t c = 1;
            for (int i = 0; i < n; ++i) c *= std::max<std::int64_t>(header.vrl.dim[static_cast<std::size_t>(i)], 1);
            return c;
        };
        while (ndim > 0 && count(ndim) > size) --ndim;
        store_dims(desc, ndim, header.vrl.dim.data());
        desc.addr = address;
        desc.size = size;
    }
    desc.header_addr = &header;
    desc.status = zib_status_program;
    desc.readonly = true;
    zib_varentry &entry = d.dicvar[static_cast<std::size_t>(slot)];
    entry.desc = desc;
    sub_def_header(entry.key, "%", header, false, -1, error);
}
