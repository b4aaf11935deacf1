#pragma once
// Synthetic raw scans of the telescope's multi-beam FITS format (OMBFITS) for
// the tests: a scenario (format version, date, kind of scan, subscans,
// receiver pixels and their geometry, rates, point sources, seeded noise and
// deliberate defects) becomes one file okea40m-<backend>-<date>s<scan>-omb.fits
// (or .fits.gz) with every HDU, keyword and column the format holds for its
// version.
//
// The simulation behind the file is public, so tests compare what the reader
// made of a file with what was put into it: sample times, positions and the
// sky signal of every receiver pixel.
//
// Conventions of the synthetic telescope:
// - Offsets (x, y) are arcseconds in the system of the subscan ("projection":
//   a tangent plane about the source, "horizontal": azimuth times cos(elevation)
//   and elevation about the source). A receiver pixel sees the sky at the
//   pointing offset plus its own offset (no field rotation).
// - A pixel's sky signal s (hertz) is its gain times the sum of the point
//   sources (Gaussian beams) at the pixel's position, plus the correlated sky
//   noise, a linear drift and white noise. It is written as I = I0 - s/DFFREQU
//   (DAQ versions 1 and 3; I0 + s/DFFREQU for version 2), Q = 1, DI = 1,
//   DQ = 0, a fixed FTONE and KFLAG 0, so that the RF_dIdQ signal of the
//   reader gives s back up to a constant per pixel.
// - Backend time stamps are seconds of the UT day of MJD-OBS (they wrap at
//   midnight); the stamp of a sample lies (0.5 - TSTAMPED) phase times before
//   the middle of the sample.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace rawscan {

struct Pixel {
    double x_as = 0.0, y_as = 0.0; // offset from the array centre
    double gain = 1.0;
    float type = 1.0f; // backend column "type"; 1 = used pixel
    int acqbox = 1;
    double i0 = 0.0;         // I without signal (0: chosen from the index)
    double drift_hz_s = 0.0; // linear drift of the signal
    std::string name;        // backend column "name" (5 characters; "" -> "K" + index)
};

struct Subscan {
    int number = 0;                      // column Subscan (0: running number)
    std::string type = "onTheFly";       // SUBSTYPE
    std::string system;                  // SYSTEMOF ("" -> the scenario's system)
    double xoff_as = 0.0, yoff_as = 0.0; // SUBSXOFF, SUBSYOFF
    // First (only) segment, relative to the offsets: start and end.
    double x0_as = 0.0, y0_as = 0.0, x1_as = 0.0, y1_as = 0.0;
    double speed_as_s = 0.0;      // scanning speed (0: from length and duration)
    double speed_end_as_s = -1.0; // speed at the end (negative: the start speed)
    double duration_s = 0.0;      // 0: length / speed
    double gap_s = 1.0;           // time before the subscan starts
    std::string fotransl = "Z";
    double fooffset_mm = 0.0;
    // Lissajous pattern about the offsets instead of the segment (amplitudes
    // non-zero): x = ax sin(2 pi t / px), y = ay sin(2 pi t / py).
    double lis_ax_as = 0.0, lis_ay_as = 0.0, lis_px_s = 10.0, lis_py_s = 7.0;
    int kflag = 0; // KFLAG of every sample within the subscan
};

struct Source {
    double x_as = 0.0, y_as = 0.0; // offset in the projection system
    double amplitude_hz = 1000.0;
    double fwhm_as = 12.0;
};

// A deliberate defect, applied to the finished layout before it is written.
// HDUs are named by EXTNAME, "PRIMARY" or their 1-based position.
//   drop_keyword HDU KEY           rename_keyword HDU KEY NEW
//   set_keyword HDU KEY VALUE      move_keyword HDU KEY TO_HDU
//   drop_column HDU COL            rename_column HDU COL NEW
//   move_column HDU COL POSITION   set_cell HDU COL ROW VALUE
//   drop_hdu HDU                   rename_hdu HDU NEW
//   move_hdu HDU POSITION          extra_hdu POSITION NAME
//   rows HDU N                     (the table keeps its first N rows, or grows
//                                   to N rows repeating its last one)
struct Defect {
    std::string op;
    std::vector<std::string> args;
};

