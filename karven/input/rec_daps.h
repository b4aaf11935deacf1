#pragma once
// Slow and fast antenna traces recorded beside the detector data, with per-subscan index
// tables.
#include "karven/core/record_types.h"

struct karven_daps_t {
    std::int32_t nas{};  // samples of the slow trace
    std::int32_t naf{};  // samples of the fast trace
    std::int32_t naso{};  // samples held before the file LOAD DAPS reads
    std::int32_t nafo{};
    std::int32_t dimas{};  // allocated lengths of the slow and fast arrays
    std::int32_t dimaf{};
    std::int32_t astracerate{};  // slow samples per second
    std::int32_t aftracerate{};  // fast samples per slow sample
    double astincday{};  // time steps of the traces in days and seconds
    double astincsec{};
    double aftincday{};
    double aftincsec{};
    zib_logical asvardef{};  // the interpreter variables of the slow and fast traces are defined
    zib_logical afvardef{};
    zib_logical havedapsapp{};  // antenna traces were appended to the data
    zib_logical interpolateddapsapp{};  // the apparent traces have been interpolated onto the data samples
    zib_logical cdaps{};  // the slow angle arrays are allocated
    std::vector<double> ast{};  // slow trace: time, sidereal time, offsets, azimuth, elevation, base position, MJD
    std::vector<double> aslst{};
    std::vector<double> asx{};
    std::vector<double> asy{};
    std::vector<double> asaz{};
    std::vector<double> asel{};
    std::vector<double> baslong{};
    std::vector<double> baslat{};
    std::vector<double> asmjd{};
    std::vector<double> aslsti{};  // apparent traces interpolated to the data
    std::vector<double> asazi{};
    std::vector<double> aseli{};
    std::vector<double> aft{};  // fast trace: time, azimuth, elevation, tracking errors, tracking flags
    std::vector<double> afaz{};
    std::vector<double> afel{};
    std::vector<double> aftraz{};
    std::vector<double> aftrel{};
    std::vector<std::int32_t> aztrackflag{};
    std::vector<std::int32_t> eltrackflag{};
    karven_subscan_table<std::int32_t> nastab{};  // per subscan: table lengths, samples before the table, last sample, samples in the window
    karven_subscan_table<std::int32_t> naftab{};
    karven_subscan_table<std::int32_t> lasheadsu{};
    karven_subscan_table<std::int32_t> lafheadsu{};
    karven_subscan_table<std::int32_t> iasendsu{};
    karven_subscan_table<std::int32_t> iafendsu{};
    karven_subscan_table<std::int32_t> nassu{};
    karven_subscan_table<std::int32_t> nafsu{};
};
extern karven_daps_t karven_daps;
