#pragma once
// The keywords of SET that have workers of their own, and the argument
// readers they share. Every reader marks its argument as required; a failed
// read sets status 999 (the interpreter has reported) and returns false.
#include <cstdint>
#include <string>
#include <string_view>

// Writes the message and sets status 999 when no value follows the keyword
// (iarg of karven_defs not below narg).
bool set_missing(std::string_view message, int &status);
bool set_read_real(const std::string &line, int n, double &value, int &status);
bool set_read_int(const std::string &line, int n, std::int32_t &value, int &status);
// As typed, cut to its length.
bool set_read_text(const std::string &line, int n, std::string &text, int &length, int &status);
// Upper-cased, cut to its length.
bool set_read_key(const std::string &line, int n, std::string &text, int &status);

// Coordinate system, angle unit and increments (SYSTEM, ANGLE, xInc, yInc, vInc: 'X', 'Y', 'V').
void set_system(const std::string &line, int &status);
void set_angle(const std::string &line, int &status);
void set_increment(const std::string &line, char axis, int &status);
// Data shape and buffers.
void set_columns(const std::string &line, int &status);
void set_rows(const std::string &line, int &status);
void set_planes(const std::string &line, int &status);
void set_ndata(const std::string &line, int &status);
void set_header(const std::string &line, int &status);
void set_grided(int &status);
void set_as(const std::string &line, int &status);
void set_type(const std::string &line, int &status);
void set_rgvalue(const std::string &line, int &status);
void set_edge(const std::string &line, bool left, int &status);
void set_lst(const std::string &line, int &status);
// Receiver pixels: FF BACK, FLAGS, MASK, nRPs / nUrps (used pixels when used).
void set_ff(const std::string &line, int &status);
void set_flags(const std::string &line, int &status);
void set_mask(const std::string &line, int &status);
void set_nrps(const std::string &line, bool used, int &status);
// TELESCOPE / OBSERVATORY.
void set_telescope(const std::string &line, int &status);
// HPBW, RESOLUTION, SEEING.
void misetres(const std::string &line, int &status);
// COORDINATES.
void misetcoor(const std::string &line, int &status);
// PRINTER / USE.
void misetu(const std::string &line, int &status);
// POSITION with its arguments after the first `offset` ones (0 for the
// POSITION command, 1 after SET's keyword).
void misetproj_args(const std::string &line, int offset, int &status);
