// The PNG driver: a raster of interleaved channels drawn in memory (one-pixel and
// wide lines, filled polygons by rows, points, images), handed row by row to
// the PNG file writer when the output closes. Without a file the PNG stays in
// memory and goes into the SVG document as a base64 image element.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "graphics/colours/lut.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/png_writer.h"
#include "graphics/message.h"
#include "graphics/outputs/bitmap.h"
#include "graphics/tree/image.h"
#include "graphics/tree/polygon.h"
#include "graphics/util.h"
#include "system/message.h"
#include "system/sysio.h"

void gt_hardcopy_crop(gt_output &output, const orbu_directory *directory, bool &error);

namespace {
std::string shortest7(float v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.7f", static_cast<double>(v));
    return b;
}

// The bitmap planes of an image, released with the object.
struct bitmap_planes {
    gt_bitmap bitmap;
    explicit bitmap_planes(int planes, int nx, int ny, bool &ok) {
        bitmap.nx = nx, bitmap.ny = ny;
        const std::size_t n = static_cast<std::size_t>(std::max(nx, 1)) * static_cast<std::size_t>(std::max(ny, 1));
        ok = true;
        for (int k = 0; k < planes; ++k) {
            bitmap.planes[static_cast<std::size_t>(k)] = new (std::nothrow) std::uint16_t[n];
            if (!bitmap.planes[static_cast<std::size_t>(k)]) ok = false;
        }
    }
    ~bitmap_planes() {
        for (auto *&p : bitmap.planes) delete[] p, p = nullptr;
    }
};

// Offset of bitmap value v in a table of 65536 entries.
inline int entry_of(std::uint16_t v) { return static_cast<int>(static_cast<std::int16_t>(v)) + 32768; }
} // namespace

orbu_png_raster::~orbu_png_raster() {
    delete[] pixels;
    pixels = nullptr;
}

orbu_png_raster *png_raster(const gt_output &o) { return static_cast<orbu_png_raster *>(o.driver); }

std::uint8_t si4_to_ui1(std::int32_t i) { return static_cast<std::uint8_t>(i & 0xff); }

void png_image_inquire(int &levels, int &first, int &colour, int &redraw) {
    levels = 65536, first = -32768, colour = 1, redraw = 1;
}

void png_open(gt_output &o, bool &error, orbu_directory *dir) {
    const std::string name(orbu_trim(o.file));
    if (name.empty() && o.to_file) {
        orbu_message(seve.e, "PNG_OPEN", "File name is missing");
        error = true;
        return;
    }
    if (o.device) {
        int l, f, c, r;
        png_image_inquire(l, f, c, r);
        o.device->image_colours = l, o.device->first_image_colour = f;
    }
    const std::uint8_t background = o.background == 0 ? 0 : 255;
    const int channels = (o.colour ? 2 : 0) + (o.transparent ? 2 : 1);
    if (o.cropped && dir) gt_hardcopy_crop(o, dir, error);
    auto *r = new (std::nothrow) orbu_png_raster;
    if (!r) {
        orbu_message(seve.e, "PNG_OPEN", "Internal error, R/G/B/A allocation failed");
        error = true;
        return;
    }
    r->channels = channels;
    r->width = std::max(o.px2, 1);
    r->height = std::max(o.py2, 1);
    const std::size_t n = static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height);
    r->colours = channels >= 3 ? 3 : 1;
    r->alpha = channels == 2 || channels == 4 ? channels - 1 : -1;
    r->pixels = new (std::nothrow) std::uint8_t[n * static_cast<std::size_t>(channels)];
    if (!r->pixels) {
        orbu_message(seve.e, "PNG_OPEN", "Internal error, R/G/B/A allocation failed");
        delete r;
        error = true;
        return;
    }
    const std::string file = o.to_file ? name : std::string();
    if (qpng_zopen(file, static_cast<int>(file.size()), r->width, r->height, channels) != 0) {
        orbu_message(seve.e, "PNG_OPEN",
                     "Error creating file " + name + ": " + std::to_string(r->width) + " x " +
                         std::to_string(r->height) + " pixels x " + std::to_string(channels) + " channels");
        delete r;
        error = true;
        return;
    }
    if (r->alpha < 0) {
        std::memset(r->pixels, background, n * static_cast<std::size_t>(channels));
    } else {
        std::uint8_t fill[4] = {background, background, background, background};
        fill[r->alpha] = 0;
        for (std::size_t i = 0; i < n; ++i) std::memcpy(r->pixels + i * static_cast<std::size_t>(channels), fill, static_cast<std::size_t>(channels));
    }
    r->pen_width = 1;
    o.driver = r;
}

