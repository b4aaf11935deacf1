// METACODE: a directory of the display tree saved to a file of records and
// read back as a new directory.
//
// Every record is its payload framed by the payload's length (4-byte
// little-endian) before and after it; numbers are little-endian. The reader
// trusts nothing of a file: both lengths of a record must agree and fit in
// what is left of the file, counts must match their records, sizes be
// positive and their products fit, and names hold no path characters.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graphics/colours/lut.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/device.h"
#include "graphics/tree/image.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "system/keyword.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "terminal/screen.h"

namespace {
constexpr std::string_view magic = "ORBUVX-Metacode";
constexpr std::int32_t version = 20160908;
constexpr std::int32_t marker_directory = -102, marker_segment = -101, end_directory = -202, end_segment = -201;
constexpr std::string_view RE = "META EXPORT", RI = "META IMPORT";
constexpr int opt_path = 1;
auto &B = orbu_buffers;

// ---- little-endian values ---------------------------------------------------

template <class T> void put(std::vector<unsigned char> &b, T v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    b.insert(b.end(), bytes, bytes + sizeof(T));
}

template <class T> T get(const unsigned char *p) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    T v;
    std::memcpy(&v, bytes, sizeof(T));
    return v;
}

std::vector<unsigned char> text_bytes(std::string_view s, std::size_t width) {
    std::vector<unsigned char> b(width, ' ');
    std::memcpy(b.data(), s.data(), std::min(width, s.size()));
    return b;
}

// ---- records ----------------------------------------------------------------------

struct record_writer {
    std::FILE *fp;
    bool write(const std::vector<unsigned char> &payload) {
        if (payload.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            orbu_message(seve.e, RE, "Record too large for a metacode file");
            return false;
        }
        std::vector<unsigned char> frame;
        put(frame, static_cast<std::int32_t>(payload.size()));
        bool ok = std::fwrite(frame.data(), 1, 4, fp) == 4;
        ok = ok && std::fwrite(payload.data(), 1, payload.size(), fp) == payload.size();
        return ok && std::fwrite(frame.data(), 1, 4, fp) == 4;
    }
    template <class T> bool value(T v) {
        std::vector<unsigned char> b;
        put(b, v);
        return write(b);
    }
    template <class T> bool values(const T *v, std::size_t n) {
        std::vector<unsigned char> b;
        b.reserve(n * sizeof(T));
        for (std::size_t i = 0; i < n; ++i) put(b, v[i]);
        return write(b);
    }
};

struct record_reader {
    std::FILE *fp;
    std::int64_t left;  // bytes not read yet
    std::vector<unsigned char> payload;
    bool read() {
        unsigned char frame[4];
        if (left < 8 || std::fread(frame, 1, 4, fp) != 4) return false;
        const std::int32_t n = get<std::int32_t>(frame);
        left -= 4;
        if (n < 0 || n > left - 4) return false;
        payload.resize(static_cast<std::size_t>(n));
        if (std::fread(payload.data(), 1, payload.size(), fp) != payload.size()) return false;
        if (std::fread(frame, 1, 4, fp) != 4 || get<std::int32_t>(frame) != n) return false;
        left -= n + 4;
        return true;
    }
    // A record of exactly bytes bytes.
    bool read(std::size_t bytes) { return read() && payload.size() == bytes; }
    bool int4(std::int32_t &v) {
        if (!read(4)) return false;
        v = get<std::int32_t>(payload.data());
        return true;
    }
    template <class T> bool values(T *v, std::size_t n) {
        if (!read(n * sizeof(T))) return false;
        for (std::size_t i = 0; i < n; ++i) v[i] = get<T>(payload.data() + i * sizeof(T));
        return true;
    }
};

// ---- export -------------------------------------------------------------------------

bool fail(std::string_view routine, std::string_view text, bool &error) {
    orbu_message(seve.e, routine, text);
    error = true;
    return false;
}

bool export_points(record_writer &w, const orbu_segment_data &e, bool &error) {
    const bool ok = w.value<std::int32_t>(e.kind) && w.value<std::int32_t>(e.count) &&
                    w.values(e.x.data(), static_cast<std::size_t>(e.count)) &&
                    w.values(e.y.data(), static_cast<std::size_t>(e.count));
    return ok || fail(RE, "Write error 4", error);
}

