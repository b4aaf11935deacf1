#pragma once
// Coordinate description of the current data: systems, projection centre, axes and limits,
// epochs, Julian dates and direction matrices. Matrices are stored first index fastest:
// m[j][i] holds element (i, j).
#include "karven/core/record_types.h"

struct karven_coord_t {
    std::int32_t isyst1{};  // orientation of the x axis: 1 growing to the left, 2 to the right
    std::int32_t isyst2{};  // coordinate system code (variable nrSystOff)
    std::int32_t nrsyst{};  // system code of the current positions
    std::int32_t kor{};  // kind of positions: 1 absolute, 2 or 3 offsets
    karven_text<10> system{};  // name of the system
    karven_text<8> units{};  // unit of the offsets
    double unitfact{};  // arcseconds per unit
    std::int32_t nrproj{};  // projection number
    double xprocd{};  // projection centre, deg
    double yprocd{};
    double paprocd{};  // position angle, deg
    double xprood{};  // projection centre and position angle of the observation, deg
    double yprood{};
    double paprood{};
    double xpro{};  // projection centre in the offset unit
    double ypro{};
    float xoffprojas{};  // projection offsets of the scan, arcsec
    float yoffprojas{};
    float xoffnasmas{};  // Nasmyth offsets of the scan, arcsec
    float yoffnasmas{};
    double xref{};  // x axis: reference pixel, value, increment (absolute)
    double xval{};
    double xinc{};
    double yref{};
    double yval{};
    double yinc{};
    double zref{};  // third axis; zinc is the velocity increment in km/s for spectral data
    double zval{};
    double zinc{};
    double xincsy{};  // signed increments
    double yincsy{};
    double xleft{};  // map limits
    double xright{};
    double ybottom{};
    double ytop{};
    double zfront{};
    double zback{};
    zib_logical xsorted{};  // the positions are sorted in x, in y
    zib_logical ysorted{};
    zib_logical addedtracking{};  // tracking errors have been added to the positions
    std::int32_t naxis{};  // FITS image read by PLAIT: axes, types, rotations, pixels
    std::array<karven_text<12>, 4> ctype{};
    std::array<double, 4> rota{};
    std::int32_t nrpsrg{};
    std::vector<double> syxoff8{};  // per-sample offsets in another system
    std::int32_t dimsyxoff8{};
    std::vector<double> syyoff8{};
    std::int32_t dimsyyoff8{};
    std::vector<double> xoffofnasmoffx{};  // offsets computed from Nasmyth offsets
    std::vector<double> yoffofnasmoffy{};
    double epochc{};  // epoch of the coordinates, years
    double jdc{};
    double epocho{};  // epoch, Julian date and MJD of the observation
    double jdobs{};
    double mjdobs{};
    double epochdate{};  // the date that SHOW converted last
    double jddate{};
    double mjddate{};
    karven_mat3 eqdirmat{};  // direction matrix of the projection centre, equatorial
    karven_mat3 eqdirmatnew{};
    karven_mat3 eqdirmatsou{};
    karven_mat3 galidirmat{};
    karven_mat3 galiidirmat{};
    karven_mat3 curdirmat{};
    karven_mat3 pnbj{};  // precession matrices between the two epochs
    karven_mat3 pnjb{};
    karven_mat3 trmatio{};
    karven_mat3 trmatoi{};
};
extern karven_coord_t karven_coord;
