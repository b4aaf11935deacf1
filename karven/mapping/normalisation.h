#pragma once
// Normalisation of summed grids: signal sums divided by their weights,
// low-weight cells blanked.
#include <cmath>
#include <span>

// The smallest and largest weight whose magnitude exceeds 1.0e-35 among
// weights o+1 .. o+n (1.0e38 and -1.0e37 when there is none); with print
// "wMnMx: weightMn =" wMn ", weightMx =" wMx on the terminal and in the
// message file.
void miwmnmx(std::span<const double> weights, int o, int n, double &wmn, double &wmx, bool print);

// signals(o+i) /= weights(o+i) for i = 1..n where |weight| is not at most
// the limit, the blanking value elsewhere. A limit not above 1.0e-35 is
// replaced by 0.2 |wMn| (miwmnmx over the same weights), or 0.1 when that is
// below 1.0e-35. With report: "sNorm88: " the number of blanked cells and
// " low-weight pixels".
void misnorm88(std::span<double> signals, std::span<const double> weights, int o, int n, double blank, double limit,
               bool report);

// The division of cells o+1 .. o+n shared by the normalisations: cell i is
// divided when keep(|weight|) holds, else set to blank and counted.
template <class T, class Keep>
long karven_normalise_cells(std::span<T> signals, std::span<const T> weights, long o, long n, T blank, Keep keep) {
    long low = 0;
    for (long i = o; i < o + n; ++i) {
        const T w = weights[static_cast<std::size_t>(i)];
        T &s = signals[static_cast<std::size_t>(i)];
        if (keep(std::fabs(w))) {
            s = s / w;
        } else {
            s = blank;
            ++low;
        }
    }
    return low;
}
