#pragma once
// Error analyses of the antenna traces of one subscan (implausible values,
// jumps, fits) with their error files and plots. The arrays start at the
// subscan's first trace.
#include <cstdint>
#include <span>

void miazerr2(std::span<const double> t, std::span<double> az, std::span<const double> el,
              std::span<const std::int32_t> flags, std::span<double> traz, std::span<double> fit,
              std::span<double> wt, int n, double limit_deg, int mode, int subscan, bool pause_value,
              bool pause_switch, int &status);
void mielerr2(std::span<const double> t, std::span<double> el, std::span<const std::int32_t> flags,
              std::span<double> trel, std::span<double> fit, std::span<double> wt, int n, double limit_deg,
              int mode, int subscan, bool pause_value, bool pause_switch, int &status);
void mixoferr(std::span<const double> t, std::span<double> x, std::span<double> fit, std::span<double> wt, int n,
              double limit_as, int mode, int subscan, bool pause_value, bool pause_switch, int &status);
void miyoferr(std::span<const double> t, std::span<double> y, std::span<double> fit, std::span<double> wt, int n,
              double limit_as, int mode, int subscan, bool pause_value, bool pause_switch, int &status);
// Azimuths and elevations (degrees) of one subscan's data samples against a
// fit in time; limit in arcseconds.
void miazerr(std::span<const double> t, std::span<double> az, std::span<double> wt, std::span<double> fit, int n,
             double limit_as, int mode, int subscan, bool &new_page, bool pause_switch, int &status);
void mielerr(std::span<const double> t, std::span<double> el, std::span<double> wt, std::span<double> fit, int n,
             double limit_as, int mode, int subscan, bool &new_page, bool pause_switch, int &status);