bool export_lut(record_writer &w, const orbu_segment_data &e, bool &error) {
    const gt_lut &t = e.lut;
    const auto n = static_cast<std::size_t>(t.size);
    const bool ok = w.value<std::int32_t>(e.kind) && w.value<std::int32_t>(t.size) && w.values(t.red.data(), n) &&
                    w.values(t.green.data(), n) && w.values(t.blue.data(), n);
    return ok || fail(RE, "Write error 6", error);
}

bool export_image(record_writer &w, const gt_image &im, bool &error) {
    const gt_image_plane &p = im.planes[0];
    const std::array<std::int64_t, 2> dims = {p.nx, p.ny};
    const bool ok = w.value<std::int32_t>(orbu_kind_image) && w.values(p.blank.data(), 3) &&
                    w.value<std::int32_t>(im.scaling) && w.values(p.cuts.data(), 2) && w.values(p.extrema.data(), 2) &&
                    w.values(im.conversion.data(), 6) && w.values(im.limits.data(), 4) &&
                    w.values(im.position.data(), 4) && w.values(dims.data(), 2) &&
                    w.values(p.values.data(), p.values.size());
    return ok || fail(RE, "Write error 5", error);
}

bool export_segment(record_writer &w, const orbu_segment &s, bool &error) {
    const std::string base = s.name.substr(0, s.name.find(':'));
    const std::array<float, 4> extent = {s.extent.xmin, s.extent.xmax, s.extent.ymin, s.extent.ymax};
    std::vector<unsigned char> attributes;
    put(attributes, static_cast<std::int32_t>(s.attr.dash));
    put(attributes, s.attr.weight);
    put(attributes, static_cast<std::int32_t>(s.attr.colour));
    put(attributes, static_cast<std::int32_t>(s.attr.depth));
    if (!(w.value<std::int32_t>(marker_segment) && w.write(text_bytes(base, 32)) && w.values(extent.data(), 4) &&
          w.write(attributes)))
        return fail(RE, "Write error 3", error);
    for (const orbu_segment_data *e = s.first; e; e = e->next) {
        bool ok = true;
        switch (e->kind) {
        case orbu_kind_points:
        case orbu_kind_polyline:
        case orbu_kind_hpolygon:
        case orbu_kind_vpolygon: ok = export_points(w, *e, error); break;
        case orbu_kind_penlut:
        case orbu_kind_lut: ok = export_lut(w, *e, error); break;
        case orbu_kind_image:
            if (e->image && e->image->is_rgb) orbu_message(seve.w, RE, "Exporting RGB images is not yet supported. Ignored");
            else if (e->image) ok = export_image(w, *e->image, error);
            break;
        default: orbu_message(seve.w, RE, "Unsupported kind of data skipped");
        }
        if (!ok) return false;
    }
    return w.value<std::int32_t>(end_segment) || fail(RE, "Write error 3", error);
}

bool export_directory(record_writer &w, const orbu_directory &d, bool &error) {
    const std::array<float, 2> page = {d.page_x, d.page_y};
    std::vector<unsigned char> state;
    for (double v : d.values.limits) put(state, v);
    for (zib_logical l : d.values.logs) put(state, static_cast<std::int32_t>(l.value));
    for (float v : d.values.state) put(state, v);
    for (float v : d.values.page) put(state, v);
    if (!(w.value<std::int32_t>(marker_directory) && w.write(text_bytes(d.name, 32)) && w.values(page.data(), 2) &&
          w.write(state)))
        return fail(RE, "Write error 2", error);
    for (const orbu_segment *s = d.first_leaf; s; s = s->next)
        if (!export_segment(w, *s, error)) return false;
    for (const orbu_directory *son = d.first_son; son; son = son->brother)
        if (!export_directory(w, *son, error)) return false;
    return w.value<std::int32_t>(end_directory) || fail(RE, "Write error 2", error);
}

// The metacode file named by the second argument.
bool file_argument(const std::string &line, std::string &file, bool &error) {
    std::string name;
    int length = 0;
    zib_ch(line, 0, 2, name, length, true, error);
    if (error) return false;
    name.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_parse_file(name, "", ".meta", file);
    return true;
}

