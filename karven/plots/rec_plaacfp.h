#pragma once
// Selections of the pointing, alignment and focus plots from result files.
#include "karven/core/record_types.h"

struct karven_plaacfp_t {
    zib_logical daterange{};  // a date range was given
    double datemn{};  // date-and-scan range
    double datemx{};
    double datemnfound{};
    double datemxfound{};
    karven_text<13> datemnstr{};
    karven_text<13> datemxstr{};
    zib_logical mjdrange{};
    double startmjd{};
    double endmjd{};
    zib_logical utrange{};
    double startut{};  // hours
    double endut{};
    zib_logical bmseprange{};
    double startbmsep{};
    double endbmsep{};
    zib_logical exclmjd{};  // the MJD exclusion ranges apply
    std::int32_t nexclmjd{};
    std::vector<double> exclmjdmn{};
    std::vector<double> exclmjdmx{};
    zib_logical exclut{};
    std::int32_t nexclut{};
    std::vector<double> exclutmn{};
    std::vector<double> exclutmx{};
    std::int32_t nexclval{};
    std::vector<double> exclvalmn{};
    std::vector<double> exclvalmx{};
    zib_logical tostart{};  // the reader stopped at the other kind's keyword
    zib_logical useband{};
    karven_text<8> bandname{};
    std::int32_t lbandname{};
    zib_logical useband2{};
    karven_text<8> bandname2{};
    std::int32_t lbandname2{};
    zib_logical qok{};  // the line passes the quality selection
    zib_logical notokband{};
    zib_logical notokbmsep{};
    std::int32_t nrplane{};
    std::int32_t lb{};
};
extern karven_plaacfp_t karven_plaacfp;
