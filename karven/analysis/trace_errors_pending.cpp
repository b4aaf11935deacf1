// The error analyses of the traces are built with CHECK; until then they
// report themselves and fail.
#include "karven/analysis/trace_errors.h"
#include "karven/core/handlers.h"

void miazerr2(std::span<const double>, std::span<double>, std::span<const double>, std::span<const std::int32_t>,
              std::span<double>, std::span<double>, std::span<double>, int, double, int, int, bool, bool,
              int &status) {
    karven_pending("miazerr2");
    status = 1;
}
void mielerr2(std::span<const double>, std::span<double>, std::span<const std::int32_t>, std::span<double>,
              std::span<double>, std::span<double>, int, double, int, int, bool, bool, int &status) {
    karven_pending("mielerr2");
    status = 1;
}
void mixoferr(std::span<const double>, std::span<double>, std::span<double>, std::span<double>, int, double, int,
              int, bool, bool, int &status) {
    karven_pending("mixoferr");
    status = 1;
}
void miyoferr(std::span<const double>, std::span<double>, std::span<double>, std::span<double>, int, double, int,
              int, bool, bool, int &status) {
    karven_pending("miyoferr");
    status = 1;
}
void miazerr(std::span<const double>, std::span<double>, std::span<double>, std::span<double>, int, double, int,
             int, bool &, bool, int &status) {
    karven_pending("miazerr");
    status = 1;
}
void mielerr(std::span<const double>, std::span<double>, std::span<double>, std::span<double>, int, double, int,
             int, bool &, bool, int &status) {
    karven_pending("mielerr");
    status = 1;
}
