#pragma once
// The spike buffers of the current data layout.
#include <cstdint>

// Makes the spike buffer (all spike buffers when doinitallspbuf is set) again for the layout
// and defines nSpikes and percSpikes.
void misetsppo(std::int32_t lhead, std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int32_t nurps,
               std::int32_t ndt, int &error);
