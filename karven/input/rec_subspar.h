#pragma once
// Subscan table (capacity 600 subscans, indexed from 1).
#include "karven/core/record_types.h"

struct karven_subspar_t {
    std::int32_t nsubscans{};  // subscans of the scan (N_OBS; variable nDefSubScans)
    std::int32_t nosubscans{};  // subscans in the tables (N_OBSP; variable nSubScans)
    std::int32_t nignosubscans{};  // ignored subscans
    std::int32_t nmasksubscans{};  // masked subscans
    std::array<std::int32_t, 100> imasksubscans{};  // masked subscan numbers in the order they were added
    std::int32_t nrfsubscan{};  // first and last subscan numbers
    std::int32_t nrlsubscan{};
    std::int32_t nxorig{};  // columns of the data before placing
    std::int32_t subscan{};  // current subscan, 0 for the whole scan
    double percsegtime{};
    zib_logical segtimeerr{};
    zib_logical wtingpersub{};  // weighting per subscan is on
    double sumjdmn{};  // window of the subscan being assigned, MJD
    double sumjdmx{};
    karven_subscan_table<std::int32_t> nrsubscn{};  // subscan number
    karven_subscan_table<std::int32_t> nofsig{};  // samples of the subscan
    karven_subscan_table<std::int32_t> npixedge{};
    karven_subscan_table<std::int32_t> sudir{};  // scanning direction: 1 along x, 2 along y, 3 other
    karven_subscan_table<std::int32_t> sustai{};  // first and last record of the subscan
    karven_subscan_table<std::int32_t> suendi{};
    karven_subscan_table<std::int32_t> sustaiorig{};
    karven_subscan_table<std::int32_t> suendiorig{};
    karven_subscan_table<karven_text<8>> sutype{};  // subscan type
    karven_subscan_table<karven_text<23>> sustadate{};
    karven_subscan_table<karven_text<23>> suenddate{};
    karven_subscan_table<karven_text<20>> susystemoff{};  // offset system of the subscan
    karven_subscan_table<double> sustamjd{};  // start and end MJD from the subscans table
    karven_subscan_table<double> suendmjd{};
    karven_subscan_table<double> sutincs{};  // time increment of each subscan
    karven_subscan_table<double> susegtimecs{};
    karven_subscan_table<double> suxoffas{};
    karven_subscan_table<double> suyoffas{};
    karven_subscan_table<double> suvazass{};
    karven_subscan_table<double> suvelass{};
    karven_subscan_table<double> vstaass{};
    karven_subscan_table<double> vendass{};
    karven_subscan_table<double> ct1{};  // start and end time from the subscans table
    karven_subscan_table<double> ct2{};
    karven_subscan_table<double> t1{};  // times of the first and last sample
    karven_subscan_table<double> t2{};
    karven_subscan_table<double> cx1{};  // commanded start and end offsets, arcsec
    karven_subscan_table<double> cx2{};
    karven_subscan_table<double> cy1{};
    karven_subscan_table<double> cy2{};
    karven_subscan_table<double> x1{};  // start and end offsets, arcsec
    karven_subscan_table<double> x2{};
    karven_subscan_table<double> y1{};
    karven_subscan_table<double> y2{};
    karven_subscan_table<double> az1{};  // azimuth and elevation of the first and last sample
    karven_subscan_table<double> az2{};
    karven_subscan_table<double> el1{};
    karven_subscan_table<double> el2{};
    karven_subscan_table<zib_logical> suxsorted{};  // positions sorted in x per subscan
    karven_subscan_table<zib_logical> suysorted{};
    double xmnorig{};  // extents of the data before placing
    double xmxorig{};
    double ymnorig{};
    double ymxorig{};
    double xincorig{};
    double yincorig{};
};
extern karven_subspar_t karven_subspar;
