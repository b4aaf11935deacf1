#pragma once
// Headers of the nine store buffers (element k - 1 holds buffer k) and the stored projection
// centre.
#include "karven/core/record_types.h"

struct karven_storetake_t {
    std::array<std::int32_t, 9> istor{};  // 1 once the buffer has been stored into
    std::array<std::int32_t, 9> irgo{};
    std::array<std::int32_t, 9> dimo{};
    std::array<std::int32_t, 9> nrfilo{};
    std::array<std::int32_t, 9> lheado{};
    std::array<std::int32_t, 9> nxo{};
    std::array<std::int32_t, 9> nyo{};
    std::array<std::int32_t, 9> nzo{};
    std::array<std::int32_t, 9> npo{};
    std::array<std::int32_t, 9> nxyo{};
    std::array<std::int32_t, 9> nrpso{};
    std::array<std::int32_t, 9> nurpso{};
    std::array<std::int32_t, 9> koro{};
    std::array<std::int32_t, 9> isyst1o{};
    std::array<std::int32_t, 9> isyst2o{};
    std::array<double, 9> blankvo{};
    std::array<double, 9> blankto{};
    std::array<double, 9> xlefto{};
    std::array<double, 9> xrighto{};
    std::array<double, 9> ybottomo{};
    std::array<double, 9> ytopo{};
    std::array<double, 9> zfronto{};
    std::array<double, 9> zbacko{};
    std::array<double, 9> xincsyo{};
    std::array<double, 9> yincsyo{};
    std::array<double, 9> zinco{};
    std::array<double, 9> xrefo{};
    std::array<double, 9> xvalo{};
    std::array<double, 9> yrefo{};
    std::array<double, 9> yvalo{};
    std::array<double, 9> zrefo{};
    std::array<double, 9> zvalo{};
    std::array<double, 9> jdco{};
    std::array<double, 9> epochco{};
    std::array<double, 9> xposcdo{};
    std::array<double, 9> yposcdo{};
    std::array<double, 9> paposcdo{};
    std::array<double, 9> jdoo{};
    std::array<double, 9> epochoo{};
    std::array<double, 9> xposodo{};
    std::array<double, 9> yposodo{};
    std::array<double, 9> paposodo{};
    std::array<double, 9> hpbwxo{};
    std::array<double, 9> hpbwyo{};
    std::array<double, 9> unitfacto{};
    std::array<karven_text<64>, 9> titleo{};
    double xprocstord{};  // the stored centre, deg
    double yprocstord{};
    double paprocstord{};
    std::int32_t nrsyststor{};
};
extern karven_storetake_t karven_storetake;