void png_close(gt_output &o, const orbu_png_box *box, bool &error) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    bool failed = false;
    for (std::int32_t row = r->height; row >= 1 && !failed; --row) failed = qpng_write_row(row, r->pixel(1, row)) != 0;
    if (!failed) failed = qpng_finish() != 0;
    if (!failed && !o.to_file) png_base64(o, box);
    qpng_cleanup();
    delete r;
    o.driver = nullptr;
    if (failed) {
        const std::string name(orbu_trim(o.file));
        if (o.to_file) {
            orbu_message(seve.e, "PNG_CLOSE", "Write error on " + name);
        } else {
            orbu_message(seve.e, "PNG_CLOSE", "Write error on the embedded image");
        }
        error = true;
    }
}

void png_abandon(gt_output &o) {
    qpng_cleanup();
    delete png_raster(o);
    o.driver = nullptr;
}

void png_hard(gt_output &o) {
    if (!o.device) return;
    o.device->hardware_weight = true;
    o.device->hardware_dash = o.dash == 1;
}

void png_pen_rgb(gt_output &o, int red, int green, int blue) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    r->pen = {si4_to_ui1(red), si4_to_ui1(green), si4_to_ui1(blue)};
    r->negative = false;
}

void png_pen_negative(gt_output &o) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    r->negative = true;
    r->pen = {128, 128, 128};
}

void png_weigh(gt_output &o, int width) {
    if (orbu_png_raster *r = png_raster(o)) r->pen_width = std::max(1, width);
}

void png_point(gt_output &o, std::int32_t x, std::int32_t y) {
    orbu_png_raster *r = png_raster(o);
    if (!r || x < 1 || y < 1 || x > r->width || y > r->height) return;
    std::uint8_t *px = r->pixel(x, y);
    for (int k = 0; k < r->colours; ++k)
        px[k] = r->negative ? static_cast<std::uint8_t>(px[k] ^ 255) : r->pen[static_cast<std::size_t>(k)];
    if (r->alpha >= 0) px[r->alpha] = 255;
}

void png_line(gt_output &o, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    const std::int32_t dx = x2 - x1, dy = y2 - y1;
    const std::int32_t ax = std::abs(dx), ay = std::abs(dy);
    const std::int32_t sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    const bool x_major = ax > ay;
    const std::int32_t major = x_major ? ax : ay, minor = x_major ? ay : ax;
    const auto inside = [&](std::int32_t x, std::int32_t y) { return x >= 1 && y >= 1 && x <= r->width && y <= r->height; };
    if (!inside(x1, y1) || !inside(x2, y2)) {
        // Ends outside the raster: pixel by pixel, each one checked.
        std::int32_t e = major / 2, x = x1, y = y1;
        for (std::int32_t i = 0; i <= major; ++i) {
            png_point(o, x, y);
            e += minor;
            if (e >= major && major > 0) e -= major, x += sx, y += sy;
            else if (x_major) x += sx;
            else y += sy;
        }
        return;
    }
    // Both ends inside: every pixel between them is inside too.
    const std::ptrdiff_t ch = r->channels, W = static_cast<std::ptrdiff_t>(r->width) * ch;
    const std::ptrdiff_t step_major = x_major ? sx * ch : sy * W, step_minor = x_major ? sy * W : sx * ch;
    std::uint8_t *at = r->pixel(x1, y1);
    const std::uint8_t c0 = r->pen[0], c1 = r->pen[1], c2 = r->pen[2];
    const int alpha = r->alpha;
    const bool negative = r->negative, rgb = r->colours == 3;
    std::int32_t e = major / 2;
    for (std::int32_t i = 0; i <= major; ++i) {
        if (negative) {
            at[0] ^= 255;
            if (rgb) at[1] ^= 255, at[2] ^= 255;
        } else {
            at[0] = c0;
            if (rgb) at[1] = c1, at[2] = c2;
        }
        if (alpha >= 0) at[alpha] = 255;
        e += minor;
        if (e >= major && major > 0) e -= major, at += step_major + step_minor;
        else at += step_major;
    }
}

void png_wline(gt_output &o, float x1, float y1, float x2, float y2) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    const int w = r->pen_width;
    const bool along_x = std::fabs(y2 - y1) > std::fabs(x2 - x1);
    const float ox = along_x ? 1.0f : 0.0f, oy = along_x ? 0.0f : 1.0f;
    const int k0 = w == 1 ? 0 : -(w / 2);
    auto cx = [&](float v) { return std::clamp(gt_nint(v), std::min(o.px1, o.px2), std::max(o.px1, o.px2)); };
    auto cy = [&](float v) { return std::clamp(gt_nint(v), std::min(o.py1, o.py2), std::max(o.py1, o.py2)); };
    for (int k = k0; k < k0 + w; ++k) {
        const float fk = static_cast<float>(k);
        png_line(o, cx(x1 + fk * ox), cy(y1 + fk * oy), cx(x2 + fk * ox), cy(y2 + fk * oy));
    }
}

