#pragma once
// Buffers of the common regions of COMBINE.
#include "karven/core/record_types.h"

struct karven_cmbcrbufs_t {
    std::vector<float> cmbcrin4{};
    std::vector<float> cmbcrou4{};  // mosaic values of the common region
    std::vector<double> cmbcrin8{};
    std::vector<double> cmbcrou8{};
    std::int32_t dimcr{};
    std::int32_t lheadcr{};
    std::int32_t nxcr{};
    std::int32_t nycr{};
    std::int32_t nzcr{};
    std::int32_t npcr{};
    std::int32_t nprpcr{};
    std::int32_t nptcr{};
    std::int32_t nrpscr{};
    zib_logical maskcr{};
};
extern karven_cmbcrbufs_t karven_cmbcrbufs;
