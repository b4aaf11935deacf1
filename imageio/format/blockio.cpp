#include "imageio/format/blockio.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

int seek_record(std::FILE *fp, std::int64_t record, std::int64_t record_bytes) {
    if (!fp) return zib_iostat::unit_not_open;
    if (record < 1) return zib_iostat::read_error;
    if (::fseeko(fp, static_cast<off_t>((record - 1) * record_bytes), SEEK_SET) != 0)
        return zib_iostat::read_error;
    return zib_iostat::ok;
}

int read_record(int unit, std::int64_t record, std::int64_t record_bytes, void *buffer,
                std::size_t bytes) {
    std::FILE *fp = zib_unit_stream_direct(unit);
    if (int ios = seek_record(fp, record, record_bytes)) return ios;
    if (bytes == 0) return zib_iostat::ok;
    const std::size_t got = std::fread(buffer, 1, bytes, fp);
    if (got == bytes) return zib_iostat::ok;
    if (std::ferror(fp)) {
        std::clearerr(fp);
        return zib_iostat::read_error;
    }
    std::clearerr(fp);
    return got == 0 ? zib_iostat::end_of_file : zib_iostat::eof_during_read;
}

} // namespace

int qio_read_record(int unit, std::int64_t record, std::int32_t record_words, std::int32_t *buffer,
                    std::int32_t count) {
    const std::size_t bytes = count > 0 ? 4 * static_cast<std::size_t>(count) : 0;
    const int ios = read_record(unit, record, 4 * static_cast<std::int64_t>(record_words), buffer, bytes);
    return ios;
}

int qio_write_record(int unit, std::int64_t record, std::int32_t record_words,
                     const std::int32_t *buffer, std::int32_t count) {
    std::FILE *fp = zib_unit_stream_direct(unit);
    if (int ios = seek_record(fp, record, 4 * static_cast<std::int64_t>(record_words)))
        return ios == zib_iostat::read_error ? zib_iostat::write_error : ios;
    const std::size_t bytes = count > 0 ? 4 * static_cast<std::size_t>(count) : 0;
    if (bytes != 0 && std::fwrite(buffer, 1, bytes, fp) != bytes) {
        std::clearerr(fp);
        return zib_iostat::write_error;
    }
    return zib_iostat::ok;
}

int qio_riox(int unit, std::int64_t record, std::int32_t *buffer, std::int32_t count) {
    const std::size_t bytes = count > 0 ? 4 * static_cast<std::size_t>(count) : 0;
    return read_record(unit, record, qio_block_bytes, buffer, bytes);
}

int qio_wiox(int unit, std::int64_t record, const std::int32_t *buffer, std::int32_t count) {
    std::FILE *fp = zib_unit_stream_direct(unit);
    if (int ios = seek_record(fp, record, qio_block_bytes)) return ios == zib_iostat::read_error ? zib_iostat::write_error : ios;
    const std::size_t bytes = count > 0 ? 4 * static_cast<std::size_t>(count) : 0;
    if (bytes != 0 && std::fwrite(buffer, 1, bytes, fp) != bytes) {
        std::clearerr(fp);
        return zib_iostat::write_error;
    }
    return zib_iostat::ok;
}

void zun_file_guess_fromlun(std::string_view caller, int unit, int &kind, bool &error) {
    kind = 0;
    char first[12];
    const int ios = read_record(unit, 1, 12, first, sizeof first);
    if (ios != zib_iostat::ok) {
        std::string name;
        zib_unit_inquire(unit, name);
        qio_message(seve.e, caller, "Error reading file " + name);
        putios("E-" + std::string(caller) + ",  ", ios);
        error = true;
        return;
    }
    if (std::memcmp(first, "VORLAN", 6) == 0)
        kind = 1;
    else if (std::memcmp(first, "SIMPLE  = ", 10) == 0)
        kind = 2;
}

void zun_file_guess_fromname(std::string_view caller, std::string_view name, int &kind,
                             bool &error) {
    kind = 0;
    int unit = 0;
    if (zib_getlun(unit) != 1) return;
    const int ios = zib_open(unit, name, "OLD", true);
    if (ios != zib_iostat::ok) {
        qio_message(seve.e, caller, "Error opening file " + std::string(name));
        putios("E-" + std::string(caller) + ",  ", ios);
        error = true;
        zib_frelun(unit);
        return;
    }
    zun_file_guess_fromlun(caller, unit, kind, error);
    zib_close_one(unit);
    zib_frelun(unit);
}
