#pragma once
// Subreflector traces, wobbler and switching state of the scan.
#include "karven/core/record_types.h"

struct karven_sr_t {
    karven_text<20> swtchmode{};  // switching mode
    karven_text<8> phaseone{};
    std::int32_t iwobbler{};  // wobbler used (variable wobbUsed)
    std::int32_t errrotcoor1{};  // rotation errors, reset per read
    std::int32_t errrotcoor2{};
    std::int32_t errrotchop{};
    double wobbpers{};  // wobbler period, s
    double beamsepas{};  // nominal beam separation, arcsec
    double efbeamsepas{};  // effective beam separation
    std::int32_t beamsepnotok{};
    double srtracerate{};
    double srtincav{};  // sampling of the subreflector traces
    double srtincmed{};
    double srtincday{};
    double srtincsec{};
    std::int32_t nsr{};  // subreflector trace samples
    std::int32_t nsro{};
    std::int32_t dimsr{};
    std::int32_t nsrsu{};
    std::vector<double> srmjd{};
    std::vector<double> srt{};
    std::vector<double> focusxmm{};  // focus positions, mm
    std::vector<double> focusymm{};
    std::vector<double> focuszmm{};
    std::vector<double> phixas{};  // arcsec
    std::vector<double> phiyas{};
    std::vector<double> phizas{};
    std::vector<double> feedangd{};
    std::vector<double> focoffmm{};  // focus offset of each subscan, mm
    std::vector<karven_text<8>> foctradir{};  // focus translation direction of each subscan
};
extern karven_sr_t karven_sr;
