#pragma once
// Observation lists: the input list (capacity 400,000 entries, one element per entry in
// parallel arrays, grown as entries are added), the OFF list and the output list. Entries are
// indexed from 1 by the commands; element i - 1 holds entry i.
#include "karven/core/record_types.h"

struct karven_obslist_t {
    std::int32_t nobsin{};  // entries of the input list
    std::int32_t nobsou{};  // entries of the output list
    std::int32_t nobsof{};  // entries of the OFF list
    zib_logical varoldefined{};  // the list's interpreter variables are defined
    std::vector<karven_text<128>> olfnin{};  // file name
    std::vector<karven_text<12>> olsourname{};
    std::vector<karven_text<8>> olprojid{};
    std::vector<karven_text<8>> oldatestr{};  // date YYYYMMDD
    std::vector<karven_text<6>> olobsproc{};
    std::vector<karven_text<10>> ollambdastr{};
    std::vector<karven_text<10>> ollensestr{};
    std::vector<std::int32_t> olnrobj{};
    std::vector<std::int32_t> olnrscan{};
    std::vector<std::int32_t> olisyst2{};  // coordinate-system code
    std::vector<std::int32_t> olnx{};
    std::vector<std::int32_t> olny{};
    std::vector<std::int32_t> olnrps{};
    std::vector<std::int32_t> olnronrp{};
    std::vector<std::int32_t> olndcrps{};  // total-power receiver pixels with skydip results
    std::vector<double> oldate{};
    std::vector<double> oljd{};  // Julian date
    std::vector<double> ollst{};  // sidereal time, s
    std::vector<double> olelev{};  // elevation, deg
    std::vector<double> olfreq{};
    std::vector<double> olxposcd{};  // projection centre and position angle, deg
    std::vector<double> olyposcd{};
    std::vector<double> olpaposcd{};
    std::vector<double> olxcposcd{};  // corrections of the centre position, deg
    std::vector<double> olycposcd{};
    std::vector<double> olepochc{};
    std::vector<double> olepocho{};
    std::vector<double> olrotcoord{};
    std::vector<double> olrotchopd{};
    std::vector<double> olhpbwx{};
    std::vector<double> olhpbwy{};
    std::vector<double> olrms{};  // rms stored in the list
    std::vector<double> olwobbper{};
    std::vector<double> olbeamsep{};
    std::vector<float> olpressurehpa{};
    std::vector<float> oltambientk{};
    std::vector<float> olhumidity{};
    std::vector<float> olsktau{};  // skydip opacity and its error
    std::vector<float> olsktauerr{};
    std::vector<float> olskratio{};  // skydip values per entry and receiver channel
    std::vector<float> olskpaddle{};
    std::vector<float> olskcal{};
    std::vector<karven_text<128>> olfnou{};  // file names of the output list
    std::vector<karven_text<128>> olfninof{};  // file names and Julian dates of the OFF list
    std::vector<double> oljdof{};

    // Makes room for n entries (at most karven_max_obslist) in every per-entry
    // table of the "in" list; false when n is too large or memory is short.
    bool resize_in(std::size_t n);

    // Makes room for n entries (at most karven_max_obslist) in every per-entry
    // table of the "of" list; false when n is too large or memory is short.
    bool resize_of(std::size_t n);

    // Makes room for n entries (at most karven_max_obslist) in every per-entry
    // table of the "ou" list; false when n is too large or memory is short.
    bool resize_ou(std::size_t n);
};
extern karven_obslist_t karven_obslist;
