#pragma once
// Header structure variables: every field of an image header record is shown
// as a member variable NAME%FIELD (a program variable of status 0 lying on
// the field itself), so that reading a member reads the header and assigning
// a writeable member changes it. DEFINE HEADER maps only the header of a file
// (or a fresh header in memory); image and UV-table variables and program
// code define the same members on their own header records.
//
// The twelve-character texts of a header record (unit, axis names, system,
// source, line, telescope names) are strings of the record; their members lie
// on fixed-width blank-padded copies kept beside the record. Whoever writes a
// header record back to its file (also right after the members were deleted,
// when a variable is released), or reads or changes its texts from code while
// members exist, first calls zib_header_sync(record): changes made through the
// members reach the record and changes made in the record reach the members. Defining the members again on the same name removes the
// earlier ones first, so that no member keeps pointing at an older record.
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"

struct vorlan_header;

// Defines every member of the header for the variable of `key` (name,
// length, level) on `header`, joined by `separator` ("%"). The separator
// stands after the name's last significant character, at most at position
// 52. `readonly` is the caller's flag (NDIM, DIM and NTEL are always
// read-only). When `rank` is 0 or more it becomes the header's number of
// dimensions at the end. Members already defined under this name and level
// (an earlier mapping) are removed first. NAME%RDONLY is not defined here.
void sub_def_header(const zib_varkey &key, std::string_view separator, vorlan_header &header,
                    bool readonly, int rank, bool &error);
// The UV-table members (NCHAN, NVISI, NSTOKES, NATOM, BASEMIN, BASEMAX,
// VERSION_UV) of `key`'s name up to its first blank.
void zib_def_uvhead(const zib_varkey &key, vorlan_header &header, bool readonly, bool &error);
// Copies a number of dimensions and 7 extents into a header.
void sub_dim_header(vorlan_header &header, int ndim, const std::int64_t *dims);

// Program interface: the members of a header that program code owns, at
// level 0 under `name` (without trailing blanks), plus NAME%RDONLY on a
// constant equal to `readonly`. NAME itself is not created. Called again for
// the same name, it rebuilds the members on the header given.
void zib_def_header(std::string_view name, vorlan_header &header, bool readonly, bool &error);
// Removes the members that sub_def_header and zib_def_header define for
// `key` (program code calls it before it frees or moves a header record it
// mapped with zib_def_header). NAME%RDONLY goes too.
void zib_del_header(const zib_varkey &key, bool &error);

// NAME%RDONLY of an image, UV-table or header variable whose entry is
// dictionary slot `slot`: a read-only LOGICAL that reads the entry's
// read-only state (zib_changeheader keeps it in step with LET /STATUS).
void zib_def_rdonly(const zib_varkey &key, int slot, bool &error);

// LET /STATUS: sets the read-only flag of the switchable members of the
// variable of `key` (`index` its dictionary slot) to `readonly`, and what
// its NAME%RDONLY reads. The caller sets the entry's own flag.
void zib_changeheader(const zib_varkey &key, int index, bool readonly, bool &error);

// DEFINE HEADER for one name triple: name (with dimensions for "*"), file
// name or "*", status word, /GLOBAL, rank request of /TRIM (updated).
void zib_define_header(std::string_view name, std::string_view file, std::string_view mode,
                       bool global, int &rank, bool &error);

// The member-name prefix of `key`'s name: name, then the separator after its
// last significant character, at most at position 52.
std::string zib_header_prefix(const zib_varkey &key, std::string_view separator);

// Brings a header record and the text copies of its members into step (see
// above). Nothing happens for a record without members.
void zib_header_sync(vorlan_header &header);

// LET TARGET% SOURCE% on two image headers: the target gets the source's
// numeric header and texts but keeps its own rank, extents and number of
// visibilities (its data do not change). The members of both are kept in
// step.
void let_copyheader(vorlan_header &source, vorlan_header &target);

// Forgets every text copy and RDONLY word: for tests, with the dictionary.
void zib_header_reset_for_tests();

// ---- MODIFY and DIFF ---------------------------------------------------------
// (The command handlers zib_modify and zib_diff are in handlers.h.)

// MODIFY on an image variable (its slot's header), on an image file (header
// read, changed, written back), and the change of one header record from the
// options /FREQUENCY [line [restfreq]] /VELOCITY [velocity] /SPECUNIT [word].
void zib_modify_variable(std::string_view line, const zib_vardesc &desc, bool &error);
void zib_modify_file(std::string_view line, std::string_view file, bool &error);
void zib_modify_header(std::string_view line, vorlan_header &header, bool &error);

// DIFF of two operands (descriptors with or without data and header),
// relative tolerance `tolerance` for 4-byte real data.
void zib_diff_descriptors(const zib_vardesc &first, const zib_vardesc &second, float tolerance, bool &error);
void zib_diff_headers(const vorlan_header &first, const vorlan_header &second, bool &error);

// ---- the mapping of image files, shared with the image variables ----------
//
// Kinds of mapping: the DEFINE keyword's (image, UV table, table) and the
// three header kinds of DEFINE HEADER (a file's header, a fresh image header,
// a fresh UV-table header; the fresh ones on the file name "*").
enum class zib_map_kind { image, uvtable, table, file_header, new_image_header, new_uv_header };

// Maps an existing file (or, for "*", a fresh work image) for reading or
// writing and fills `desc` (status the image slot, header_addr its header;
// header kinds: type 0 and no data). `rank` is the rank request, updated.
// Defined with the image variables.
void zib_define_old_file(std::string_view file, zib_map_kind kind, bool readonly, int &rank,
                         zib_vardesc &desc, bool &error);
// Adjusts a dimension list to a rank request (0 no change, -10 drop trailing
// extents of 1, -7..-1 at most that many, 1..7 exactly that many); the
// request then holds the resulting rank. Defined with the image variables.
void trim_rank(std::string_view routine, int &ndim, std::int64_t *dims, int &rank, bool &error);
