#include "imageio/fits/fits_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "imageio/fits/qfits_message.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

qfits_buf_record qfits_buf;

namespace {

struct file_closer {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
// The stream behind qfits_buf.unit.
std::unique_ptr<std::FILE, file_closer> stream;

// An output file written under a temporary name until it is complete.
struct pending_output {
    std::string temporary;
    std::string file;
    bool replace = false;
};
pending_output pending;

int open_status(int err)
{
    switch (err) {
    case ENOENT: return zib_iostat::file_not_found;
    case EEXIST: return zib_iostat::file_exists;
    case EACCES:
    case EPERM: return zib_iostat::permission_denied;
    default: return zib_iostat::open_failure;
    }
}

bool seek_record(std::int64_t record)
{
    if (!stream || record < 1)
        return false;
    return fseeko(stream.get(), static_cast<off_t>(record - 1) * qfits_record_size, SEEK_SET) ==
           0;
}

enum class read_result { ok, end_of_file, failure };

// Reads one whole record; a file that ends inside the record ends there.
read_result read_record(std::int64_t record, unsigned char *buf)
{
    if (!seek_record(record))
        return read_result::failure;
    const std::size_t got = std::fread(buf, 1, qfits_record_size, stream.get());
    if (got == qfits_record_size)
        return read_result::ok;
    if (std::ferror(stream.get())) {
        std::clearerr(stream.get());
        return read_result::failure;
    }
    std::clearerr(stream.get());
    return read_result::end_of_file;
}

void flush_record(unsigned char fill, bool &error)
{
    if (qfits_buf.read) {
        qfits_buf.ib = qfits_record_size;
        return;
    }
    if (qfits_buf.ib == 0)
        return;
    std::memset(qfits_buf.buffer.data() + qfits_buf.ib, fill,
                static_cast<std::size_t>(qfits_record_size - qfits_buf.ib));
    bool failed = false;
    qfits_putrec(qfits_buf.buffer.data(), failed);
    if (failed) {
        error = true;
        return;
    }
    qfits_buf.ib = 0;
}

} // namespace

// The file a name stands for: "!name" literally, others with ".fits".
std::string qfits_file_name(std::string_view name)
{
    std::string file;
    if (!name.empty() && name.front() == '!')
        file = std::string(name.substr(1));
    else
        zib_parse_file(name, "", ".fits", file);
    return file;
}

namespace {

// Opens file on a new unit: for input (fopen mode "rb"), as a new output
// file ("w+bx" refuses an existing one) or as the empty temporary file of
// an atomic write ("r+b").
void open_unit(const std::string &file, bool input, const char *how, bool &error)
{
    int unit = 0;
    if (zib_getlun(unit) % 2 == 0) {
        error = true;
        return;
    }
    // A file still open is replaced: its unit goes back to the pool.
    stream.reset();
    if (qfits_buf.unit != 0) {
        zib_frelun(qfits_buf.unit);
        qfits_buf.unit = 0;
    }
    std::FILE *f = std::fopen(file.c_str(), how);
    if (f == nullptr) {
        const int status = open_status(errno);
        zib_frelun(unit);
        qfits_buf.unit = 0;
        qfits_message(seve.e, "OPEN", "Error opening " + file);
        putios("E-OPEN,  ", status);
        error = true;
    } else {
        stream.reset(f);
        qfits_buf.unit = unit;
        qfits_buf.stdio = true;
    }
    qfits_buf.read = input;
    qfits_rewind_file();
    qfits_buf.hdurec = 1;
}

} // namespace

void qfits_open(std::string_view name, std::string_view mode, bool &error)
{
    const std::string file = qfits_file_name(name);
    const char kind = mode.empty() ? ' ' : mode.front();
    const bool input = kind == 'I' || kind == 'i';
    if (!input && kind != 'O' && kind != 'o') {
        int unit = 0;
        if (zib_getlun(unit) % 2 == 0) {
            error = true;
            return;
        }
        qfits_message(seve.e, "OPEN", "Programming error");
        zib_frelun(unit);
        error = true;
        return;
    }
    open_unit(file, input, input ? "rb" : "w+bx", error);
}

void qfits_open_temporary(std::string_view name, bool replace, bool &error)
{
    const std::string file = qfits_file_name(name);
    auto refuse = [&](int status) {
        qfits_message(seve.e, "OPEN", "Error opening " + file);
        putios("E-OPEN,  ", status);
        error = true;
    };
    struct stat info {};
    if (!replace && ::stat(file.c_str(), &info) == 0)
        return refuse(zib_iostat::file_exists);
    // A new file of a unique name in the same folder, so that the rename
    // that publishes it stays within one file system.
    std::random_device seed;
    std::mt19937_64 random(seed());
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temporary;
    int fdsc = -1;
    for (int attempt = 0; attempt < 100 && fdsc < 0; ++attempt) {
        temporary = file + ".tmp";
        for (int i = 0; i < 6; ++i)
            temporary += letters[random() % (sizeof letters - 1)];
        fdsc = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdsc < 0 && errno != EEXIST)
            break;
    }
    if (fdsc < 0)
        return refuse(open_status(errno));
    ::close(fdsc);
    open_unit(temporary, false, "r+b", error);
    if (error) {
        ::unlink(temporary.c_str());
        return;
    }
    pending = {temporary, file, replace};
}

