#pragma once
// The one entry to placing: the time-ordered samples of the current scan go
// onto the regular grid (map placer for maps and focus maps, the no-map
// placer otherwise), or stay a time series (nrfin 19) when placing is off.
#include <cstdint>

#include "karven/core/record_types.h"

void mirawtod(std::int32_t &nrfin, std::int32_t nrphase, std::int32_t nurps, bool doplace, std::int32_t &nxplace,
              std::int32_t nzm1, double blankv, double blankt, double bvmn, double bvmx, zib_logical &placed,
              std::int32_t &irg, int &error);
// The placers.
void mirawtorgmap(std::int32_t nrphase, std::int32_t nurps, std::int32_t &nxplace, double blankv, double blankt,
                  double bvmn, double bvmx, double &xmn, double &xmx, double &ymn, zib_logical &placed, int &error);
void mirawtorgnmap(std::int32_t nrphase, std::int32_t nurps, std::int32_t nzm1, double blankv, double blankt,
                   double bvmn, double bvmx, double &xmn, double &xmx, zib_logical &placed, int &error);
