// The PNG file writer over libpng. libpng reports its errors through the
// error function, which jumps back to the recovery point of the operation
// under way; the operation then frees the libpng structures and returns a
// status. A failure never ends the process: the caller fails its hardcopy.
#include "graphics/drivers/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {
struct wpng_info {
    std::int64_t width = 0, height = 0;
    std::FILE *outfile = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> memory;  // grows geometrically
    std::int64_t memory_length = 0;
    int channels = 0;
    int sample_depth = 8;
    std::jmp_buf jmpbuf;
};
wpng_info wpng;

void writepng_error_handler(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "writepng libpng error: %s\n", message);
    std::fflush(stderr);
    auto *info = static_cast<wpng_info *>(png_get_error_ptr(png));
    if (!info) {
        std::fprintf(stderr, "writepng severe error:  jmpbuf not recoverable; terminating.\n");
        std::fflush(stderr);
        std::exit(99);
    }
    std::longjmp(info->jmpbuf, 1);
}

void my_png_write_data(png_structp png, png_bytep bytes, png_size_t n) {
    auto *info = static_cast<wpng_info *>(png_get_io_ptr(png));
    bool grown = true;
    try {
        const auto need = static_cast<std::size_t>(info->memory_length) + n;
        if (need > info->memory.size()) info->memory.resize(std::max(need, 2 * info->memory.size()));
    } catch (...) {
        grown = false;
    }
    if (!grown) png_error(png, "Write Error");
    std::memcpy(info->memory.data() + info->memory_length, bytes, n);
    info->memory_length += static_cast<std::int64_t>(n);
}

void my_png_flush(png_structp) {}

void writepng_cleanup(wpng_info &w) {
    if (w.png && w.info) png_destroy_write_struct(&w.png, &w.info);
    else if (w.png) png_destroy_write_struct(&w.png, nullptr);
    w.png = nullptr;
    w.info = nullptr;
}

void wpng_cleanup() {
    if (wpng.outfile) std::fclose(wpng.outfile);
    wpng.outfile = nullptr;
    wpng.row.clear();
    wpng.row.shrink_to_fit();
}

int writepng_init(wpng_info &w) {
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, writepng_error_handler, nullptr);
    if (!w.png) return 4;
    w.info = png_create_info_struct(w.png);
    if (!w.info) {
        png_destroy_write_struct(&w.png, nullptr);
        w.png = nullptr;
        return 4;
    }
    if (setjmp(w.jmpbuf)) {
        writepng_cleanup(w);
        return 2;
    }
    if (w.outfile) png_init_io(w.png, w.outfile);
    else png_set_write_fn(w.png, &w, my_png_write_data, my_png_flush);
    png_set_compression_level(w.png, -1);
    int type = 0;
    switch (w.channels) {
    case 1: type = PNG_COLOR_TYPE_GRAY; break;
    case 2: type = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case 3: type = PNG_COLOR_TYPE_RGB; break;
    case 4: type = PNG_COLOR_TYPE_RGB_ALPHA; break;
    default: writepng_cleanup(w); return 11;
    }
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(w.width), static_cast<png_uint_32>(w.height),
                 w.sample_depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_set_packing(w.png);
    return 0;
}
} // namespace

std::int32_t qpng_zopen(std::string_view name_given, int length, std::int64_t width, std::int64_t height,
                        int channels) {
    qpng_cleanup();
    wpng.width = width;
    wpng.height = height;
    wpng.sample_depth = 8;
    wpng.memory_length = 0;
    const std::string name(name_given.substr(0, static_cast<std::size_t>(std::max(length, 0))));
    if (!name.empty()) {
        wpng.outfile = std::fopen(name.c_str(), "wb");
        if (!wpng.outfile) {
            std::fprintf(stderr, "qpng_zopen: can't open output file [%s]\n", name.c_str());
            return -1;
        }
    }
    wpng.channels = channels;
    const int status = writepng_init(wpng);
    if (status == 0) return 0;
    const char *text = status == 4    ? "qpng_zopen:  insufficient memory\n"
                       : status == 11 ? "qpng_zopen:  internal logic error (unexpected PNM type)\n"
                       : status == 2  ? "qpng_zopen:  libpng initialization problem (longjmp)\n"
                                      : "qpng_zopen:  unknown writepng_init() error\n";
    std::fputs(text, stderr);
    wpng_cleanup();
    return status;
}

std::int32_t qpng_copy_data(std::int64_t row, const std::uint8_t *first, const std::uint8_t *second,
                            const std::uint8_t *third, const std::uint8_t *fourth) {
    if (!wpng.png) return 2;
    const auto width = static_cast<std::size_t>(wpng.width);
    const int ch = wpng.channels;
    if (wpng.row.empty()) {
        try {
            wpng.row.resize(static_cast<std::size_t>(ch) * width);
        } catch (...) {
            std::fprintf(stderr, "qpng_copy_data:  insufficient memory for row data\n");
            writepng_cleanup(wpng);
            wpng_cleanup();
            return 5;
        }
    }
    std::uint8_t *out = wpng.row.data();
    switch (ch) {
    case 1: std::memcpy(out, first, width); break;
    case 2:
        for (std::size_t j = 0; j < width; ++j) out[2 * j] = first[j], out[2 * j + 1] = fourth[j];
        break;
    case 3:
        for (std::size_t j = 0; j < width; ++j) out[3 * j] = first[j], out[3 * j + 1] = second[j], out[3 * j + 2] = third[j];
        break;
    default:
        for (std::size_t j = 0; j < width; ++j)
            out[4 * j] = first[j], out[4 * j + 1] = second[j], out[4 * j + 2] = third[j], out[4 * j + 3] = fourth[j];
        break;
    }
    return qpng_write_row(row, out);
}

std::int32_t qpng_write_row(std::int64_t row, const std::uint8_t *interleaved) {
    if (!wpng.png) return 2;
    if (setjmp(wpng.jmpbuf)) {
        std::fprintf(stderr, "qpng_copy_data:  libpng problem (longjmp) while writing row %d\n", static_cast<int>(row));
        writepng_cleanup(wpng);
        wpng_cleanup();
        return 2;
    }
    png_write_row(wpng.png, interleaved);
    return 0;
}

std::int32_t qpng_finish() {
    if (!wpng.png) return 2;
    if (setjmp(wpng.jmpbuf)) {
        std::fprintf(stderr, "qpng_finish:  error on final libpng call\n");
        writepng_cleanup(wpng);
        wpng_cleanup();
        return 2;
    }
    png_write_end(wpng.png, nullptr);
    if (wpng.outfile && std::fflush(wpng.outfile) != 0) {
        std::fprintf(stderr, "qpng_finish:  error on final libpng call\n");
        writepng_cleanup(wpng);
        wpng_cleanup();
        return 2;
    }
    return 0;
}

void qpng_cleanup() {
    wpng.memory.clear();
    wpng.memory.shrink_to_fit();
    wpng.memory_length = 0;
    writepng_cleanup(wpng);
    if (wpng.outfile) {
        std::fclose(wpng.outfile);
        wpng.outfile = nullptr;
    }
    wpng.row.clear();
    wpng.row.shrink_to_fit();
}

void qpng_getbuf(std::int32_t &length, const std::uint8_t *&address) {
    length = static_cast<std::int32_t>(wpng.memory_length);
    address = wpng.memory.data();
}
