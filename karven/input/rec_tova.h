#pragma once
// Data and switches of the kinetic-inductance camera for the current scan.
#include "karven/core/record_types.h"

struct karven_tova_t {
    std::int32_t tvqcryorrun{};  // cryostat run, TOVARUN; 0 when absent
    std::int32_t tvq2run{};  // camera run number
    std::int32_t tvqarraynr{};
    std::int32_t ntvqacqboxes{};  // acquisition boxes of the camera
    std::int32_t nrcalctovasig{};  // signal method
    std::int32_t nrsmtovadidq{};
    std::int32_t nsminterval{};
    std::int32_t imjdstart{};
    std::int32_t imjdend{};
    std::int32_t imjdstartcalc{};  // integration range of the piece in work
    std::int32_t imjdendcalc{};
    std::int32_t imjdstartsmdidq{};
    std::int32_t imjdendsmdidq{};
    std::int32_t ikflagstart{};
    std::int32_t ikflagend{};
    std::int32_t rptvqftone_freqdim{};
    std::int32_t tvqnurpsdark{};  // dark pixels taken
    double df{};  // DFFREQU, Hz
    double rptvqftone_freqmean{};
    double rptvqftone_freqmedian{};
    zib_logical tvqangflipped{};  // the per-pixel angles of the scan have been computed
    zib_logical tvqangflatfielded{};
    zib_logical tvqfrnotok{};  // the last frequency-sweep check failed
    zib_logical ppstjump{};
    zib_logical okftone_freq{};
    zib_logical setusetvqftone{};
    zib_logical usetvqftone{};
    zib_logical loadtvqang{};
    zib_logical chktvqangperrecord{};
    zib_logical maskasrptvqftone{};
    zib_logical usewholetvqkflag{};
    zib_logical loadnkang{};
    zib_logical nkangflipped{};
    zib_logical chknkangperrecord{};
    zib_logical nkangflatfielded{};
    std::vector<karven_text<5>> rpnames{};  // name of each receiver pixel
    std::vector<std::int32_t> tvqnumdet{};  // detector number of each pixel
    std::vector<std::int32_t> tvqacqbox{};  // acquisition box of each pixel
    std::vector<std::int32_t> tvqkflagmn{};  // minimum KID flag of each pixel
    std::vector<float> tvqtype{};
    std::vector<float> tvqvoie{};
    std::vector<float> tvqfrequency{};  // resonance frequency
    std::vector<float> tvqlevel{};
    std::vector<float> tvqwidth{};
    std::vector<float> tvqflag{};
    std::vector<float> tvqtuneangle{};
    std::vector<std::int32_t> tvqnumdetdark{};
    std::vector<karven_text<5>> tvqnamesdark{};
    std::vector<double> tvqang{};  // angle streams, sample x pixel
    std::vector<double> tvqppst{};  // time stamp of each sample, s of the UT day
    std::vector<double> tvqi{};  // I, Q and derived streams, sample x pixel
    std::vector<double> tvqq{};
    std::vector<double> tvqdi{};
    std::vector<double> tvqdq{};
    std::vector<double> tvqpi{};
    std::vector<double> tvqpq{};
    std::vector<double> tvqftone{};
    std::vector<double> tvqdftone{};
    std::vector<double> tvqdism{};
    std::vector<double> tvqdqsm{};
    std::vector<std::int32_t> tvqkflag{};
    std::vector<std::int32_t> tvqkflag2{};
    std::vector<double> nkang{};
    std::vector<float> nkwidth{};
    std::vector<double> nkdftone{};
    std::vector<double> workd{};
    std::vector<std::int32_t> workj{};
};
extern karven_tova_t karven_tova;