// A file of the pool's unit, opened in binary: the unit is given back at the end.
struct unit_file {
    int lun = 0;
    std::FILE *fp = nullptr;
    ~unit_file() {
        if (fp) std::fclose(fp);
        if (lun) zib_frelun(lun);
    }
    bool open(const std::string &file, const char *mode) {
        if (zib_getlun(lun) != 1) {
            lun = 0;
            return false;
        }
        fp = std::fopen(file.c_str(), mode);
        return fp != nullptr;
    }
};

void meta_export(const std::string &line, bool &error) {
    if (zib_present(opt_path, 1)) {
        orbu_message(seve.e, RE, "No option allowed with EXPORT keyword");
        error = true;
        return;
    }
    bool e = false;
    gtsegm_flush(e);
    std::string file;
    if (!file_argument(line, file, error)) return;
    orbu_directory *d = B.cw_directory;
    if (zib_present(0, 3)) {
        std::string name;
        orbu_read_path(RE, line, 0, 3, true, name, true, error);
        if (error) return;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (!decode_chemin(name, B.cw_directory, d, is_dir, s)) {
            orbu_message(seve.e, RE, "Directory '" + name + "' does not exists");
            error = true;
            return;
        }
        if (!is_dir) {
            orbu_message(seve.e, RE, "'" + name + "' is not a directory");
            error = true;
            return;
        }
    }
    std::string path;
    cree_chemin_dir(d, path);
    if (!d->visible) {
        orbu_message(seve.e, RE, "Directory '" + path + "' is not visible");
        error = true;
        return;
    }
    if (zun_inquire(file) == 0) zun_filrm(file);
    unit_file out;
    if (!out.open(file, "wb")) {
        orbu_message(seve.e, RE, "Open error on output file " + file);
        error = true;
        return;
    }
    record_writer w{out.fp};
    const std::vector<unsigned char> head(magic.begin(), magic.end());
    if (!w.write(head) || !w.value(version)) {
        orbu_message(seve.e, RE, "Write error 1");
        error = true;
        return;
    }
    if (!export_directory(w, *d, error)) return;
    if (std::fflush(out.fp) != 0) {
        orbu_message(seve.e, RE, "Write error 2");
        error = true;
        return;
    }
    orbu_message(seve.i, RE, "Directory " + path + " exported to file " + file);
}

// ---- import ---------------------------------------------------------------------------

std::string name_of(const std::vector<unsigned char> &b) {
    return std::string(orbu_trim(std::string_view(reinterpret_cast<const char *>(b.data()), b.size())));
}