void qfits_close_commit(bool &error)
{
    const pending_output out = pending;
    pending = {};
    if (!qfits_buf.read && stream) {
        bool failed = false;
        qfits_flush_data(failed);
        // The data reach the disk before the name does.
        if (failed || std::fflush(stream.get()) != 0 || ::fsync(fileno(stream.get())) != 0) {
            putios("E-FPUTREC  ", zib_iostat::write_error);
            error = true;
        }
    }
    bool closed = false;
    qfits_close(closed);
    if (out.temporary.empty())
        return;
    if (error || closed) {
        error = true;
        ::unlink(out.temporary.c_str());
        return;
    }
    int rc = out.replace ? ::rename(out.temporary.c_str(), out.file.c_str())
                         : ::renameat2(AT_FDCWD, out.temporary.c_str(), AT_FDCWD,
                                       out.file.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && !out.replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link fails
        // on an existing name as well.
        rc = ::link(out.temporary.c_str(), out.file.c_str());
        if (rc == 0)
            ::unlink(out.temporary.c_str());
    }
    if (rc != 0) {
        const int status = open_status(errno);
        ::unlink(out.temporary.c_str());
        qfits_message(seve.e, "OPEN", "Error opening " + out.file);
        putios("E-OPEN,  ", status);
        error = true;
    }
}

void qfits_rewind_file()
{
    qfits_buf.irec = 1;
    qfits_buf.ib = qfits_buf.read ? qfits_record_size : 0;
}

void qfits_rewind_hdu()
{
    qfits_buf.irec = qfits_buf.hdurec;
    qfits_buf.ib = qfits_buf.read ? qfits_record_size : 0;
}

void qfits_close(bool &error)
{
    if (!qfits_buf.read) {
        bool failed = false;
        qfits_flush_data(failed);
        if (failed)
            error = true;
    }
    // The file and its unit are released in every case; a pending or new
    // error goes back to the caller.
    if (qfits_buf.stdio && qfits_buf.unit != 0) {
        stream.reset();
        zib_frelun(qfits_buf.unit);
    }
    qfits_buf.unit = 0;
}

void qfits_putrec(const unsigned char *buf, bool &error)
{
    if (!seek_record(qfits_buf.irec) ||
        std::fwrite(buf, 1, qfits_record_size, stream.get()) != qfits_record_size) {
        if (stream)
            std::clearerr(stream.get());
        putios("E-FPUTREC  ", zib_iostat::write_error);
        error = true;
        return;
    }
    ++qfits_buf.irec;
}

void fgetrec_sub(unsigned char *buf, bool &error, bool &eof, bool quiet)
{
    eof = false;
    if (!qfits_buf.stdio)
        return;
    switch (read_record(qfits_buf.irec, buf)) {
    case read_result::ok:
        ++qfits_buf.irec;
        return;
    case read_result::end_of_file:
        eof = true;
        return;
    case read_result::failure:
        if (quiet) {
            eof = true;
            return;
        }
        qfits_message(seve.e, "FGETREC", "Irec " + std::to_string(qfits_buf.irec));
        putios("E-FGETREC, IO error:  ", zib_iostat::read_error);
        error = true;
        return;
    }
}

void fgetrecquiet(unsigned char *buf, bool &error, bool &eof)
{
    fgetrec_sub(buf, error, eof, true);
}

void qfits_getrec(unsigned char *buf, bool &error)
{
    bool eof = false;
    fgetrec_sub(buf, error, eof, false);
    if (eof) {
        // A missing record is an error here: the buffer would keep stale bytes.
        qfits_message(seve.e, "FGETREC", "Unexpected end of FITS file");
        error = true;
    }
}

void qfits_getstdrec(bool &error)
{
    qfits_getrec(qfits_buf.buffer.data(), error);
}

void qfits_skirec(std::int64_t n, bool &error)
{
    if (!qfits_buf.read) {
        qfits_message(seve.e, "SKIP", "Programming error. Not supported for output");
        error = true;
        return;
    }
    qfits_buf.irec += n;
}

void qfits_getrecnum(std::int64_t &n)
{
    n = qfits_buf.irec;
}

void qfits_setrecnum(std::int64_t n)
{
    qfits_buf.irec = n;
}

void qfits_getrecoffset(std::int32_t &n)
{
    n = qfits_buf.ib;
}

void qfits_setrecoffset(std::int32_t n)
{
    qfits_buf.ib = n;
}

bool qfits_iseof()
{
    std::array<unsigned char, qfits_record_size> scratch;
    return read_record(qfits_buf.irec, scratch.data()) != read_result::ok;
}

void qfits_flush_header(bool &error)
{
    flush_record(' ', error);
}

void qfits_flush_data(bool &error)
{
    flush_record(0, error);
}

void fseefilepos()
{
    std::int64_t next = 0;
    if (stream) {
        const off_t at = ftello(stream.get());
        if (at >= 0)
            next = static_cast<std::int64_t>(at) / qfits_record_size + 1;
    }
    qfits_message(seve.d, "FSEEFILEPOS", "Nextrec = " + std::to_string(next));
    qfits_message(seve.d, "FSEEFILEPOS", "IREC    = " + std::to_string(qfits_buf.irec));
    qfits_message(seve.d, "FSEEFILEPOS", next != qfits_buf.irec ? "There is a problem" : "OK !");
}

void qfits_records_reset_for_tests()
{
    stream.reset();
    if (!pending.temporary.empty())
        ::unlink(pending.temporary.c_str());
    pending = {};
    if (qfits_buf.unit != 0)
        zib_frelun(qfits_buf.unit);
    qfits_buf = qfits_buf_record{};
}
