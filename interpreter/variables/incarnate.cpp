// Incarnation of descriptors into a wanted type, one-value scratch
// descriptors, descriptor sameness, and copy-back of sub-array copies.
#include "interpreter/variables/incarnate.h"

#include <cstring>
#include <string>

#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/text.h"

namespace {

template <class S, class T> void convert(const void *src, void *dst, std::int64_t n) {
    const S *s = static_cast<const S *>(src);
    T *t = static_cast<T *>(dst);
    for (std::int64_t i = 0; i < n; ++i) t[i] = static_cast<T>(s[i]);
}

bool is_eight(int type) { return type == zib_type_dble || type == zib_type_long || type == zib_type_cplx; }

int wanted_number(int type) {
    switch (type) {
    case zib_type_real: return 1;
    case zib_type_dble: return 2;
    case zib_type_inte: return 3;
    case zib_type_long: return 4;
    default: return 0;
    }
}

const char *kind_text(int type) {
    switch (type) {
    case zib_type_real: return "REAL*4";
    case zib_type_dble: return "REAL*8";
    case zib_type_inte: return "INTEGER*4";
    default: return "INTEGER*8";
    }
}

} // namespace

void zib_incarnate_desc(int type, const zib_vardesc &source, zib_vardesc &result, bool &error) {
    error = false;
    if (source.type == type) {
        result = source;
        return;
    }
    auto fail = [&](const std::string &text) {
        var_message(seve.e, "INCARNATE", text);
        error = true;
    };
    if (type == zib_type_cplx) return fail("Cannot convert to COMPLEX*4 (not implemented)");
    const int k = wanted_number(type);
    if (k == 0) return fail("Bad incarnation type");
    if (source.type == zib_type_cplx) return fail(std::string("Cannot convert COMPLEX*4 to ") + kind_text(type));
    if (wanted_number(source.type) == 0) return fail("Bad variable type (" + std::to_string(k) + ")");

    const std::int64_t n = is_eight(source.type) ? source.size / 2 : source.size;
    const zib_vardesc src = source; // the result may be the source itself
    result.ndim = src.ndim;
    for (int i = 0; i < zib_maxdims; ++i) result.dims[i] = src.dims[i];
    result.size = is_eight(type) ? 2 * n : n;
    result.status = zib_status_scratch;
    result.addr = zib_getmem(result.size);
    if (result.addr == nullptr) {
        result.status = zib_status_free;
        return fail("Memory allocation failure");
    }
    const void *s = src.addr;
    void *t = result.addr;
    bool failed = false;
    switch (type) {
    case zib_type_real:
        if (src.type == zib_type_dble) convert<double, float>(s, t, n);
        else if (src.type == zib_type_inte) convert<std::int32_t, float>(s, t, n);
        else convert<std::int64_t, float>(s, t, n);
        break;
    case zib_type_dble:
        if (src.type == zib_type_real) convert<float, double>(s, t, n);
        else if (src.type == zib_type_inte) convert<std::int32_t, double>(s, t, n);
        else convert<std::int64_t, double>(s, t, n);
        break;
    case zib_type_inte:
        if (src.type == zib_type_real)
            r4toi4_fini_sl(static_cast<const float *>(s), static_cast<std::int32_t *>(t), n, failed);
        else if (src.type == zib_type_dble)
            r8toi4_fini_sl(static_cast<const double *>(s), static_cast<std::int32_t *>(t), n, failed);
        else
            i8toi4_fini_sl(static_cast<const std::int64_t *>(s), static_cast<std::int32_t *>(t), n, failed);
        break;
    default:
        if (src.type == zib_type_real)
            r4toi8_fini_sl(static_cast<const float *>(s), static_cast<std::int64_t *>(t), n, failed);
        else if (src.type == zib_type_dble)
            r8toi8_fini_sl(static_cast<const double *>(s), static_cast<std::int64_t *>(t), n, failed);
        else convert<std::int32_t, std::int64_t>(s, t, n);
        break;
    }
    if (failed) {
        // Nobody uses a half-converted copy: its memory goes back at once.
        zib_freemem(result.addr);
        result.addr = nullptr;
        result.status = zib_status_free;
        error = true;
        return;
    }
    result.type = type;
    result.readonly = src.readonly;
}

namespace {

void incarnate_value(int type, std::int64_t words, const void *value, std::size_t bytes, zib_vardesc &desc,
                     bool &error) {
    desc = zib_vardesc{};
    desc.type = type;
    desc.size = words;
    desc.readonly = true;
    desc.addr = zib_getmem(words);
    if (desc.addr == nullptr) {
        error = true;
        return;
    }
    blank_fill(static_cast<char *>(desc.addr), words * 4);
    std::memcpy(desc.addr, value, bytes);
    desc.status = zib_status_scratch;
}

} // namespace

