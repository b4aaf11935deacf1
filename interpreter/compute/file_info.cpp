// COMPUTE operations that put a file's date or line count, or a converted
// date, into a variable.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "interpreter/compute/compute.h"
#include "interpreter/compute/internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/references.h"
#include "system/dates.h"
#include "system/lun.h"
#include "system/os.h"
#include "system/sysio.h"

namespace {

bool scalar_like(const zib_vardesc &d) { return d.ndim < 2 || d.dims[0] == 1; }

// Writes a value into the first element of an INTEGER (narrowed to the
// nearest 4-byte limit) or LONG output.
void put_integer(const zib_vardesc &out, std::int64_t value) {
    if (out.type == zib_type_long) {
        static_cast<std::int64_t *>(out.addr)[0] = value;
        return;
    }
    const std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    static_cast<std::int32_t *>(out.addr)[0] = static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

}  // namespace

void compute_file_date(std::string_view file, const zib_vardesc &out, std::int64_t &value, bool &error) {
    int status = 0;
    if (out.type == zib_type_long) {
        status = zun_mtime(file, value);
    } else {
        status = zun_mdate(file, value);
    }
    if (status != 0) compute_error("DATE", "Cannot stat the file", error);
}

void compute_file(std::string_view line, std::string_view operation, bool &error) {
    std::string name;
    if (!compute_name(line, 1, name, error)) return;
    zib_vardesc out;
    bool found = false;
    zib_descriptor(name, out, found);
    if (!found) return compute_error("COMPUTE", "Variable does not exist", error);
    if (out.status == zib_status_scratch) {
        zib_volatile(out);
        return compute_error("COMPUTE", "Non contiguous sub-array not supported for the output variable", error);
    }
    if (out.readonly) return compute_error("COMPUTE", "Variable cannot be written", error);
    if (out.type != zib_type_inte && out.type != zib_type_long)
        return compute_error("COMPUTE", "Variable must be Integer", error);
    if (!scalar_like(out)) return compute_error("COMPUTE", "Invalid variable dimensions", error);
    std::string given, file;
    int length = 0;
    zib_ch(line, 0, 3, given, 512, length, true, error);
    if (error) return;
    given.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_parse_file(given, "", ".dat", file);
    if (zun_inquire(file) != 0) return compute_error("COMPUTE", "File " + file + " does not exist", error);
    std::int64_t value = 0;
    if (operation == "DATE") {
        compute_file_date(file, out, value, error);
        if (error) return;
    } else {
        int count = 0;
        bool failed = false;
        zun_fillines(file, zib_present(1, 0), count, failed);
        if (failed) {
            error = true;
            return;
        }
        value = count;
    }
    put_integer(out, value);
}

void compute_zun_date(std::string_view line, bool &error) {
    std::string name;
    int length = 0;
    zib_ke(line, 0, 1, name, 256, length, true, error);
    if (error) return;
    name.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_vardesc out;
    bool found = false;
    zib_descriptor(name, out, found);
    if (!found) return compute_error("ZUN_DATE", "Output Variable Non Existent", error);
    if (out.status == zib_status_scratch) {
        zib_volatile(out);
        return compute_error("ZUN_DATE", "Non contiguous sub-array not supported for the output variable", error);
    }
    if (!scalar_like(out)) return compute_error("ZUN_DATE", "Output variable must be scalar", error);
    if (out.readonly) return compute_error("ZUN_DATE", "Variable cannot be written", error);
    if (out.type == zib_type_inte || out.type == zib_type_long) {
        std::string text;
        zib_ch(line, 0, 3, text, 256, length, true, error);
        if (error) return;
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        int date = 0;
        bool failed = false;
        zun_fromdate(text, date, failed);
        if (failed) {
            error = true;
            return;
        }
        put_integer(out, date);
    } else if (out.type > 0) {
        std::int32_t date = 0;
        zib_i4(line, 0, 3, date, true, error);
        if (error) return;
        std::string text;
        bool failed = false;
        zun_todate(date, text, failed);
        if (failed) return compute_error("ZUN_DATE", "Date conversion error", error);
        const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(out.type), 11, text.size()});
        std::memcpy(out.addr, text.data(), n);
    } else {
        compute_error("ZUN_DATE", "Output variable must be Integer or Character", error);
    }
}
