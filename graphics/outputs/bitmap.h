#pragma once
// Images on outputs: which part of an image an output shows and how bitmap
// pixels map onto image pixels, the conversion of image values into colour
// indexes (linear, logarithmic, equalised, Lupton's asinh for RGB), and the
// bitmaps cached per screen window.
#include <array>
#include <cstdint>

#include "graphics/outputs/output.h"

struct gt_image;
struct gt_image_plane;

// The part of an image an output shows. window: bitmap width and height in
// pixels, first pixel column and row; transform: image column = ax * j + bx
// for bitmap column j, image row = ay * i + by for bitmap row i.
struct gt_image_clip {
    bool visible = false;
    std::array<float, 4> clip{};       // left, right, bottom, top (page units)
    std::array<std::int32_t, 4> window{};
    std::array<float, 4> transform{};  // ax, bx, ay, by
};
gt_image_clip clip_image(const gt_output &output, std::int64_t nx, std::int64_t ny,
                         const std::array<float, 6> &conversion, const std::array<float, 4> &position,
                         const std::array<float, 4> &user_box, bool exact, float expansion);

// Colour indexes of one bitmap plane: ncol indexes from ocol for data, ocol +
// ncol for blanked and undefined values.
void compute_bitmap_direct(const gt_image_plane &plane, int code, gt_bitmap &bitmap, int bitmap_plane, int ncol,
                           int ocol);
void compute_bitmap_lupton(const gt_image_plane &plane, const gt_image_plane &other1, const gt_image_plane &other2,
                           float beta, gt_bitmap &bitmap, int bitmap_plane, int ncol, int ocol);
void compute_bitmap(const gt_image &image, gt_bitmap &bitmap, int ncol, int ocol);
void gti_bitmap(const gt_image &image, const gt_output &output, gt_bitmap &bitmap);
// Draws an image into a screen window through the window's bitmap cache.
void gti_ximage(gt_output &output, const gt_image &image);
// Whether an image can be drawn: logarithmic scaling needs a positive low cut.
bool gt_image_drawable(const gt_image &image);
// Closes and reopens the output's file.
void gti_flush(gt_output &output);
