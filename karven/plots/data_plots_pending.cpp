// The plot primitives are built with the data plots; until then they
// report themselves and draw nothing.
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/plots/data_plots.h"

void miplpv1(std::span<const double>, std::span<const double>, int) { karven_pending("miplpv1"); }
void miplpv2(std::span<const double>, int, double, double) { karven_pending("miplpv2"); }
void miplcov4(std::span<const double>, std::span<const double>, int, double, double) {
    karven_pending("miplcov4");
}
void miplcov6(std::span<const double>, std::span<const double>, int, int, double, double) {
    karven_pending("miplcov6");
}
void mipltm(int, int &status) {
    karven_pending("mipltm");
    status = 1;
}
