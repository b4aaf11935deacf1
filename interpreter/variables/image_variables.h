#pragma once
// Variables mapped on image files: DEFINE IMAGE, TABLE and UVTABLE, the
// routines that open, create, extend and map the files (shared with DEFINE
// HEADER), the rank adjustment, the UV column variables, the release of an
// image variable's slot, the read-only switch of LET /STATUS and the images
// that program code shows as variables.
//
// A mapped variable's descriptor points at a memory slot of the image
// library that holds the whole data array; its status is the image slot. At
// release the header is written back unless the variable is read-only, and
// freeing the slot writes the data back when the slot is writeable.
#include <cstdint>
#include <string_view>

#include "imageio/header/vorlan_header.h"
#include "interpreter/variables/descriptor.h"
#include "interpreter/variables/header_members.h"

// The kinds of mapping (zib_map_kind) are declared with the header members.
inline bool zib_map_is_header(zib_map_kind kind) {
    return kind == zib_map_kind::file_header || kind == zib_map_kind::new_image_header ||
           kind == zib_map_kind::new_uv_header;
}

// Longest name of an image, table, UV-table or header variable: its members
// NAME%FIELD must fit the dictionary's 64 characters.
inline constexpr int zib_image_namelen = 52;

// DEFINE IMAGE / TABLE / UVTABLE for one name triple. name may carry
// dimensions in brackets; file has its default extension already, or is
// "*"; mode is the status word (READ, WRITE, INTEGER, LONG, REAL, DOUBLE,
// COMPLEX, EXTEND, abbreviations allowed); rank is the rank request of
// /TRIM (0 none, -10 trailing 1s, -7..-1, 1..7), updated to the result.
void zib_define_image(std::string_view name, std::string_view file, std::string_view mode, bool global,
                      int &rank, bool &error);
void zib_define_table(std::string_view name, std::string_view file, std::string_view mode, bool global,
                      int &rank, bool &error);
void zib_define_uvtable(std::string_view name, std::string_view file, std::string_view mode, bool global,
                        int &rank, bool &error);

// Maps an existing file (or, for "*", a fresh work image) into desc. FITS
// files are mapped read-only through zib_define_map_fits for the image and
// header kinds.
void zib_define_old_file(std::string_view file, zib_map_kind kind, bool readonly, int &rank, zib_vardesc &desc,
                         bool &error);
void zib_define_map_file(std::string_view file, zib_vardesc &desc, bool readonly, zib_map_kind kind, int &rank,
                         bool &error);
void zib_define_map_fits(std::string_view file, zib_map_kind kind, zib_vardesc &desc, int &rank, bool &error);
// Creates a new file (or, for "*", a work image) of zeros and maps it; mode
// is the resolved status word INTEGER, LONG, REAL, DOUBLE or COMPLEX.
void zib_define_new_file(std::string_view file, int ndim, const std::int64_t *dims, zib_vardesc &desc,
                         std::string_view mode, zib_map_kind kind, bool &error);
void zib_define_new_uvtable(std::string_view file, int ndim, const std::int64_t *dims, zib_vardesc &desc,
                            std::string_view mode, bool &error);
// Enlarges the last dimension of an existing file to new_last (never
// shrinks it), zeroes the new part and maps the whole file for writing.
void zib_define_extend_file(std::string_view file, std::int64_t new_last, zib_vardesc &desc, bool &error);

// Adjusts ndim and the 7 extents to a rank request (see zib_define_image);
// on return rank holds the resulting number of dimensions (-1 for 0).
void trim_rank(std::string_view routine, int &ndim, std::int64_t *dims, int &rank, bool &error);

// The column variables NAME%U, NAME%V (and NAME%E_RA, NAME%E_DEC for 8-byte
// position columns) of a UV table stored with the visibilities first.
void zib_def_uvcoor(const zib_varkey &key, const vorlan_header &header, const zib_vardesc &desc, bool readonly,
                    bool &error);

// Releases the image slot of an image variable (status > 0): unless it is
// read-only, checks a UV table's visibility count (warning under routine)
// and writes its header back; then frees the slot, whose writeable data go
// back to the file. False when anything failed (the slot is freed anyway).
bool zib_release_image(const zib_vardesc &desc, std::string_view routine);

// LET name /STATUS READ|WRITE. Fails without a message for a blank or
// unknown name.
void zib_changevariable(std::string_view name, bool readonly, bool &error);

// Program code shows a header record it owns (and a 4-byte real array of 1
// to 4 dimensions) as a read-only variable of level 0 whose header members
// are writeable. Header and data stay the caller's and must outlive the
// variable. A variable of that name is replaced.
void zib_mapheader(std::string_view name, vorlan_header &header, bool &error);
void sub_mapvorlan(std::string_view name, vorlan_header &header, std::int64_t size, float *address, bool &error);
template <int Rank>
void zib_mapvorlan(std::string_view name, vorlan_header &header, bool &error, float *data) {
    static_assert(Rank >= 1 && Rank <= 4, "images of 1 to 4 dimensions");
    std::int64_t size = 1;
    for (int i = 0; i < Rank; ++i) size *= header.vrl.dim[static_cast<std::size_t>(i)] > 0 ? header.vrl.dim[static_cast<std::size_t>(i)] : 1;
    sub_mapvorlan(name, header, size, data, error);
}
inline void zib_mapvorlan_1d(std::string_view name, vorlan_header &header, bool &error, float *data) {
    zib_mapvorlan<1>(name, header, error, data);
}
inline void zib_mapvorlan_2d(std::string_view name, vorlan_header &header, bool &error, float *data) {
    zib_mapvorlan<2>(name, header, error, data);
}
inline void zib_mapvorlan_3d(std::string_view name, vorlan_header &header, bool &error, float *data) {
    zib_mapvorlan<3>(name, header, error, data);
}
inline void zib_mapvorlan_4d(std::string_view name, vorlan_header &header, bool &error, float *data) {
    zib_mapvorlan<4>(name, header, error, data);
}
