// Program variables: entries whose descriptor points at the program's memory.
#include "interpreter/variables/program_variables.h"

#include <cstdint>
#include <string>

#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"

namespace {

std::int64_t elements(int ndim, const std::int64_t *dims) {
    std::int64_t n = 1;
    for (int i = 0; i < ndim && i < zib_maxdims; ++i) n *= dims[i];
    return n;
}

void define_typed(std::string_view name, void *data, int type, int ndim, const std::int64_t *dims,
                  bool readonly, bool &error) {
    if (ndim < 0) ndim = 0;
    const std::int64_t n = elements(ndim, dims);
    zib_def_avar(name, data, type, zib_type_words(type, n), ndim, dims, readonly, 0, error);
}

} // namespace

void zib_def_avar(std::string_view name, void *address, int type, std::int64_t size, int ndim,
                  const std::int64_t *dims, bool readonly, int level, bool &error) {
    zib_dictionary &d = zib_vardict;
    const std::string_view trimmed = var_trim(name);
    if (d.maxvar <= 0) {
        var_message(seve.e, "VARIABLE", "ZIB is not loaded");
        error = true;
        return;
    }
    if (type < 0 && reinterpret_cast<std::uintptr_t>(address) % 4 != 0) {
        var_message(seve.e, "VARIABLE", "Address of " + std::string(trimmed) + " is not multiple of 4");
        error = true;
        return;
    }
    if (trimmed.size() > zib_namelen) {
        var_message(seve.e, "VARIABLE", "Variable name too long " + std::string(name));
        error = true;
        return;
    }
    if (ndim > zib_maxdims) ndim = zib_maxdims;
    zib_varkey key;
    key.set(trimmed);
    key.level = level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        var_message(seve.e, "VARIABLE", "Variable " + std::string(trimmed) + " already exists");
        error = true;
        return;
    }
    if (zib_hasins("VARIABLE", d, key, slot) != 1) {
        error = true;
        return;
    }
    zib_vardesc &desc = d.dicvar[slot].desc;
    desc = zib_vardesc{};
    desc.readonly = readonly;
    desc.addr = address;
    desc.type = type;
    desc.ndim = ndim < 0 ? 0 : ndim;
    for (int i = 0; i < zib_maxdims; ++i) desc.dims[i] = (i < desc.ndim) ? dims[i] : 1;
    desc.size = size;
    desc.status = zib_status_program;
    desc.header_addr = nullptr;
    error = false;
}

void zib_def_real_addr(std::string_view name, float *data, int ndim, const std::int64_t *dims, bool readonly,
                       bool &error) {
    define_typed(name, data, zib_type_real, ndim, dims, readonly, error);
}
void zib_def_dble_addr(std::string_view name, double *data, int ndim, const std::int64_t *dims, bool readonly,
                       bool &error) {
    define_typed(name, data, zib_type_dble, ndim, dims, readonly, error);
}
void zib_def_inte_addr(std::string_view name, std::int32_t *data, int ndim, const std::int64_t *dims,
                       bool readonly, bool &error) {
    define_typed(name, data, zib_type_inte, ndim, dims, readonly, error);
}
void zib_def_long_addr(std::string_view name, std::int64_t *data, int ndim, const std::int64_t *dims,
                       bool readonly, bool &error) {
    define_typed(name, data, zib_type_long, ndim, dims, readonly, error);
}
void zib_def_cplx_addr(std::string_view name, zib_complex *data, int ndim, const std::int64_t *dims,
                       bool readonly, bool &error) {
    define_typed(name, data, zib_type_cplx, ndim, dims, readonly, error);
}
void zib_def_login_addr(std::string_view name, zib_logical *data, int ndim, const std::int64_t *dims,
                        bool readonly, bool &error) {
    define_typed(name, data, zib_type_logi, ndim, dims, readonly, error);
}
void zib_def_charn_addr(std::string_view name, char *text, int length, int ndim, const std::int64_t *dims,
                        bool readonly, bool &error) {
    define_typed(name, text, length, ndim, dims, readonly, error);
}
void zib_def_charpnt(std::string_view name, std::int64_t address, std::int32_t length, int ndim,
                     const std::int64_t *dims, bool readonly, bool &error) {
    define_typed(name, reinterpret_cast<void *>(static_cast<std::intptr_t>(address)), length, ndim, dims,
                 readonly, error);
}
void zib_def_strn(std::string_view name, char *text, std::int32_t length, bool readonly, bool &error) {
    const std::int64_t none[zib_maxdims] = {};
    zib_def_avar(name, text, length, (static_cast<std::int64_t>(length) + 3) / 4, 0, none, readonly, 0, error);
}
void zib_def_logi(std::string_view name, zib_logical &data, bool readonly, bool &error) {
    const std::int64_t none[zib_maxdims] = {};
    zib_def_avar(name, &data, zib_type_logi, 1, 0, none, readonly, 0, error);
}