void png_moveto(gt_output &o, float x, float y) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    world_to_pixel_r4(o, x, y, r->pen_x, r->pen_y);
}

void png_lineto(gt_output &o, float x, float y) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    float px, py;
    world_to_pixel_r4(o, x, y, px, py);
    png_wline(o, r->pen_x, r->pen_y, px, py);
    r->pen_x = px, r->pen_y = py;
}

void png_points(gt_output &o, int n, const float *x, const float *y) {
    for (int i = 0; i < n; ++i) {
        std::int32_t px, py;
        world_to_pixel_i4(o, x[i], y[i], px, py);
        png_point(o, px, py);
    }
}

void png_fill(gt_output &o, int n, const float *x, const float *y) {
    orbu_png_raster *r = png_raster(o);
    if (!r || n < 3) return;
    std::vector<std::int32_t> ix(static_cast<std::size_t>(n)), iy(static_cast<std::size_t>(n));
    std::int32_t low = INT32_MAX, high = INT32_MIN;
    for (int i = 0; i < n; ++i) {
        world_to_pixel_i4(o, x[i], y[i], ix[static_cast<std::size_t>(i)], iy[static_cast<std::size_t>(i)]);
        low = std::min(low, iy[static_cast<std::size_t>(i)]);
        high = std::max(high, iy[static_cast<std::size_t>(i)]);
    }
    if (ix.front() != ix.back() || iy.front() != iy.back()) ix.push_back(ix.front()), iy.push_back(iy.front());
    low = std::max(low, 1);
    high = std::min(high, r->height);
    if (low > high) return;
    const auto count = static_cast<std::int32_t>(ix.size());
    gi4_span_scanner scanner(1, 1, 1, &count, ix.data(), iy.data());
    std::vector<std::int32_t> starts, ends;
    for (std::int32_t row = low; row <= high; ++row) {
        int spans = 0;
        scanner.spans(row, spans, starts, ends);
        for (int s = 0; s < spans; ++s) {
            const std::int32_t a = std::max(starts[static_cast<std::size_t>(s)], 1);
            const std::int32_t b = std::min(ends[static_cast<std::size_t>(s)], r->width);
            if (a <= b) png_line(o, a, row, b, row);
        }
    }
}

void gti_pngimage(gt_output &o, const gt_image &im) {
    const auto &p = im.planes[0];
    const gt_image_clip c = clip_image(o, p.nx, p.ny, im.conversion, im.position, im.limits, true, 1.0f);
    if (!c.visible) return;
    const int nx = c.window[0], ny = c.window[1], i0 = c.window[2], j0 = c.window[3];
    orbu_message(seve.d, "PNGIMAGE",
                 "Image size is " + std::to_string(nx) + "x" + std::to_string(ny) + ", corner at position (" +
                     std::to_string(i0) + "," + std::to_string(j0) + ") in the PNG");
    orbu_message(seve.d, "PNGIMAGE", "Ximag(Xpng) = " + shortest7(c.transform[1]) + " + " + shortest7(c.transform[0]) + "*Xpng");
    orbu_message(seve.d, "PNGIMAGE", "Yimag(Xpng) = " + shortest7(c.transform[3]) + " + " + shortest7(c.transform[2]) + "*Ypng");
    const gt_lut &lut = im.lut ? *im.lut : orbu_plot.gbl_colormap;
    bool ok = false;
    bitmap_planes bp(im.is_rgb ? 3 : 1, nx, ny, ok);
    if (!ok) {
        orbu_message(seve.e, "PNGIMAGE", "Memory allocation failure");
        return;
    }
    bp.bitmap.x0 = i0, bp.bitmap.y0 = j0;
    bp.bitmap.ax = c.transform[0], bp.bitmap.bx = c.transform[1], bp.bitmap.ay = c.transform[2], bp.bitmap.by = c.transform[3];
    bp.bitmap.image = &im;
    gti_pngmap(im, o, bp.bitmap, lut);
}

