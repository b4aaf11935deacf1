#pragma once
// Header of the current observation: identification, dates and times, positions and speeds,
// beam, sampling, data kind and the corrections applied.
#include "karven/core/record_types.h"

struct karven_tdhea_t {
    karven_text<64> title{};  // scan title
    karven_text<12> sourcen{};  // source name (variable SOURCE)
    karven_text<20> obstype{};  // observation type, upper case
    std::int32_t nrobstype{};  // observation type number (1 skydip, 3 pointing, 4 map, 6 calibration, ...)
    karven_text<8> obsproc{};  // observing procedure
    karven_text<80> purpose{};
    karven_text<80> purposeo{};
    karven_text<80> purposecomm{};
    karven_text<80> purposecommo{};
    karven_text<8> origin{};  // ORIGIN keyword
    karven_text<8> creator{};  // CREATOR keyword of a FITS file
    karven_text<8> projid{};
    karven_text<8> obsid{};
    karven_text<8> operid{};
    karven_text<23> dateobs{};  // observation date, ISO text
    karven_text<8> datestr{};  // observation date, short text
    karven_text<10> lensestr{};
    karven_text<128> fnincr{};  // name of the file the data came from
    std::int32_t nrscan{};  // scan number
    std::int32_t nrtdformat{};  // time-domain format number of the current data (below 2 for maps)
    std::int32_t nrfoud{};  // format number of the data as read
    std::int32_t nphases{};
    std::int32_t nvalsperphase{};
    std::int32_t noswitch{};
    std::int32_t daqvnr{};  // DAQ version of the camera read-out, 1 to 3; 0 until set
    std::int32_t ombfchannels{};
    std::int32_t nrwting{};  // weighting mode of the data (8 weights 1/rms, 9 1/rms squared)
    std::int32_t lheadorig{};  // header length of the data as read
    std::int32_t laddhead{};  // number of the additional header values set
    std::array<double, 6> addhead{};  // additional header values
    double ombfver{};  // raw-data format version
    double thotk{};  // hot-load temperature, K
    double mjdhot{};
    double rectempk{};  // receiver temperature, K
    double tstamped{};
    double tbecorrday{};
    double phtimes{};  // phase time, s
    double tincs{};  // time increment between dumps, s
    double tincday{};  // the same in days
    double smplratehz{};  // sampling rate, Hz
    double sintegs{};  // integration time, s
    double xincas{};  // grid increments, arcsec
    double yincas{};
    double hpbwmajorigas{};  // nominal beam, major axis, arcsec (variable HPBWxAS)
    double hpbwminorigas{};  // nominal beam, minor axis, arcsec (variable HPBWyAS)
    double pabeamorigd{};  // position angle of the nominal beam, deg
    double hpbwx{};  // half-power beam widths of the current data, arcsec
    double hpbwy{};
    double oazas{};  // start offsets of the scan, arcsec
    double oelas{};
    double olamas{};
    double obetas{};
    double dazas{};  // extents of the scan, arcsec
    double delas{};
    double dlamas{};
    double dbetas{};
    double vazass{};  // scanning speeds, arcsec/s
    double velass{};
    double vlamass{};
    double vbetass{};
    double vavass{};
    double zigzagval{};
    double skew{};  // arcsec
    double rotcoorod{};  // rotation applied to the coordinates, deg
    double rotcoord{};  // rotation of the coordinate system, deg
    double rotchopd{};  // wobbler rotation, deg
    double efrotchopd{};
    double mjdstart{};
    double mjdend{};
    double obstimes{};  // observation span, s (variable obsDurationS)
    double lststarts{};  // sidereal time at start, s
    double lstends{};
    double lstmids{};
    double azstartd{};  // azimuth at start, end, minimum, maximum, middle, deg
    double azendd{};
    double azmnd{};
    double azmxd{};
    double azmidd{};
    double elstartd{};  // elevation at start, end, minimum, maximum, middle, deg
    double elendd{};
    double elmnd{};
    double elmxd{};
    double elmidd{};  // blanked when there is none
    double stmn{};  // range of the sidereal times of the samples
    double stmx{};
    double recarrmnas{};
    double recarrmxas{};
    double corrgestart{};  // gain-elevation factors
    double corrgeend{};
    double corrgei{};
    double corrgemn{};
    double corrgemx{};
    double magzp{};  // zero-point magnitude
    double recweight{};  // weight of the scan derived from the opacity
    double hysteresiss{};  // hysteresis time, s
    std::int32_t nurpss{};  // pixel counts kept by STORE RPP
    std::int32_t nnasrpss{};
    std::int32_t nnrpss{};
    std::int32_t nasrpss{};
    std::int32_t ndelrpss{};
    std::int32_t nrpsus{};
    zib_logical asrpsdeleted{};  // the AS receiver pixels have been deleted
    zib_logical dbleprec{};  // the current data are held in 8-byte reals
    zib_logical telrawdata{};  // telescope raw data
    zib_logical telreddata{};  // reduced time-domain telescope data
    zib_logical reddata{};
    zib_logical bolodata{};
    zib_logical contdata{};  // continuum data
    zib_logical tovadata{};  // data of the kinetic-inductance camera
    zib_logical mbfits{};  // kind of the FITS file read: raw multi-beam scan
    zib_logical tdfits{};  // time-domain file
    zib_logical mcfits{};
    zib_logical trfits{};
    zib_logical gridedtd{};  // the time-domain data have been gridded
    zib_logical gecorr{};  // gain-elevation correction applied
    zib_logical extcorr{};  // extinction correction applied
};
extern karven_tdhea_t karven_tdhea;
