#pragma once
// Complex refractivity of one layer of air at one frequency: line sums of
// water vapour, oxygen, ozone, carbon monoxide and nitrous oxide over the
// model's line catalogues, and the water-vapour and dry-air continua.
// Units: T kelvin, P and e millibar, frequencies and widths gigahertz. The
// real part of a layer value is the phase delay in radians per metre, the
// imaginary part the absorption in nepers per metre; results "per molecule"
// give these once multiplied by the molecule's number density (m-3).
#include <complex>

namespace atm {

class RefractiveIndex {
public:
    RefractiveIndex() = default;

    std::complex<double> lineshape(double nu, double nul, double gamma, double delta) const;
    double linebroadening(double nul, double T, double P, double mass, double width, double exponent) const;
    double linebroadening_o2(double nul, double T, double P, double e, double mass, double width,
                             double exponent) const;
    double interf_o2(double T, double P, double y0, double y1) const;
    double linebroadening_water(double nul, double T, double P, double e, double a, double r, double xa,
                                double xs) const;
    double linebroadening_hh18o_hh17o(double T, double P, double e, double dv0, double dvlm,
                                      double temp_exp) const;

    std::complex<double> mkSpecificRefractivity_hh16o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_hh16o_v2(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_hh17o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_hh18o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_hdo(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o16o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o16o_vib(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o17o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o18o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o16o16o(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o16o17o(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o16o18o(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o17o16o(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_16o18o16o(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_co(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_n2o(double T, double P, double nu) const;

    std::complex<double> getRefractivity_h2o(double T, double P, double e, double nu) const;
    std::complex<double> getRefractivity_o2(double T, double P, double e, double nu) const;
    std::complex<double> getSpecificRefractivity_o3(double T, double P, double nu) const;
    std::complex<double> mkSpecificRefractivity_cnth2o(double T, double P, double e, double nu) const;
    std::complex<double> mkSpecificRefractivity_cntdry(double T, double P, double e, double nu) const;
};

} // namespace atm
