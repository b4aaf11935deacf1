#pragma once
// The antenna traces and the subreflector trace of a raw scan: their store
// (karven_daps, karven_sr), the readers of the OMBF-antenna-s/-f and
// OMBF-subreflector tables, the checks of their times, the rotation of the
// offsets to the descriptive system, the interpolation of the traces and of
// the tracking deviations onto the samples, the per-subscan tracking
// statistics and the checks of implausible azimuths and elevations.
//
// Statuses are 4-byte integers, 0 on entry, set on failure. Arrays are
// addressed by a head offset and a count (elements head+1 .. head+count,
// 1-based); a value is blanked when it lies inside the blanking window.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "karven/core/record_types.h"

// Store of the traces.
void mcasalloc(int &status);
void mcafalloc(int &status);
// Releases both trace streams and the interpolated apparent coordinates.
void mcdapsdealloc();
// Releases what a failed read of a raw scan built (time series, integration
// times, switching arrays, traces, camera tables).
void mcreaombfitsdealloc();
// Tests: the allocation number n (1-based, counted over mcasalloc,
// mcafalloc and mcsralloc) fails; 0 switches it off.
void karven_traces_fail_allocation_for_tests(int n);

// Antenna tables: the slow table at hdu, the fast one at hdu + 1 (hdu ends there).
void mcreaombfitsa(double tdapcorrday, double t2ont1shiftday, int first_element, double real_null,
                   std::int32_t integer_null, int &hdu, int &status);
void mcreaombfitsas(double tdapcorrday, int first_element, double real_null, int hdu, int &status);
void mcreaombfitsaf(std::span<double> dwtrace, std::span<std::int32_t> jwtrace, double tdapcorrday,
                    double t2ont1shiftday, int first_element, double real_null, std::int32_t integer_null,
                    int &hdu, int &status);

// Subreflector table at hdu; time correction in days.
void mcreaombfitssr(int first_element, double null_value, int hdu, double mjdcorr, int &status);
void mcsralloc(int &status);

// Samples missing at the ends of the current subscan, kind 1 slow, 2 fast, 3 subreflector.
void mcreaombfitsasrmes(std::span<const double> t, int offset, int n, int kind, std::string_view prefix,
                        int &status);
// Time checks of the slow, fast and subreflector traces.
void mcreaombfitsascht(int hdu, int &status);
void mcreaombfitsafcht(int hdu, int &status);
void mcreaombfitssrcht(int hdu, int &status);

// Rotation of the offsets to the descriptive system; range of sidereal times.
void mcreaombfitstodesc(int first, int n, double blank, double blanklow, double blankhigh, int &status);
// Start and end values, directions and extents of the subscans.
void mcreaombfitssustaendext(bool readsig, double blankv, double blankt, double bvmn, double bvmx, int &status);

// Positions of the samples from the traces, with the tracking correction.
void mcreaombfitsi(std::span<const double> mjd, std::span<double> x, std::span<double> y, std::span<double> az,
                   std::span<double> el, int nrecords, int lhead, int lheadas, int lheadaf, int nmjd, int nas,
                   int naf, double blankv, double blankt, double bvmn, double bvmx, int &status);
void mcreaombfitsiac(std::span<const double> mjd, std::span<double> x, std::span<double> y,
                     std::span<const double> traz, std::span<const double> trel, const karven_mat3 &procrdmat,
                     const karven_mat3 &proordmat, int lhead, int n, double ra_of_date, double blankv, double bvmn,
                     double bvmx);
void mcreaombfitsipl(std::span<const double> xtrace, std::span<const double> ytrace, std::span<const double> xs,
                     std::span<const double> ys, int lheadtr, int ntr, int lheads, int ns, int nrdap,
                     double blankv, double blankt);
void mcreaombfitsnoipl(int lheadas, int lheadaf, int n, int nas, int naf, double blankv, double blankt,
                       int &status);

// Local apparent sidereal time of a date (MJD, UTC) at the telescope, in
// seconds of the day (UT1 - UTC of karven_utpar).
double karven_lst_seconds(double mjd);

// Box gridding of the fast tracking deviations onto the sample dates.
void mcreaombfitsgr(std::span<const double> aft, std::span<const double> traz, std::span<const double> trel,
                    std::span<const double> mjd, std::span<double> oaz, std::span<double> oel, int lheadtr,
                    int ntr, int lheads, int ns, double blankv, double bvmn, double bvmx, double tincasf,
                    bool use_flags, int &status);
void mcreaombfitsgr2(std::span<const double> aft, std::span<const double> traz, std::span<const double> trel,
                     std::span<const double> mjd, std::span<double> oaz, std::span<double> oel, int lheadtr,
                     int ntr, int lheads, int ns, double blankv, double bvmn, double bvmx, double tincasf,
                     int &status);
void miutrflazel(std::span<const double> aft, std::span<const double> mjd, std::span<double> out, int lheads,
                 int ns, int code, double blankv, double bvmn, double bvmx, std::int64_t first,
                 std::int64_t last);

// Tracking-error statistics per subscan and the per-subscan trace checks.
void mitrerstatalloc(int &status);
void mitrerstat2(int &status);
void michkdapssubsc(double blankv, double blankt, int &status);

// Interpolation of a trace quantity onto other times (codes: 1 MJD, 2
// azimuth, 3 elevation, 4 x, 5 y, 6 and 7 tracking deviations, 8 sidereal time).
void miintr1daps(std::span<const double> xin, std::span<const double> yin, std::span<const double> xou,
                 std::span<double> you, int lheadin, int nxyin, int lheadou, int nxyou, int nrdap, double blank,
                 double lo, double hi, bool use_flags, bool verbose, int &status);
void miintr1dapsmes(int nrdap);
// Marks output times whose neighbouring inputs exceed the limit.
void miintr2daps(std::span<const double> xin, std::span<const double> yin, std::span<const double> xou,
                 std::span<double> you, int lheadin, int nxyin, int lheadou, int nxyou, int nrdap, double mark,
                 double unused, double limit, int &status);

// Implausible azimuths and elevations (kind 1 commanded, 2 actual, 3 neither).
void miazcr(std::span<const double> t, std::span<double> v, int lhead, int n, int kind, double factor,
            int subscan, double blankv, double blankt, int mask, bool &clear_plot, bool unused, int &status);
void mielcr(std::span<const double> t, std::span<double> v, int lhead, int n, int kind, double factor,
            int subscan, double blankv, double blankt, int mask, bool &clear_plot, bool unused, int &status);

// A text from a file made safe inside a plot command's double quotes:
// double quotes become single quotes, control characters blanks.
std::string karven_plot_text(std::string_view text);