struct Scenario {
    // File name parts and primary header.
    double version = 10.77;                           // OMBFTSVE
    std::string date_obs = "2016-04-22T12:00:00.000"; // start of the scan (DATE-OBS)
    int scan = 1;                                     // SCANNUM and the file name
    std::string backend_token = "tova";               // <backend> of the file name
    bool gzip = false;
    std::string telescop = "KRT 40m";
    std::string origin = "KRT40m";
    std::string creator = "synthetic";
    std::string instrume = "TOVA2";
    int daqve = 1;   // DAQVE (10.77 and later)
    int tovarun = 0; // TOVARUN (10.77 and later; 0: not written)
    std::string object = "SYNTH";
    double ra_deg = 83.633, dec_deg = 22.0145; // LONGOBJ, LATOBJ
    std::string projid = "001-16";
    std::string obstype = "onTheFlyMap";
    std::string purpose;           // PURPOSE (10.73 and later; "" not written)
    std::string comments = "none"; // COMMENTS (with PURPOSE)
    int n_obsp = 0;                // N_OBSP (0: the number of subscans)
    // Scan table.
    double telsize = 30.0;
    double site_lon_deg = -3.3987563888888889, site_lat_deg = 37.068413333333333, site_elev_m = 2870.0;
    std::string obsid = "synth", operator_name = "robot";
    double ut1utc_s = 0.05;
    double equinox = 2000.0;
    std::string swtchmod = "totalPower";
    int noswitch = 1;
    double phasetim_s = 0.0; // 0: 1 / sample rate
    double focus_mm[3] = {0.0, 0.0, -1.5};
    double pressure_hpa = 750.0, tambient_c = 5.0, humidity = 40.0;
    double winddir_deg = 120.0, windvel_ms = 3.0, windvelm_ms = 5.0;
    double thot_k = 290.0, tiptauz = 0.15, tiptaue = 0.01, tiptauc = 1.0;
    int recon = 1, reccntrl = 1;
    // SYSOFF rows (name, x, y in arcsec).
    struct Sysoff {
        std::string name;
        double x_as, y_as;
    };
    std::vector<Sysoff> sysoff = {{"Nasmyth", 0.0, 0.0}, {"projection", 0.0, 0.0}};
    // Frontend and backend.
    int array = 2;       // ARRAY (camera array 1, 2 or 3)
    std::string recname; // RECNAME ("": "2mm" or "1mm" by the array)
    double restfreq_ghz = 150.0;
    int nvpphase = 1;
    double dffrequ_hz = 4000.0;  // DFFREQU (0 or less: not written)
    double tstamped = 0.35;      // TSTAMPED as written
    double tstamped_true = -1.0; // where the stamp really lies (negative: TSTAMPED)
    double ftone_hz = 1.9e9;     // FTONE of pixel 1; the others 1 MHz apart
    std::string iq_form = "D";   // stored type of I, Q, DI, DQ, PI, PQ, FTONE
    // Rates and coverage.
    double sample_rate_hz = 25.0; // backend samples per second
    int slow_rate = 1;            // SLOWRATE, slow antenna samples per second
    int trace_rate = 8;           // TRACERAT, fast samples per slow sample
    double subref_rate_hz = 1.0;
    int tau_rows = 3; // rows of OMBF-tau-225G
    double tau225 = 0.2;
    double lead_s = 1.0, tail_s = 1.0; // samples and traces before and after the subscans
    std::string system = "projection";
    // Contents.
    std::vector<Pixel> pixels;
    std::vector<Subscan> subscans;
    std::vector<Source> sources;
    double noise_white_hz = 0.0, noise_sky_hz = 0.0;
    std::uint64_t seed = 1;
    double tracking_error_as = 0.0; // rms of the tracking errors of the fast traces
    std::vector<Defect> defects;

    // okea40m-<backend>-<YYYYMMDD>s<scan>-omb.fits[.gz]
    std::string file_name() const;
};

