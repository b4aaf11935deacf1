#pragma once
// Image segments: indexed and RGB images held in the open segment, their
// histogram equalisation, the CURIMA% variables of the current image.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/tree/records.h"

struct gt_image_plane {
    std::int64_t nx = 0, ny = 0;
    bool allocated = false;                 // the values are there
    std::vector<float> values;              // x fastest
    bool equalized = false;                 // the levels are there
    std::vector<std::int32_t> levels;       // 1 to the colours, blanked pixels one more
    std::array<float, 3> blank{};           // value, tolerance (negative: none), a third value
    std::array<float, 2> cuts{};
    std::array<float, 2> extrema{};
};

struct gt_image {
    bool is_rgb = false;
    std::array<float, 6> conversion{};      // xref, xval, xinc, yref, yval, yinc
    std::array<float, 4> limits{};          // user coordinates of the plot box
    std::array<float, 4> position{};        // the image box on the page
    int scaling = 1;                        // 1 linear, 2 logarithmic, 3 equalised, 4 Lupton
    gt_lut *lut = nullptr;                  // null: the global colour table
    float beta = 0;
    std::array<gt_image_plane, 3> planes;   // red (or the only one), green, blue
    gt_image *next = nullptr;
};

struct orbu_images_t {
    gt_image *image_first = nullptr, *image_last = nullptr;
    std::int32_t nb_image = 0;              // ORBU%NIMA
    // The last equalisation made.
    std::int32_t eqnlev = 0;
    std::vector<float> eqlev;
    std::vector<std::int64_t> eqbin;
    // The current image (CURIMA%).
    const gt_image *current = nullptr;
    std::int32_t cur_scaling = 0;
    std::array<float, 2> cur_scale{};
    bool curima_defined = false;
};
extern orbu_images_t orbu_images;

using orbu_plane_data = std::array<float, 3>;

void orbu_image(std::int64_t nx, std::int64_t ny, const float *values, const std::array<float, 4> &position,
                const std::array<float, 4> &limits, const std::array<float, 6> &conversion, int scaling,
                const std::array<float, 2> &cuts, const std::array<float, 2> &extrema,
                const std::array<float, 3> &blank, bool define_variables, bool &error);
// One plane of an RGB image: values, blank, cuts and extrema.
struct orbu_rgb_plane {
    const float *values = nullptr;
    std::array<float, 3> blank{};
    std::array<float, 2> cuts{}, extrema{};
};
void orbu_rgbimage(std::int64_t nx, std::int64_t ny, const orbu_rgb_plane &red, const orbu_rgb_plane &green,
                   const orbu_rgb_plane &blue, int scaling, float beta, const std::array<float, 4> &position,
                   const std::array<float, 4> &limits, const std::array<float, 6> &conversion, bool &error);
void orbu_image_segdata(gt_image *image, const std::array<float, 4> &position, const std::array<float, 4> &limits,
                        const std::array<float, 6> &conversion, bool &error);
void orbu_image_variables(const gt_image *image, bool only_if_current, bool &error);
void orbu_image_equalize(gt_image_plane &plane, bool &error);
void gt_image_equalize(const float *values, std::int32_t *levels, std::int64_t nx, std::int64_t ny, int colours,
                       float low, float high, float blank, float tolerance, bool &error);
void orbu_delimage(gt_image *image);
void exec_images_recurs(orbu_directory *directory, void (*routine)(orbu_segment *, gt_image *));
void image_codeop(orbu_segment *segment, void (*routine)(orbu_segment *, gt_image *));
// Releases the equalisation arrays (exit).
void orbu_images_release();
// Forgets the images and CURIMA%: for tests (the tree is freed first).
void orbu_images_reset_for_tests();
