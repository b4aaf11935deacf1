#pragma once
// Binned noise estimates of gridded data: each receiver pixel's map is cut
// into bins of binx x biny samples (leftover columns and rows at the high
// end unused; binx, biny <= 1: the pixel's nprp values form one set), a
// robust rms is taken in every bin, and the smallest bin rms (the first on a
// tie) is the pixel's noise, with its count and level. A sample v counts
// when v < lo or v > hi and, with the gate on, gatemn < v < gatemx.
#include <span>
#include <string>

// STATISTICS /MODE MEDIAN: reads /BINS (option 2), /GATE (6) and /SPECTRA
// (17) of the current command into karven_rmspar and runs mimedrmsrg on the
// gridded signals (results into drms and dmedian). flag 1 on every failure,
// with its "medRMS:" message.
void mimedrms(int irg, int lhead, double lo, double hi, int weighting, const std::string &line, int &flag);

// The pixel loop: every pixel in use (karven_febe nurps, nrrps) through the
// median bin routine (mimedrmsrg) or the lower-side one (mirmsnmerg); each
// pixel's rms goes to rprms(nrrps(p)) and its line to miprrmsstwting. rms
// receives the mean over the pixels, level that of the last pixel. flag: the
// allocation status, the bin routine's flag, 2 "No usable pixels !", 3 "No
// noise in the data !" (the loop stops at the failing pixel).
void mimedrmsrg(std::span<const double> data, int lhead, int nx, int ny, int nprp, double lo, double hi, int binx,
                int biny, bool gate, double gatemn, double gatemx, int weighting, double &rms, double &level,
                int &flag);
void mirmsnmerg(std::span<const double> data, int lhead, int nx, int ny, int nprp, double lo, double hi, int binx,
                int biny, bool gate, double gatemn, double gatemx, int weighting, double &rms, double &level,
                int &flag);

// Rms about the bin median (level: the median); a bin needs floor(bx by/3)
// samples, at least 2. With karven_rmspar.calcmeanrgw also meanrgw, the mean
// square root of the grid weights of the best bin. More samples than the
// work vector holds: "medRMSrgBin: MEDIAN buffer too small", flag 8.
void mimedrmsrgbin(std::span<const double> data, std::span<double> work, int offset, int nx, int ny, int nprp,
                   double lo, double hi, bool gate, double gatemn, double gatemx, int binx, int biny, int &count,
                   double &rms, double &level, int &flag);
// One-sided rms sqrt(2 S / (2 H - 1)) from the H samples at or below the bin
// median (level); count = H.
void mirmsnmergbin(std::span<const double> data, std::span<double> work, int offset, int nx, int ny, int nprp,
                   double lo, double hi, bool gate, double gatemn, double gatemx, int binx, int biny, int &count,
                   double &rms, double &level, int &flag);
// One-sided rms from the samples at or below 0 (at least 3 in a bin).
void mirmsn0rgbin(std::span<const double> data, int offset, int nx, int ny, int nprp, double lo, double hi,
                  bool gate, double gatemn, double gatemx, int binx, int biny, int &count, double &rms);
// One-sided rms from the samples at or below the peak of the bin's histogram
// (micalcpsb, micalcpsmx8); without the gate the bin's extremes are stored
// into gatemn and gatemx. Binning is required.
void mirmsnpsrgbin(std::span<const double> data, std::span<double> hx, std::span<double> hy, int nh,
                   std::span<double> work, int offset, int nx, int ny, double lo, double hi, bool gate,
                   double &gatemn, double &gatemx, double binwidth, int binx, int biny, int &count, double &rms,
                   double &level, std::span<double> w1, std::span<double> w2, std::span<double> w3,
                   std::span<double> w4, std::span<double> w5, int &flag);