// Scenario builders: the patterns of the usual kinds of scans.
// A map of rows scanned alternately left and right, rows apart by step,
// after `tune` tuning subscans at the first row's start.
void add_map(Scenario &s, int rows, double length_as, double speed_as_s, double step_as, int tune = 0,
             bool along_y = false);
// A pointing cross: +x, -x, +y, -y through the centre.
void add_cross(Scenario &s, double length_as, double speed_as_s);
// A skydip: horizontal offsets, elevation down by `span_deg` and up again.
void add_skydip(Scenario &s, double span_deg, double speed_deg_s);
// One subscan of tracking the centre.
void add_track(Scenario &s, double duration_s);
// One Lissajous subscan.
void add_lissajous(Scenario &s, double duration_s, double ax_as, double ay_as, double px_s, double py_s);
// nx by ny pixels spacing apart, centred.
void add_pixel_grid(Scenario &s, int nx, int ny, double spacing_as);

// Reads a scenario text (one "keyword values..." per line, "#" comments);
// the keywords are those of the members above and the builders. Returns false
// with a message naming the line on an unknown keyword or a bad value.
bool parse_scenario(std::istream &in, Scenario &s, std::string &error);
bool read_scenario_file(const std::string &file, Scenario &s, std::string &error);

// The scan as the synthetic telescope observed it.
class Simulation {
  public:
    explicit Simulation(const Scenario &s);

    const Scenario &scenario() const { return s_; }
    double mjd_obs() const { return mjd0_; }
    // Subscan k (0-based): start and end MJD.
    double subscan_start(std::size_t k) const { return starts_[k]; }
    double subscan_end(std::size_t k) const { return ends_[k]; }
    double scan_end() const { return ends_.empty() ? mjd0_ : ends_.back(); }
    // Samples of the backend: count, true middle of sample k (0-based) and its stamp.
    long samples() const { return nsamples_; }
    double sample_mjd(long k) const;
    double sample_stamp(long k) const; // seconds of the UT day, wrapped at midnight
    // Pointing offset (arcsec, the subscan's system) and the subscan at a date
    // (-1 between subscans).
    void offset(double mjd, double &x_as, double &y_as, int &subscan) const;
    // Sky signal of pixel p (0-based) at sample k, in hertz.
    double signal(std::size_t p, long k) const;
    // The signals of every pixel at sample k.
    void signals(long k, double *out) const;
    // Horizontal position (radians) of an offset at a date, and the local
    // apparent sidereal time (radians).
    void horizontal(double mjd, double x_as, double y_as, const std::string &system, double &az,
                    double &el) const;
    double lst(double mjd) const;
    // Speeds in arcsec/s of subscan k at start and end.
    double speed_start(std::size_t k) const;
    double speed_end(std::size_t k) const;
    double duration(std::size_t k) const { return (ends_[k] - starts_[k]) * 86400.0; }
    double phase_time() const;
    int daq_sign() const;

  private:
    double signal_at(std::size_t p, long k, double t, double x, double y) const;
    const Scenario &s_;
    double mjd0_ = 0.0;
    double eqeqx_ = 0.0;
    std::vector<double> starts_, ends_;
    long nsamples_ = 0;
    double first_sample_ = 0.0;
    std::vector<double> sky_; // correlated noise per sample
};

// Writes the scenario's file into dir (its name from file_name()), or to
// path when given. Returns false with a message on failure.
bool write_rawscan(const Scenario &s, const std::string &path, std::string &error);
std::string write_rawscan_in(const Scenario &s, const std::string &dir, std::string &error);

// Seeded standard normal deviate of a (stream, index) pair: the same value
// whatever order the values are asked for.
double gaussian(std::uint64_t seed, std::uint64_t stream, std::uint64_t index);
// MJD of an ISO date text (YYYY-MM-DD[Thh:mm:ss.sss]); ISO text (23
// characters, milliseconds) of an MJD.
double iso_to_mjd(const std::string &iso);
std::string mjd_to_iso(double mjd);

} // namespace rawscan
