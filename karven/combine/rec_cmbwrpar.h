#pragma once
// Output of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbwrpar_t {
    std::int32_t isyst2ou{};  // system, centre and position angle of the output projection
    double xprocoud{};
    double yprocoud{};
    double paprocoud{};
    karven_mat3 eqdirmatou{};
    zib_logical wrcr{};
    zib_logical wrim{};
    karven_text<128> fnop{};
    std::int32_t lfnop{};
    karven_text<128> fncr{};  // common regions: file, format, names, directory, coordinate kind
    std::int32_t lfncr{};
    std::int32_t nrfcr{};
    karven_text<6> fkcr{};
    karven_text<128> anamecr{};
    std::int32_t lanamecr{};
    karven_text<128> snamecr{};
    std::int32_t lsnamecr{};
    karven_text<128> dnoucr{};
    std::int32_t ldnoucr{};
    std::int32_t korcr{};
    karven_text<128> fnim{};  // image: file, format, names, directory, coordinate kind
    std::int32_t lfnim{};
    std::int32_t nrfim{};
    karven_text<6> fkim{};
    karven_text<128> anameim{};
    std::int32_t lanameim{};
    karven_text<128> snameim{};
    std::int32_t lsnameim{};
    karven_text<128> dnouim{};
    std::int32_t ldnouim{};
    std::int32_t korim{};
};
extern karven_cmbwrpar_t karven_cmbwrpar;
