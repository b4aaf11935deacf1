#pragma once
// The display tree: the library's state, its initialisation, directories
// and segments, the polyline buffer through which everything is drawn into
// the open segment, the current directory, extents and paths.
#include <array>
#include <string>
#include <string_view>

#include "graphics/tree/records.h"
#include "interpreter/variables/descriptor.h"

// The library's switches; several are interpreter variables (ORBU%...).
struct orbu_graphic_t {
    bool awake = false;
    bool error_condition = false;
    bool erflag = false;               // errors are trapped by the caller
    zib_logical strict2011 = false;    // ORBU%STRICT2011
    zib_logical dexist = false;        // ORBU%EXIST
    zib_logical nofail = false;        // ORBU%NOFAIL
    zib_logical to_stdout = false;     // ORBU%STDOUT
    zib_logical fitpage = false;       // ORBU%FITPAGE
    bool user_hardw_line = true;       // windows may draw dashes themselves
};
extern orbu_graphic_t orbu_graphic;

// The polyline buffer: its first point is always the pen position.
struct orbu_polyline_buffer {
    int n = 1;
    std::array<float, orbu_polyline_size> x{}, y{};
};

struct orbu_buffers_t {
    orbu_directory *root = nullptr;
    orbu_directory *cw_directory = nullptr;
    orbu_segment *co_segment = nullptr;
    orbu_segment_data *co_segment_data = nullptr;
    orbu_polyline_buffer polyl;
    orbu_attributes cattr;
    int cdepth = 1;                                   // highest depth in use
    std::array<bool, orbu_max_depth + 1> vdepth{};    // depths in use, 1-based
    std::string top_dir;                              // "<KURVO" for the plotting library
    std::string pwd = "<";                            // path of the current directory
    float phys_sizex_def = 30, phys_sizey_def = 21;   // default page
    bool flag_kurvo = false;
    orbu_kurvo_routine kurvo_user = nullptr;
    int bitmap_dynamic_max = 65536;
};
extern orbu_buffers_t orbu_buffers;

// True when drawing entries may act: awake and not in error condition.
bool orbu_usable();

// ---- Initialisation ------------------------------------------------------------
void gtinit(float width, float height, int unit1, int unit2, std::string_view top, orbu_kurvo_routine callback,
            bool &error);
// Rebuilds an empty tree: root, top directory, current directory, empty buffer.
void gtx_segm_0(bool &error);

// ---- Directories and segments ------------------------------------------------------
void gtsegm_dir(std::string_view name, orbu_directory *father, float width, float height, bool &error);
void gtsegm(std::string_view name, bool &error);
void gtsegm_create(std::string_view name, orbu_directory *directory, bool &error);
void gtsegm_close(bool &error);
void gtsegm_flush(bool &error);
void gtedit(int dash, float weight, int colour, int depth, bool visible);
void gtdls();
orbu_directory *orbu_newdirectory(bool &error);
orbu_segment *orbu_newsegment(bool &error);
void orbu_deldirectories(orbu_directory *first);
void orbu_delsegments(orbu_segment *first);
// Appends an element to the open segment (under the caller's write lock):
// the messages "(1)" or "(2)" name the routine; null on failure.
orbu_segment_data *orbu_append_element(std::string_view routine, bool &error);
// Appends n points as an element of the kind (points, polyline, polygon)
// with the segment's colour-table reference, under the write lock.
void store_points(int kind, std::string_view routine, int n, const float *x, const float *y, bool &error);

// ---- Polyline buffer ----------------------------------------------------------------
void gtreloc(float x, float y);
void gtdraw(float x, float y);
void gtpolyl(int n, const float *x, const float *y, bool &error);
void gtx_frxry(bool &error);
// Stores n point markers in the open segment.
void orbu_points(int n, const float *x, const float *y, bool &error);
// Stores n points as an element of the kind in the open segment, after
// flushing the polyline buffer, widening the segment's extent and taking a
// pen colour-table snapshot when the table is static; an error without one.
void orbu_store_in_open_segment(int kind, std::string_view routine, int n, const float *x, const float *y,
                                bool &error);

// ---- Text -------------------------------------------------------------------------------
// The caller's polyline routine handed to the stroke fonts (the plotting
// library passes its clipping routine).
using orbu_clip_routine = void (*)(int n, const float *x, const float *y);
float gtchar(int n, std::string_view text, float size, float x, float y, float cosine, float sine, int centring,
             int font, int extra, orbu_clip_routine polyline);
float gtg_charlen(int n, std::string_view text, float size, int font);

// ---- Current directory, extents -------------------------------------------------
bool gtexist(std::string_view path);
void cd_by_name(std::string_view path, bool keep, int number, bool &error);
void cd_by_adr(orbu_directory *target, int window, bool &error);
void cd_by_win(orbu_directory *directory, int window, bool &error);
void gt_setphysical(float width, float height, bool &error);
void dir_extrema(orbu_directory *directory, const orbu_box &box);
void minmax_dir(orbu_directory *directory);
void orbu_limits(orbu_directory *directory, bool &error);
// Widens a box by the points (non-finite values ignored).
void orbu_widen(orbu_box &box, int n, const float *x, const float *y);
// Makes the current directory's path the one ORBU%PWD shows.
void orbu_set_pwd(const std::string &path);
// Whether a directory is the given one or one of its fathers.
bool orbu_is_father_of(const orbu_directory *father, const orbu_directory *directory);

// For every segment below the directory: the colour-table behaviour
// re-applied, then the routine on each polyline and filled polygon.
void exec_poly_recurs(orbu_directory *directory, void (*routine)(orbu_segment *, orbu_segment_data *));

// ---- The plotting library's values ------------------------------------------------
void get_kurvo_values(orbu_kurvo_values &values);
void send_kurvo_values(orbu_kurvo_values &values);
void reset_kurvo_val(orbu_kurvo_values &values);
void attach_kurvo_values(orbu_directory *directory, orbu_kurvo_values &values);

// ---- Paths ------------------------------------------------------------------------------
// Resolves a path from the current directory; found false: the others mean nothing.
bool decode_chemin(std::string_view path, orbu_directory *current, orbu_directory *&directory, bool &is_dir,
                   orbu_segment *&segment);
void cree_chemin_dir(const orbu_directory *directory, std::string &path);
void cree_chemin_seg(const orbu_segment *segment, std::string &path);
std::string get_nomgrandpere();
bool fils_cherche(const orbu_directory *directory, std::string_view name, orbu_directory *&son);
bool feuille_cherche(const orbu_directory *directory, std::string_view name, orbu_segment *&segment);
// Splits a segment argument (name and range) into a stem (ending in ":") and a range.
void gtl_segment_parse(std::string &spec, int &first, int &last, bool &error);
// The segment name of a stem and a number.
std::string orbu_stem_name(const std::string &stem, int number);

// Frees the whole tree and resets the state: for tests.
void orbu_tree_reset_for_tests();
