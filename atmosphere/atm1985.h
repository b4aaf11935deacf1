#pragma once
// Version "1985" of the atmosphere model: 15 layers built from two reference
// atmospheres, line-by-line absorption of water vapour and oxygen, and the
// excess path from the refractivity of dry air and water vapour. Everything
// is computed in 4-byte reals unless said otherwise.
#include <cstdint>

// Layers of the current profile (capacity 80, 15 used).
struct atm_1985_layers_record {
    static constexpr int capacity = 80;
    int np = 0;              // number of layers; 0 until the first profile
    float h[capacity]{};     // thickness, cm
    float p[capacity]{};     // mean pressure, hPa
    float t[capacity]{};     // mean temperature, K
    float r[capacity]{};     // water-vapour density per mm of water, g/m3
    float rr[capacity]{};    // water-vapour density for the current water, g/m3
    bool rayleigh_case = false;
};
extern atm_1985_layers_record atm_1985_layers;

void atm_1985_atmosp(float t0, float p0, float h0);
void atm_1985_transm(float water, float airmass, float freq, float &temi, float &tatm, float &tauox, float &tauw,
                     float &taut, std::int32_t &ier);
void atm_1985_path(float water, float airmass, float freq, float &path, std::int32_t &ier);

void kvatm(int np, const float *p, const float *t, const float *rho, const float *h, float &tauw, float &tauox,
           float freq, float &temi, float &tatm, float &temiw, float &tatmw, float &temio, float &tatmo,
           int shape_w, int shape_o, float &taut, float airmass, std::int32_t &ier);
float kh2o(float rho, float t, float p, float freq, int shape);
float ko2(float t, float p, float freq, int shape);
float flin(float f, float f0, float width);
float fvvw(float f, float f0, float width);
void jnu(float &j, float freq, float t);
void atm_jnu(bool flag);
void ase45(float &p, float &t, float &d, float z);
void asj45(float &p, float &t, float &d, float z);
void poli2_4(float x1, float x2, float x3, float y1, float y2, float y3, float &a0, float &a1, float &a2);
void excess_path(float freq, float p, float e, float t, float h, float z, float &dl, double &s, double &n);
float refract_total(float freq, float p, float e, float t);
float refract_vapor(float freq);
