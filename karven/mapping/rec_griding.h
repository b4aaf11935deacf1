#pragma once
// State of the gridding.
#include "karven/core/record_types.h"

struct karven_griding_t {
    zib_logical gronsubscstr{};  // grid subscan by subscan
    zib_logical initgr{};  // the set-up has initialised the gridding
    zib_logical normgr{};  // normalise afterwards
    zib_logical setlimgr{};
    zib_logical notsetgrf{};  // the filter was not set explicitly
    zib_logical plgrdaps{};  // plot the gridded antenna traces
    zib_logical nowting{};
    karven_text<3> dimgr{};  // direction: "t  ", "x  ", "y  ", "xy " or "xyv"
    std::int32_t nrwtinggr{};  // weighting mode
    std::int32_t nxgr{};  // points per gridded row
    std::int32_t nygr{};
    std::int32_t nzgr{};
    std::int32_t nrpgr{};
    std::int32_t npgr{};  // points per plane
    std::int32_t nprpgr{};  // points per receiver pixel
    std::int32_t nptgr{};  // points in all
    std::int32_t nxgri{};
    std::int32_t npgri{};
    std::int32_t nprpgri{};
    std::int32_t nptgri{};
    double xlegr{};  // limits of the grid
    double xrigr{};
    double ybogr{};
    double ytogr{};
    double zfrgr{};
    double zbagr{};
    double xincgr{};  // grid steps (seconds for direction T, arcsec otherwise)
    double yincgr{};
    double zincgr{};
    double xregr{};  // reference pixels and their values
    double xvagr{};
    double yregr{};
    double yvagr{};
    double zregr{};
    double zvagr{};
    double grfwl{};  // filter level below which kernel values are ignored
    double wlim{};  // weight limit of the normalisation
    std::vector<double> grsi{};  // gridded signals of all used receiver pixels
    std::int32_t dimgrsi{};
    std::vector<double> grwi{};
    std::int32_t dimgrwi{};
    std::vector<double> txygr{};  // positions or times of the grid points
};
extern karven_griding_t karven_griding;
