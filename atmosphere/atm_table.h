#pragma once
// The tabulated mode of the atmosphere model: a table over ground pressure,
// ground temperature, frequency, water and airmass, computed with the model
// (MAKE), written to and read from a file of 512-byte records, and answered
// by multilinear interpolation. ATM%TABLE shows the table in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Module atm_data.
struct atm_data_record {
    std::int32_t atm_mode = -1; // -1: no table loaded; 1: a table is in memory
    char tab_file[512];
    char tab_code[4];
    std::int32_t tab_np = 0, tab_nt = 0, tab_nf = 0, tab_nw = 0, tab_na = 0;
    std::vector<float> tab_p, tab_t, tab_f, tab_w, tab_a;
    std::vector<float> tab_tauox, tab_tauw;  // (nf, nt, np), frequency fastest
    std::vector<float> tab_temis, tab_path;  // (na, nw, nf, nt, np), airmass fastest
};
extern atm_data_record atm_data;

// Interpolation state: one slot per axis (pressure, temperature, frequency,
// water, airmass); slots 1 and 2 are set by atm_atmosp_i.
struct atm_interp_record {
    std::int32_t ix[5] = {1, 1, 1, 1, 1};
    float xi[5] = {0, 0, 0, 0, 0};
    std::int32_t n[5] = {0, 0, 0, 0, 0};
    float w[5][32] = {};
    bool site_set = false;
};
extern atm_interp_record atm_interp;

void atm_i(bool &error);
void atm_atmosp_i(float t, float p, float h);
void atm_transm_i(float water, float airmass, float freq, float &temi, float &tatm, float &tauox, float &tauw,
                  float &taut, std::int32_t &ier);
void atm_path_i(float water, float airmass, float freq, float &path, std::int32_t &ier);

// Axis search on an ascending grid: ix (from 1) and the fraction xi.
void indexp(int n, const float *grid, float x, std::int32_t &ix, float &xi);
// Multilinear interpolation over the first n axes (lengths), last axis fastest.
void interp(int n, const std::int32_t *lengths, const float *table, const std::int32_t *ix, const float *xi,
            float &result, float (&work)[5][32]);

void atm_read_table(bool &error);
using atm_converter = void (*)(const void *in, void *out, std::int32_t n);
void sub_atm_decode(int unit, std::int32_t *buffer, atm_converter real_conv, atm_converter int_conv, bool &error);
void reallocate_atm_table(std::int32_t np, std::int32_t nt, std::int32_t nf, std::int32_t nw, std::int32_t na,
                          bool &error);
void atm_zibvariables_table(bool &error);
void atmos_i_table(bool make, std::string &file, int &length, std::int32_t nf, float fmin, float fmax,
                   float altitude, bool &error);
void atmos_i_table_fill(std::int32_t nf, float fmin, float fmax, float altitude, bool &error);

void atm_table_reset_for_tests();