void gti_pngmap(const gt_image &im, gt_output &o, gt_bitmap &bm, const gt_lut &lut) {
    orbu_png_raster *r = png_raster(o);
    if (!r) return;
    compute_bitmap(im, bm, 65535, -32768);
    const bool colour = o.colour && r->colours == 3;
    auto visit = [&](auto &&paint) {
        for (int row = 1; row <= bm.ny; ++row) {
            const std::int32_t y = bm.y0 - 1 + row;
            if (y < 1 || y > r->height) continue;
            for (int col = 1; col <= bm.nx; ++col) {
                const std::int32_t x = bm.x0 - 1 + col;
                if (x < 1 || x > r->width) continue;
                const std::size_t b = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(bm.nx) + static_cast<std::size_t>(col - 1);
                std::uint8_t *at = r->pixel(x, y);
                if (paint(b, at) && r->alpha >= 0) at[r->alpha] = 255;
            }
        }
    };
    if (im.is_rgb) {
        const std::uint16_t *R = bm.planes[0], *G = bm.planes[1], *B = bm.planes[2];
        auto level = [](std::uint16_t v) { return static_cast<float>(entry_of(v) + 1) * 255.0f / 65536.0f; };
        if (colour) {
            visit([&](std::size_t b, std::uint8_t *at) {
                at[0] = static_cast<std::uint8_t>(gt_nint(level(R[b])));
                at[1] = static_cast<std::uint8_t>(gt_nint(level(G[b])));
                at[2] = static_cast<std::uint8_t>(gt_nint(level(B[b])));
                return true;
            });
        } else {
            visit([&](std::size_t b, std::uint8_t *at) {
                const float g = 0.3f * level(R[b]) + 0.59f * level(G[b]) + 0.11f * level(B[b]);
                at[0] = static_cast<std::uint8_t>(std::clamp(gt_nint(g), 0, 255));
                return true;
            });
        }
        return;
    }
    const int n = std::max(lut.size, 1);
    std::vector<std::uint8_t> t0(static_cast<std::size_t>(n)), t1, t2;
    auto comp = [&](const std::vector<float> &v, int i) {
        return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0f;
    };
    if (colour) {
        t1.resize(static_cast<std::size_t>(n)), t2.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            t0[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(gt_nint(comp(lut.red, i) * 255.0f), 0, 255));
            t1[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(gt_nint(comp(lut.green, i) * 255.0f), 0, 255));
            t2[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(gt_nint(comp(lut.blue, i) * 255.0f), 0, 255));
        }
    } else {
        for (int i = 0; i < n; ++i)
            t0[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(
                gt_nint(255.0f * (0.3f * comp(lut.red, i) + 0.59f * comp(lut.green, i) + 0.11f * comp(lut.blue, i))), 0, 255));
    }
    const std::uint16_t *V = bm.planes[0];
    visit([&](std::size_t b, std::uint8_t *at) {
        const int e = std::min(entry_of(V[b]), n - 1);
        if (o.noblank && e + 1 == n) return false;
        at[0] = t0[static_cast<std::size_t>(e)];
        if (colour) at[1] = t1[static_cast<std::size_t>(e)], at[2] = t2[static_cast<std::size_t>(e)];
        return true;
    });
}

void base64_encode(const std::uint8_t *bytes, std::size_t n, int unit) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::FILE *f = orbu_unit_file(unit);
    if (!f) return;
    std::string line;
    line.reserve(77);
    auto put = [&](char c) {
        line += c;
        if (line.size() == 76) {
            orbu_put_line(f, line);
            line.clear();
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        put(alphabet[b0 >> 2]);
        put(alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        put(alphabet[((b1 & 15) << 2) | (b2 >> 6)]);
        put(alphabet[b2 & 63]);
    }
    if (n - i == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        put(alphabet[b0 >> 2]);
        put(alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        put(alphabet[(b1 & 15) << 2]);
        put('=');
    } else if (n - i == 1) {
        const unsigned b0 = bytes[i];
        put(alphabet[b0 >> 2]);
        put(alphabet[(b0 & 3) << 4]);
        put('=');
        put('=');
    }
    if (!line.empty()) orbu_put_line(f, line);
}

void png_base64(gt_output &o, const orbu_png_box *box) {
    std::int32_t length = 0;
    const std::uint8_t *address = nullptr;
    qpng_getbuf(length, address);
    std::FILE *f = orbu_unit_file(o.unit);
    if (!f) return;
    std::string head;
    if (!box) {
        head = "<image width=\"" + std::to_string(std::max(o.px2, 1)) + "\" height=\"" + std::to_string(std::max(o.py2, 1)) +
               "\" xlink:href=\"data:image/png;base64,";
    } else {
        char b[200];
        std::snprintf(b, sizeof b, "<image preserveAspectRatio=\"none\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" xlink:href=\"data:image/png;base64,",
                      static_cast<double>((*box)[0]), static_cast<double>((*box)[1]), static_cast<double>((*box)[2]),
                      static_cast<double>((*box)[3]));
        head = b;
    }
    orbu_put_line(f, head);
    base64_encode(address, static_cast<std::size_t>(length), o.unit);
    orbu_put_line(f, "\"/>");
}
