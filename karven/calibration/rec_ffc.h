#pragma once
// Flat-field correction by correlation with a reference signal.
#include "karven/core/record_types.h"

struct karven_ffc_t {
    karven_text<10> nameffc{};  // label of the method
    std::int32_t ffcnrref{};  // kind of reference
    std::int32_t ffcnrrefcsf{};
    std::int32_t nrcnw{};  // correlated-noise weighting
    std::int32_t ffcnrps{};  // entries of the result arrays
    std::int32_t ffcnrchkfitstab{};
    std::int32_t nffcrpsref{};
    std::vector<std::int32_t> ffcrpsref{};  // reference pixel numbers
    std::int32_t dimffcrpsref{};
    std::vector<double> xf{};  // pairs loaded for a fit
    std::vector<double> yf{};
    std::vector<double> ww{};
    std::int32_t dimxf{};
    std::int32_t dimyf{};
    std::vector<double> ffc{};  // corrections by pixel number
    std::vector<double> ffcer{};
    std::vector<double> ffccc{};  // correlation coefficient of each pixel
    std::vector<double> ffcrpff{};
    std::vector<double> ffcrprms{};
    std::vector<double> ffcbf{};  // nasrps x 2
    std::vector<double> ffcs{};  // stored copies
    std::vector<double> ffcrpffs{};
    std::vector<double> ffcbfs{};
    std::int32_t dimffcs{};
    double ffcccmn{};  // statistics of the last run
    double ffcccmx{};
    double ffcccav{};
    double ffcccmed{};
    double ffcccrms{};
    double ffcccdiffmn{};
    double ffcccdiffmx{};
    double ffcccdiffav{};
    double ffcccdiffmed{};
    double ffcccdiffrms{};
    double ffcccratmn{};
    double ffcccratmx{};
    double ffcccratav{};
    double ffcccratmed{};
    double ffcccratrms{};
    double ffcccstomn{};
    double ffcccstomx{};
    double ffcccstoav{};
    double ffcccstomed{};
    double ffcccstorms{};
    double ffcmn{};
    double ffcmx{};
    double ffcav{};
    double ffcmed{};
    double ffcrms{};
    double ffcdiffmn{};
    double ffcdiffmx{};
    double ffcdiffav{};
    double ffcdiffmed{};
    double ffcdiffrms{};
    double ffcratmn{};
    double ffcratmx{};
    double ffcratav{};
    double ffcratmed{};
    double ffcratrms{};
    double ffcstomn{};
    double ffcstomx{};
    double ffcstoav{};
    double ffcstomed{};
    double ffcstorms{};
};
extern karven_ffc_t karven_ffc;