void zib_incarnate_i4(std::int32_t value, zib_vardesc &desc, bool &error) {
    incarnate_value(zib_type_inte, 1, &value, sizeof value, desc, error);
}

void zib_incarnate_i8(std::int64_t value, zib_vardesc &desc, bool &error) {
    incarnate_value(zib_type_long, 2, &value, sizeof value, desc, error);
}

void zib_incarnate_r8(double value, zib_vardesc &desc, bool &error) {
    incarnate_value(zib_type_dble, 2, &value, sizeof value, desc, error);
}

void zib_incarnate_ch(std::string_view text, zib_vardesc &desc, bool &error) {
    // An empty text becomes one blank: a length of 0 would read as a structure.
    const std::int64_t n = text.empty() ? 1 : static_cast<std::int64_t>(text.size());
    incarnate_value(static_cast<int>(n), (n + 3) / 4, text.data(), text.size(), desc, error);
}

bool zib_notsamedesc(const zib_vardesc &a, const zib_vardesc &b) {
    if (a.type != b.type || a.ndim != b.ndim || a.addr != b.addr || a.size != b.size || a.status != b.status ||
        a.readonly != b.readonly)
        return true;
    for (int i = 0; i < zib_maxdims; ++i)
        if (a.dims[i] != b.dims[i]) return true;
    return false;
}

void plunge_array(const void *source, int source_ndim, const std::int64_t source_dims[zib_maxdims],
                  const std::int64_t first[zib_maxdims], std::int64_t element_bytes, void *target,
                  int target_ndim, const std::int64_t target_dims[zib_maxdims], bool &) {
    (void)source_ndim;
    (void)target_ndim;
    std::int64_t ext[zib_maxdims], f[zib_maxdims], stride[zib_maxdims];
    for (int i = 0; i < zib_maxdims; ++i) {
        ext[i] = source_dims[i] < 1 ? 1 : source_dims[i];
        f[i] = first[i] < 1 ? 1 : first[i];
    }
    stride[0] = element_bytes;
    for (int i = 1; i < zib_maxdims; ++i)
        stride[i] = stride[i - 1] * (target_dims[i - 1] < 1 ? 1 : target_dims[i - 1]);
    const char *src = static_cast<const char *>(source);
    char *dst = static_cast<char *>(target);
    std::int64_t j[zib_maxdims] = {};
    const std::int64_t run = ext[0] * element_bytes;
    for (;;) {
        std::int64_t off = (f[0] - 1) * stride[0];
        for (int i = 1; i < zib_maxdims; ++i) off += (f[i] + j[i] - 1) * stride[i];
        std::memcpy(dst + off, src, static_cast<std::size_t>(run));
        src += run;
        int i = 1;
        for (; i < zib_maxdims; ++i) {
            if (++j[i] < ext[i]) break;
            j[i] = 0;
        }
        if (i == zib_maxdims) return;
    }
}

void copy_back(const zib_vardesc &scratch, const zib_vardesc &permanent, int nsub,
               const std::int64_t first[zib_maxdims], const std::int64_t last[zib_maxdims], std::string_view name,
               bool &error) {
    if (error) return;
    auto fail = [&](const std::string &text) {
        var_message(seve.e, "LET", text);
        error = true;
    };
    if (nsub <= 0) return fail("Copying back a full copy of " + std::string(name));
    std::int64_t shape[zib_maxdims] = {};
    int taken = 0;
    for (int i = 0; i < nsub && i < zib_maxdims; ++i) {
        if (first[i] == 0 || last[i] == 0) return fail("Dummy dimensions remaining in COPY_BACK");
        if (first[i] == last[i]) {
            shape[i] = 1;
            continue;
        }
        const std::int64_t extent = taken < scratch.ndim ? scratch.dims[taken] : 0;
        ++taken;
        if (extent != last[i] - first[i] + 1) return fail("Internal logic error detected in COPY_BACK");
        shape[i] = extent;
    }
    if (nsub > permanent.ndim) {
        fail("Inconsistent number of dimensions between scratch and permanent");
        var_message(seve.e, "LET", "incarnations for " + std::string(name));
        var_message(seve.e, "LET", std::to_string(nsub) + " " + std::to_string(scratch.ndim) + " " +
                                      std::to_string(permanent.ndim));
        return;
    }
    plunge_array(scratch.addr, permanent.ndim, shape, first, zib_type_bytes(scratch.type), permanent.addr,
                 permanent.ndim, permanent.dims, error);
}