bool valid_name(const std::string &n) {
    if (n.empty()) return false;
    for (char c : n)
        if (c == '<' || c == '*' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

bool import_count(record_reader &r, std::int32_t &n, std::string_view message, bool &error) {
    if (!r.int4(n)) return fail(RI, message, error);
    if (n < 0 || static_cast<std::int64_t>(n) * 4 > r.left) return fail(RI, "Invalid count in metacode file", error);
    return true;
}

bool import_points(record_reader &r, int kind, bool &error) {
    std::int32_t n = 0;
    if (!import_count(r, n, "Read error 5", error)) return false;
    std::vector<float> x, y;
    try {
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
    } catch (...) {
        return fail(RI, "Allocation error 1", error);
    }
    if (!r.values(x.data(), x.size()) || !r.values(y.data(), y.size())) return fail(RI, "Read error 5", error);
    store_points(kind, RI, n, x.data(), y.data(), error);
    return !error;
}

bool import_lut(record_reader &r, int kind, bool &error) {
    std::int32_t n = 0;
    if (!import_count(r, n, "Read error 7", error)) return false;
    gt_lut table;
    bool e = false;
    gt_lut_alloc(table, n, e);
    if (e) return fail(RI, "Allocation error 3", error);
    const auto count = static_cast<std::size_t>(n);
    if (!r.values(table.red.data(), count) || !r.values(table.green.data(), count) ||
        !r.values(table.blue.data(), count))
        return fail(RI, "Read error 7", error);
    gt_lut_hsv_from_rgb(table, 1, n);
    orbu_tree_write_lock lock;
    orbu_segment_data *d = orbu_append_element(RI, error);
    if (!d) return false;
    d->kind = kind;
    d->lut = std::move(table);
    return true;
}

bool import_image(record_reader &r, bool &error) {
    std::array<float, 3> blank{};
    std::int32_t scaling = 0;
    std::array<float, 2> cuts{}, extrema{};
    std::array<float, 6> conversion{};
    std::array<float, 4> limits{}, location{};
    std::array<std::int64_t, 2> dims{};
    if (!(r.values(blank.data(), 3) && r.int4(scaling) && r.values(cuts.data(), 2) && r.values(extrema.data(), 2) &&
          r.values(conversion.data(), 6) && r.values(limits.data(), 4) && r.values(location.data(), 4) &&
          r.values(dims.data(), 2)))
        return fail(RI, "Read error 6", error);
    const std::int64_t nx = dims[0], ny = dims[1];
    if (nx <= 0 || ny <= 0 || nx > r.left / 4 / ny) return fail(RI, "Invalid image size in metacode file", error);
    std::vector<float> values;
    try {
        values.resize(static_cast<std::size_t>(nx * ny));
    } catch (...) {
        return fail(RI, "Allocation error 2", error);
    }
    if (!r.values(values.data(), values.size())) return fail(RI, "Read error 6", error);
    bool e = false;
    orbu_image(nx, ny, values.data(), location, limits, conversion, scaling, cuts, extrema, blank, false, e);
    if (e) return fail(RI, "Error creating the image slot", error);
    return true;
}

bool import_segment(record_reader &r, orbu_directory *d, bool &error) {
    if (!r.read(32)) return fail(RI, "Read error 3", error);
    const std::string name = name_of(r.payload);
    if (!valid_name(name)) return fail(RI, "Invalid segment name in metacode file", error);
    gtsegm_create(name, d, error);
    if (error) return false;
    orbu_segment *s = B.co_segment;
    std::array<float, 4> extent{};
    if (!r.values(extent.data(), 4) || !r.read(16)) {
        B.co_segment = nullptr;
        return fail(RI, "Read error 3", error);
    }
    {
        orbu_tree_write_lock lock;
        s->extent = {extent[0], extent[1], extent[2], extent[3]};
        const unsigned char *a = r.payload.data();
        s->attr.dash = std::clamp(get<std::int32_t>(a), 1, 8);
        s->attr.weight = get<float>(a + 4);
        s->attr.colour = get<std::int32_t>(a + 8);
        s->attr.depth = std::clamp(get<std::int32_t>(a + 12), 1, orbu_max_depth);
        s->visible = true;
        B.vdepth[static_cast<std::size_t>(s->attr.depth)] = true;
        B.cdepth = std::max(B.cdepth, s->attr.depth);
    }
    for (;;) {
        std::int32_t kind = 0;
        bool ok = true;
        if (!r.int4(kind)) ok = fail(RI, "Read error 4", error);
        else if (kind == end_segment) break;
        else if (kind == orbu_kind_points || kind == orbu_kind_polyline || kind == orbu_kind_hpolygon ||
                 kind == orbu_kind_vpolygon)
            ok = import_points(r, kind, error);
        else if (kind == orbu_kind_penlut || kind == orbu_kind_lut) ok = import_lut(r, kind, error);
        else if (kind == orbu_kind_image) ok = import_image(r, error);
        else ok = fail(RI, "Unknown kind of data", error);
        if (!ok) {
            B.co_segment = nullptr;
            B.co_segment_data = nullptr;
            return false;
        }
    }
    B.co_segment_data = nullptr;
    gtsegm_close(error);
    return !error;
}

bool import_directory(record_reader &r, orbu_directory *parent, bool &error) {
    if (!r.read(32)) return fail(RI, "Read error 2", error);
    const std::string name = name_of(r.payload);
    std::array<float, 2> page{};
    if (!valid_name(name)) return fail(RI, "Invalid directory name in metacode file", error);
    if (!r.values(page.data(), 2) || !(page[0] > 0) || !(page[1] > 0)) return fail(RI, "Read error 2", error);
    if (parent != B.root && (page[0] != parent->page_x || page[1] != parent->page_y)) {
        orbu_message(seve.w, RI, "Host and imported directories have different physical size");
        orbu_message(seve.w, RI, "Plot may be truncated");
        page = {parent->page_x, parent->page_y};
    }
    gtsegm_dir(name, parent, page[0], page[1], error);
    if (error) return false;
    orbu_directory *d = parent->last_son;
    if (!r.read(104)) return fail(RI, "Read error 2", error);
    {
        orbu_tree_write_lock lock;
        d->visible = true;
        const unsigned char *p = r.payload.data();
        for (auto &v : d->values.limits) v = get<double>(p), p += 8;
        for (auto &l : d->values.logs) l.value = get<std::int32_t>(p), p += 4;
        for (auto &v : d->values.state) v = get<float>(p), p += 4;
        for (auto &v : d->values.page) v = get<float>(p), p += 4;
    }
    if (parent == B.root && orbu_protocol.cw_device.protocol == gt_protocol_x) {
        orbu_mkdir_topwindow(d, x_display{}, error);
        if (error) return false;
    }
    for (;;) {
        std::int32_t marker = 0;
        if (!r.int4(marker)) return fail(RI, "Read error 2", error);
        if (marker == end_directory) return true;
        bool ok;
        if (marker == marker_segment) ok = import_segment(r, d, error);
        else if (marker == marker_directory) ok = import_directory(r, d, error);
        else ok = fail(RI, "Unexpected marker 2", error);
        if (!ok) return false;
    }
}

void meta_import(const std::string &line, bool &error) {
    std::string file;
    if (!file_argument(line, file, error)) return;
    if (zun_inquire(file) != 0) {
        orbu_message(seve.e, RI, "No such file " + file);
        error = true;
        return;
    }
    orbu_directory *parent = B.cw_directory;
    if (zib_present(opt_path, 1)) {
        std::string path;
        orbu_read_path(RI, line, opt_path, 1, true, path, true, error);
        if (error) return;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (!decode_chemin(path, B.cw_directory, parent, is_dir, s)) {
            orbu_message(seve.e, RI, "No such directory " + path);
            error = true;
            return;
        }
        if (!is_dir) {
            orbu_message(seve.e, RI, path + " is a segment (must be a directory)");
            error = true;
            return;
        }
    }
    std::int64_t size = 0;
    unit_file in;
    if (zun_filsize(file, size) != 0 || !in.open(file, "rb")) {
        orbu_message(seve.e, RI, "Open error on input file " + file);
        error = true;
        return;
    }
    if (B.co_segment) {
        bool e = false;
        gtsegm_close(e);
    }
    record_reader r{in.fp, size, {}};
    if (!r.read()) return void(fail(RI, "Read error 1", error));
    if (std::string_view(reinterpret_cast<const char *>(r.payload.data()), r.payload.size()) != magic) {
        orbu_message(seve.e, RI, "File does not seem to be a ORBUVX metacode");
        error = true;
        return;
    }
    std::int32_t v = 0, marker = 0;
    if (!r.int4(v)) return void(fail(RI, "Read error 1", error));
    if (v != version) {
        orbu_message(seve.e, RI, "Unknown version of the ORBUVX metacode (" + std::to_string(v) + ")");
        error = true;
        return;
    }
    if (!r.int4(marker)) return void(fail(RI, "Read error 1", error));
    if (marker != marker_directory) return void(fail(RI, "Unexpected marker 1", error));
    if (!import_directory(r, parent, error)) return;
    bool e = false;
    orbu_limits(parent, e);
    orbu_message(seve.i, RI, "Metacode imported from file " + file);
}
} // namespace

void gtl_metacode(const std::string &line, bool &error) {
    std::string word, full;
    int length = 0, index = 0;
    zib_ke(line, 0, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    static const std::array<std::string_view, 2> keys = {"EXPORT", "IMPORT"};
    zib_ambigs("METACODE", word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    if (full == "EXPORT") return meta_export(line, error);
    if (full == "IMPORT") {
        meta_import(line, error);
        gtview("U");
        return;
    }
    orbu_message(seve.e, "METACODE", "Internal programming error");
    error = true;
}
