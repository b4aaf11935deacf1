#pragma once
// The raw-scan reader: the entry that reads an OMBFITS raw scan open on the
// input unit, its table loop, the assignment of traces and records to the
// subscans, the finishing of the scan (sidereal times, checks, masking,
// placing, sizes, direction matrices) and its checks. Statuses are 4-byte
// integers, 0 on entry and on success.
#include <cstdint>
#include <span>
#include <string_view>

#include "karven/core/text.h"

// Reads the open raw scan whole; 998 when a header fails, 1 when a table fails.
void mcreaombfits(int &error);
// Primary header, scan table and (with signals) frontend and backend tables; hdu ends on the last of them.
void mcreaombfitsp(int &hdu, int &error);
// Preparation, table loop and finishing.
void mcreaombfitsrun(int &hdu, int &error);
void mcreaombfitsset();
void mcreaombfitst(int &hdu, int &error);
// Per-subscan arrays of one read.
void mcspalloc(int &error);
// The missing-trace statistics, each line after prefix.
void mcreaombfitsintotmis(std::string_view prefix);
// Inner blanks of a name become underscores; trailing blanks stay.
template <std::size_t N> void michksourcen(karven_text<N> &name) {
    const std::size_t n = name.trimmed().size();
    for (std::size_t k = 0; k < n; ++k)
        if (name.data()[k] == ' ') name.data()[k] = '_';
}

// Index tables of the traces per subscan (errors 1, 2, 9 or a trace check's).
void mcfinddapsinsub(int &error);
// Keeps the records inside the subscans, packed subscan after subscan.
void mcselsiginsub(std::int32_t &nd, std::int32_t &ndrp, std::int32_t &nsel, double bvmn, double bvmx,
                   int &error);

// Finishing of the scan after the table loop.
void mcreaombfitsfinish(int &error);
// Times of samples, traces and subscans to local sidereal seconds.
void mcreaombfitsmjd2st(std::int32_t nd, std::int32_t ndrp);
// Row increment of a map from the subscans' y offsets, arcsec.
void micalcyinc(double &yinc);
// Traces against the data (four pages).
void mcreaombfitspl(std::span<const double> times, std::span<const double> x, std::span<const double> y,
                    std::span<const double> az, std::span<const double> el, std::int32_t n, double blankv,
                    double blankt, bool plpaus);

// Checks of the samples: synchronisation with the traces, tracking errors.
void michkdatsync(std::span<const double> times, std::span<double> x, std::span<double> y, std::span<double> az,
                  std::span<double> el, std::int32_t nd, std::int32_t ndrp, int &status);
void michktrer2(std::span<const double> times, std::span<double> x, std::span<double> y, std::span<double> az,
                std::span<double> el, std::int32_t pixels, int &status);
void mcchktrermes(int kind);

// Blanking of records with blanked positions, and of the masked subscans.
void mimasksig(std::span<const double> x, std::span<const double> y, std::span<const double> az,
               std::span<const double> el, std::span<double> signals, std::int32_t nz, std::int32_t nurps,
               std::int32_t nd, double blankv, double bvmn, double bvmx, bool contdata);
void mimasksubsc(std::span<double> x, std::span<double> y, std::span<double> signals, std::span<double> st,
                 std::span<double> az, std::span<double> el, std::int32_t nz, std::int32_t nd, std::int32_t ndrp,
                 std::int32_t nzm1, double blankv);

// Midnight check of the sidereal times of data, subscans and traces.
void mcmidnightchk(std::int32_t nd, double blankv, double blankt, bool slow, bool fast, int &status);
