#pragma once
// The COMPUTE command: a named operation applied to whole variables
// (reductions along trailing axes, histograms, Fourier transforms, complex
// arithmetic, running sums and differences ...).
#include <cstdint>
#include <string_view>

// Blanking pair of the reductions, in both precisions. With eval < 0
// blanking is off; otherwise v is left out when |v - bval| <= eval.
struct compute_reduce_blanks {
    double vblank8 = 0.0;
    double eblank8 = -1.0;
    float vblank4 = 0.0f;
    float eblank4 = -1.0f;
};
extern compute_reduce_blanks reduce_blanks;
void compute_reset_for_tests();

void zib_compute(std::string_view line, bool &error);

// The operations; operation/keyword is the full vocabulary word.
void reduce(std::string_view line, std::string_view operation, bool &error);
void compute_histo(std::string_view line, bool &error);
void compute_primitive(std::string_view line, std::string_view keyword, bool &error);
void cmp_real(std::string_view line, std::string_view keyword, bool &error);
void cmp_operation(std::string_view line, std::string_view keyword, bool &error);
void fftsub(std::string_view line, int sign, bool &error);
void fourts(std::string_view line, int sign, bool &error);
void compute_dimof(std::string_view line, bool &error);
void compute_location(std::string_view line, bool &error);
void cmp_complex(std::string_view line, bool &error);
void extract_string(std::string_view line, bool &error);
void compute_rankorder(std::string_view line, bool &error);
void compute_gather(std::string_view line, bool &error);
void compute_btest(std::string_view line, bool &error);
void compute_is_a_var(std::string_view line, bool &error);
// DATE or LINES of a file; the date by the output's type (seconds or nanoseconds).
void compute_file(std::string_view line, std::string_view operation, bool &error);
struct zib_vardesc;
void compute_file_date(std::string_view file, const zib_vardesc &out, std::int64_t &value, bool &error);
void compute_zun_date(std::string_view line, bool &error);
// The distinct values of n reals in order of first appearance, NaNs left out.
void gather_r4(float *distinct, std::int64_t &count, const float *values, std::int64_t n);
void gather_r8(double *distinct, std::int64_t &count, const double *values, std::int64_t n);

// Statistics of one line of values under the current blanking pair.
void comp_r4_max(const float *x, std::int64_t n, float &result);
void comp_r4_min(const float *x, std::int64_t n, float &result);
void comp_r4_mean(const float *x, std::int64_t n, float &result);
void comp_r4_rms(const float *x, std::int64_t n, float &result);
void comp_r4_sum(const float *x, std::int64_t n, float &result);
void comp_r4_prod(const float *x, std::int64_t n, float &result);
void comp_r4_median(const float *x, std::int64_t n, float &result);
void comp_r8_max(const double *x, std::int64_t n, double &result);
void comp_r8_min(const double *x, std::int64_t n, double &result);
void comp_r8_mean(const double *x, std::int64_t n, double &result);
void comp_r8_rms(const double *x, std::int64_t n, double &result);
void comp_r8_sum(const double *x, std::int64_t n, double &result);
void comp_r8_prod(const double *x, std::int64_t n, double &result);
void comp_r8_median(const double *x, std::int64_t n, double &result);

// Packing between real columns and complex values.
void real1_to_complex(const float *re, float *out, std::int64_t n);
void real2_to_complex(const float *in, float *out, std::int64_t n);
void real3_to_complex(const float *re, const float *im, float *out, std::int64_t n);
void complex_to_real(const float *c, float *out, std::int64_t n);
