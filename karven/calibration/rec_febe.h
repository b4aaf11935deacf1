#pragma once
// Receiver-pixel table (capacity 3,200 pixels, indexed by pixel number from 1) with the
// frontend and backend of the scan.
#include "karven/core/record_types.h"

struct karven_febe_t {
    karven_text<20> frontend{};  // receiver name (variables frontEnd, frontName, feBand)
    karven_text<20> backend{};
    double freqghz{};  // observing frequency, GHz
    double wavemue{};  // wavelength, micrometres
    std::int32_t nrrec{};  // receiver number (variable nrRecAr)
    std::int32_t nfrontrecs{};  // frontend rows
    std::int32_t ndefrps{};  // FEBEFEED of the frontend table
    std::int32_t nrps{};  // pixels of the scan as read
    std::int32_t nasrps{};  // AS pixels, heading the table
    std::int32_t nnasrps{};  // not-AS pixels behind them
    std::int32_t nnrps{};
    std::int32_t nurps{};  // pixels in use
    std::int32_t nrpsu{};  // pixels used
    std::int32_t nrfrp{};  // first and last pixel number of the array
    std::int32_t nrlrp{};
    std::int32_t nrrefrp{};  // reference (central) pixel
    std::int32_t nronrp{};  // ON pixel, -1 when none
    std::int32_t nrrefrpcor{};  // ON and central pixels imposed by the correction option of READ
    std::int32_t nronrpcor{};
    std::int32_t nrnasmrecrot{};  // Nasmyth receiver rotation number, -2 to 2
    std::int32_t isyst1i{};  // system in which the pixel parameters are computed
    std::int32_t nrchan{};  // channels
    std::int32_t rpperr{};  // error of the last parameter file
    std::int32_t nrrpp{};  // parameters applied: 0 none, 1 gains, 2 offsets, 3 both
    std::int32_t nrrpcor{};
    std::int32_t nruseff{};  // flat field to apply: 1 main beam, 2 forward beam, else none
    std::int32_t nrrpss{};  // kind of the stored parameters
    std::int32_t ngfitsrd{};  // counters of the parameter fits
    std::int32_t ngfitsae{};
    std::int32_t bnames{};  // first and last position of the base name in the input file name
    std::int32_t bnamee{};
    std::int32_t scannames{};
    std::int32_t scannamee{};
    std::int32_t tvqnurpsdark{};  // dark pixels taken
    karven_text<128> fnrpp{};  // receiver-pixel parameter file and its length
    std::int32_t lfnrpp{};
    karven_text<128> fnrpgjd{};  // flat-field file and its length
    std::int32_t lfnrpgjd{};
    karven_text<128> fntvqfr{};  // frequency-sweep template file and its length
    std::int32_t lfntvqfr{};
    karven_text<128> fntvqfrmain{};
    karven_text<20> scanid{};
    karven_text<20> febeid{};
    double normffmb{};  // last normalisation factors of the flat fields
    double normfffb{};
    double normffc{};
    double gfx0refas{};  // reference position, arcsec (variables xNasmRefShAS, yNasmRefShAS)
    double gfy0refas{};
    double rpnasmxofonas{};  // centre of the distance selections of DELETE RPS, arcsec
    double rpnasmyofonas{};
    double medianofrprms{};  // statistics of the pixel rms, angles and angle rms
    double meanofrprms{};
    double rmsofrprms{};
    double medianofrpang{};
    double meanofrpang{};
    double rmsofrpang{};
    double medianofrpangrms{};
    double meanofrpangrms{};
    double rmsofrpangrms{};
    std::int32_t ndelrps{};  // pixels deleted since the data were read
    karven_rp_table<std::int32_t> nrdelrps{};  // their numbers in deletion order
    std::int32_t dimdelrpsn{};
    std::vector<std::int32_t> nrdelrpsn{};
    karven_rp_table<std::int32_t> nrrps{};  // pixel number at each position in use
    karven_rp_table<std::int32_t> nrrpsd{};  // pixel numbers of the file's data lines
    karven_rp_table<std::int32_t> rpflags{};  // flag of each pixel
    karven_rp_table<std::int32_t> rpflagsd{};
    karven_rp_table<std::int32_t> rpflagss{};
    karven_rp_table<double> rpff{};  // flat field (relative gain), main beam
    karven_rp_table<double> rpfffb{};  // forward-beam flat field
    karven_rp_table<double> rpffs{};  // stored flat fields
    karven_rp_table<double> rpfffbs{};
    karven_rp_table<double> rpffd{};  // values of the parameter file
    karven_rp_table<double> rpfffbd{};
    karven_rp_table<double> rpoazas{};  // field-of-view offsets, arcsec
    karven_rp_table<double> rpoelas{};
    karven_rp_table<double> rpoazsas{};  // stored offsets
    karven_rp_table<double> rpoelsas{};
    karven_rp_table<double> rpoazdas{};
    karven_rp_table<double> rpoeldas{};
    karven_rp_table<double> rpfwhmxhordas{};
    karven_rp_table<double> rpfwhmyhordas{};
    karven_rp_table<double> rpbmsep{};  // beam separation
    karven_rp_table<double> rpw{};  // weight
    karven_rp_table<double> rprms{};  // rms
    karven_rp_table<double> rpmean{};  // mean
    karven_rp_table<double> rptvqftone{};  // KID tone frequency, kHz
    karven_rp_table<double> rptvqang{};  // mean tuning angle of each KID pixel
    karven_rp_table<double> rptvqangrms{};
    karven_rp_table<double> rpnkftone{};
    karven_rp_table<double> rpnkang{};
    karven_rp_table<double> rpnkangrms{};
    karven_rp_table<double> rpbhor{};  // fitted beam parameters, horizontal
    karven_rp_table<double> rphhor{};
    karven_rp_table<double> rpx0horas{};
    karven_rp_table<double> rpy0horas{};
    karven_rp_table<double> rpfwhmxhoras{};
    karven_rp_table<double> rpfwhmyhoras{};
    karven_rp_table<double> rppahord{};
    karven_rp_table<double> rpelhord{};
    karven_rp_table<double> rpmjdhord{};
    karven_rp_table<double> rplsteqs{};
    karven_rp_table<double> rpbeq{};  // fitted beam parameters, equatorial
    karven_rp_table<double> rpheq{};
    karven_rp_table<double> rpx0eqas{};
    karven_rp_table<double> rpy0eqas{};
    karven_rp_table<double> rpfwhmxeqas{};
    karven_rp_table<double> rpfwhmyeqas{};
    karven_rp_table<double> rppaeqd{};
    karven_rp_table<double> rpeleqd{};
    karven_rp_table<double> intg{};  // integral (response) of each pixel
    std::int32_t dimrdof{};
};
extern karven_febe_t karven_febe;
