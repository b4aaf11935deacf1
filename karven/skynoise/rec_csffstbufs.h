#pragma once
// Flat fields stored by the correlated-signal filter.
#include "karven/core/record_types.h"

struct karven_csffstbufs_t {
    zib_logical stcsff{};  // store the flat field after the run
    zib_logical stcsffinit{};
    std::int32_t dimcsffst{};  // flat fields the buffers hold
    std::int32_t ncsffst{};  // flat fields stored
    std::int32_t csffstnrps{};  // receiver pixels per stored flat field
    std::int32_t csffstnz{};
    std::vector<double> csffstbuf{};  // dimcsffst x nasrps
    std::vector<double> lststbuf{};  // mid sidereal time and mid elevation of each stored flat field
    std::vector<double> elstbuf{};
};
extern karven_csffstbufs_t karven_csffstbufs;
