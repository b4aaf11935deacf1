#pragma once
// The frequencies at which the 2009 model is evaluated: spectral windows of
// channels, one list of channel frequencies (hertz) over all windows.
#include <string>
#include <string_view>
#include <vector>

#include "atmosphere/model/ATMFrequency.h"

namespace atm {

enum SidebandSide : int { NOSB = 0, LSB = 1, USB = 2 };
enum SidebandType : int { NOTYPE = -1, DSB = 0, SSB = 1, TWOSB = 2 };

class SpectralGrid {
public:
    SpectralGrid() = default;
    SpectralGrid(const SpectralGrid &) = default;
    SpectralGrid &operator=(const SpectralGrid &) = default;
    explicit SpectralGrid(Frequency f);
    SpectralGrid(unsigned int numChan, unsigned int refChan, Frequency refFreq, Frequency chanSep);
    SpectralGrid(unsigned int numChan, unsigned int refChan, Frequency refFreq, Frequency chanSep,
                 Frequency intermediateFreq, SidebandSide side, SidebandType type);
    SpectralGrid(unsigned int numChan, unsigned int refChan, const double *chanFreq, std::string_view units);
    SpectralGrid(unsigned int numChan, double refFreq, const double *chanFreq, std::string_view units);
    SpectralGrid(double refFreq, const std::vector<double> &chanFreq, std::string_view units);
    SpectralGrid(const std::vector<double> &chanFreq, std::string_view units);
    explicit SpectralGrid(const std::vector<Frequency> &chanFreq);

    unsigned int add(unsigned int numChan, unsigned int refChan, Frequency refFreq, Frequency chanSep);
    unsigned int add(unsigned int numChan, double refFreq, const std::vector<double> &chanFreq,
                     std::string_view units);
    unsigned int add(unsigned int numChan, double refFreq, const double *chanFreq, std::string_view units);
    unsigned int add(unsigned int numChan, unsigned int refChan, const double *chanFreq, std::string_view units);
    void add(unsigned int numChan, unsigned int refChan, Frequency refFreq, Frequency chanSep,
             Frequency intermediateFreq, SidebandSide side, SidebandType type);
    void appendChanFreq(unsigned int n, const double *values);
    void appendChanFreq(unsigned int n, const std::vector<double> &values);

    unsigned int getNumSpectralWindow() const { return static_cast<unsigned int>(numChan.size()); }
    unsigned int getNumChan() const;
    unsigned int getNumChan(unsigned int spwid) const;
    int getRefChan() const;
    int getRefChan(unsigned int spwid) const;
    Frequency getRefFreq() const;
    Frequency getRefFreq(unsigned int spwid) const;
    Frequency getChanSep() const;
    Frequency getChanSep(unsigned int spwid) const;
    Frequency getChanFreq(unsigned int nc) const { return Frequency(chanFreq[nc]); }
    Frequency getChanFreq(unsigned int spwid, unsigned int nc) const;
    Frequency getMinFreq() const;
    Frequency getMinFreq(unsigned int spwid) const;
    Frequency getMaxFreq() const;
    Frequency getMaxFreq(unsigned int spwid) const;
    Frequency getBandwidth() const;
    Frequency getBandwidth(unsigned int spwid) const;
    bool isRegular() const;
    bool isRegular(unsigned int spwid) const;
    double getChanNum(double f) const;
    double getChanNum(unsigned int spwid, double f) const;
    double getLoFrequency() const;
    double getLoFrequency(unsigned int spwid) const;
    std::string getSidebandSide(unsigned int spwid) const;
    std::string getSidebandType(unsigned int spwid) const;
    std::string getSideband(unsigned int spwid) const;
    std::vector<unsigned int> getAssocSpwId(unsigned int spwid) const;
    std::vector<std::string> getAssocNature(unsigned int spwid) const;
    std::vector<double> getSpectralWindow(unsigned int spwid) const;
    std::vector<double> getSbChanFreq(unsigned int spwid, unsigned int nc, std::string_view units) const;
    std::vector<unsigned int> getAssocSpwIds(const std::vector<unsigned int> &spwids) const;
    bool wrongSpwId(unsigned int spwid) const;

    // Grid index of the first channel of a window (the caller keeps spwid valid).
    unsigned int firstChannel(unsigned int spwid) const { return firstChan[spwid]; }
    // Number of channels of all windows.
    unsigned int getTotalChannels() const { return static_cast<unsigned int>(chanFreq.size()); }

protected:
    std::string freqUnits;
    std::vector<double> chanFreq;
    std::vector<unsigned int> numChan;
    std::vector<int> refChan;
    std::vector<double> refFreq;
    std::vector<double> chanSep;
    std::vector<double> maxFreq;
    std::vector<double> minFreq;
    std::vector<double> loFreq;
    std::vector<SidebandSide> sidebandSide;
    std::vector<SidebandType> sidebandType;
    std::vector<std::vector<unsigned int>> assocSpwId;
    std::vector<std::vector<std::string>> assocNature;
    std::vector<unsigned int> firstChan;

private:
    unsigned int add_regular(unsigned int numChan, int refChan, double refFreqHz, double chanSepHz);
    unsigned int add_list(unsigned int numChan, double refFreq, const double *chanFreq,
                          std::string_view units, const int *refChanGiven);
    void close_window();
};

} // namespace atm
