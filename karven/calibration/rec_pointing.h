#pragma once
// Results of the pointing reduction and the pointing model.
#include "karven/core/record_types.h"

struct karven_pointing_t {
    zib_logical poivardef{};  // the pointing variables are defined
    zib_logical poireduced{};  // a reduced pointing exists
    zib_logical poiupdated{};  // the current pointing was put into the file
    zib_logical bothbeamsfit{};
    karven_text<19> poiquality{};
    karven_text<20> poifrontend{};  // frontend of the pointing
    std::int32_t poinrrp{};
    double poioffx{};  // fitted offsets, arcsec
    double poioffy{};
    double poioffx2{};
    double poiintx{};  // fitted peaks
    double poiinty{};
    double poiintx2{};
    double poirmsx{};
    double poirmsy{};
    double poirms{};
    double poianomrefrx{};
    double poianomrefry{};
    double poifwhmx{};
    double poifwhmy{};
    double poifwhmx2{};
    double poihpbwxas{};  // beam widths of the reduction, arcsec, and their limits
    double poihpbwyas{};
    double poihpbwxmnas{};
    double poihpbwxmxas{};
    double poihpbwymnas{};
    double poihpbwymxas{};
    double poifreqghz{};
    double p1{};  // the pointing model (no P6) and its corrections
    double p2{};
    double p3{};
    double p4{};
    double p5{};
    double p7{};
    double p8{};
    double p9{};
    double p1cor{};
    double p2cor{};
    double p3cor{};
    double p4cor{};
    double p5cor{};
    double p7cor{};
    double p8cor{};
    double p9cor{};
    double p4corinc{};
    double p5corinc{};
    double mjdp4p5corinc{};
    double colstar{};  // arcsec
    double nula{};
    double nule{};
    zib_logical colstarset{};
    zib_logical nuleset{};
    double rxhorias{};  // receiver offsets and their corrections, arcsec
    double rxvertas{};
    double rxhoricoras{};
    double rxvertcoras{};
    std::int32_t ncomp{};
    std::int32_t npargf1{};  // parameters of a one-dimensional fit
    std::vector<double> pargf1{};
    std::vector<double> pargf1mn{};
    std::vector<double> pargf1mx{};
    std::vector<double> pargf1delta{};
    std::vector<double> pargf1sigma{};
    std::vector<double> poifitdiffx{};
    std::int32_t dimfitdiffx{};
    std::vector<double> poifitdiffy{};
    std::int32_t dimfitdiffy{};
};
extern karven_pointing_t karven_pointing;
