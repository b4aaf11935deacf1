#pragma once
// A layered atmosphere and a spectral grid with, for every channel and
// layer, the complex refractivity of seven components of the air; the
// opacities, phase delays and path lengths of the column follow from them.
#include <complex>
#include <vector>

#include "atmosphere/model/ATMAngle.h"
#include "atmosphere/model/ATMOpacity.h"
#include "atmosphere/model/ATMProfile.h"
#include "atmosphere/model/ATMSpectralGrid.h"

namespace atm {

class RefractiveIndexProfile : public AtmProfile, public SpectralGrid {
public:
    RefractiveIndexProfile() = default;
    RefractiveIndexProfile(Frequency f, const AtmProfile &p);
    RefractiveIndexProfile(const AtmProfile &p, Frequency f);
    RefractiveIndexProfile(const SpectralGrid &g, const AtmProfile &p);
    RefractiveIndexProfile(const AtmProfile &p, const SpectralGrid &g);
    RefractiveIndexProfile(const RefractiveIndexProfile &) = default;
    RefractiveIndexProfile &operator=(const RefractiveIndexProfile &) = default;
    ~RefractiveIndexProfile() { rmRefractiveIndexProfile(); }

    void mkRefractiveIndexProfile();
    void rmRefractiveIndexProfile();
    bool updateRefractiveIndexProfile(Length altitude, Pressure groundPressure, Temperature groundTemperature,
                                      double lapseRate, Humidity relativeHumidity, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Length altitude, Pressure groundPressure, Temperature groundTemperature,
                                       double lapseRate, Humidity relativeHumidity, Length waterScaleHeight);
    void updateNewSpectralWindows() { mkRefractiveIndexProfile(); }
    bool chanIndexIsValid(unsigned int nc);
    bool spwidAndIndexAreValid(unsigned int spwid, unsigned int nc);

    // Opacities (nepers).
    Opacity getDryOpacity() { return getDryOpacity(0u); }
    Opacity getDryOpacity(unsigned int nc);
    Opacity getDryOpacity(unsigned int spwid, unsigned int nc);
    Opacity getAverageDryOpacity(unsigned int spwid);
    Opacity getDryContOpacity() { return getDryContOpacity(0u); }
    Opacity getDryContOpacity(unsigned int nc);
    Opacity getO2LinesOpacity() { return getO2LinesOpacity(0u); }
    Opacity getO2LinesOpacity(unsigned int nc);
    Opacity getO3LinesOpacity() { return getO3LinesOpacity(0u); }
    Opacity getO3LinesOpacity(unsigned int nc);
    Opacity getCOLinesOpacity() { return getCOLinesOpacity(0u); }
    Opacity getCOLinesOpacity(unsigned int nc);
    Opacity getN2OLinesOpacity() { return getN2OLinesOpacity(0u); }
    Opacity getN2OLinesOpacity(unsigned int nc);
    Opacity getWetOpacity() { return getWetOpacity(0u); }
    Opacity getWetOpacity(unsigned int nc);
    Opacity getWetOpacity(unsigned int spwid, unsigned int nc);
    Opacity getAverageWetOpacity(unsigned int spwid);
    Opacity getH2OLinesOpacity() { return getH2OLinesOpacity(0u); }
    Opacity getH2OLinesOpacity(unsigned int nc);
    Opacity getH2OLinesOpacity(unsigned int spwid, unsigned int nc);
    Opacity getAverageH2OLinesOpacity(unsigned int spwid);
    Opacity getH2OContOpacity() { return getH2OContOpacity(0u); }
    Opacity getH2OContOpacity(unsigned int nc);
    Opacity getH2OContOpacity(unsigned int spwid, unsigned int nc);
    Opacity getAverageH2OContOpacity(unsigned int spwid);

    // Phase delays and their path lengths.
#define ATM_DELAY_GETTERS(Name)                                                                      \
    Angle get##Name##PhaseDelay() { return get##Name##PhaseDelay(0u); }                              \
    Angle get##Name##PhaseDelay(unsigned int nc);                                                    \
    Angle get##Name##PhaseDelay(unsigned int spwid, unsigned int nc);                                \
    Angle getAverage##Name##PhaseDelay(unsigned int spwid);                                          \
    Length get##Name##PathLength() { return get##Name##PathLength(0u); }                             \
    Length get##Name##PathLength(unsigned int nc);                                                   \
    Length get##Name##PathLength(unsigned int spwid, unsigned int nc);                               \
    Length getAverage##Name##PathLength(unsigned int spwid);
    ATM_DELAY_GETTERS(DispersiveWet)
    ATM_DELAY_GETTERS(NonDispersiveWet)
    ATM_DELAY_GETTERS(NonDispersiveDry)
    ATM_DELAY_GETTERS(O2Lines)
    ATM_DELAY_GETTERS(O3Lines)
    ATM_DELAY_GETTERS(COLines)
    ATM_DELAY_GETTERS(N2OLines)
#undef ATM_DELAY_GETTERS

    // Number of channels whose refractivity is computed.
    unsigned int getNumComputedChannels() const { return static_cast<unsigned int>(h2oLinesRefractivity.size()); }

protected:
    using Table = std::vector<std::vector<std::complex<double>>>;
    Table h2oLinesRefractivity;
    Table h2oContRefractivity;
    Table o2LinesRefractivity;
    Table dryContRefractivity;
    Table o3LinesRefractivity;
    Table coLinesRefractivity;
    Table n2oLinesRefractivity;

    // Sum over the layers of a part of some tables times the thickness.
    double layer_sum(unsigned int nc, std::initializer_list<const Table *> tables, bool imaginary) const;
    // The phase delay (degrees) of a sum, and its path length (metres).
    Angle delay_of(double radians) const { return Angle(radians * 57.29578, "deg"); }
    Length path_of(Angle delay, unsigned int nc) const;

private:
    Opacity opacity(unsigned int nc, std::initializer_list<const Table *> tables);
    Opacity opacity(unsigned int spwid, unsigned int nc, std::initializer_list<const Table *> tables);
    Opacity average_opacity(unsigned int spwid, std::initializer_list<const Table *> tables);
    Angle delay(unsigned int nc, const Table &table);
    Angle delay(unsigned int spwid, unsigned int nc, const Table &table);
    Angle average_delay(unsigned int spwid, const Table &table);
    Length path(unsigned int nc, const Table &table);
    Length path(unsigned int spwid, unsigned int nc, const Table &table);
    Length average_path(unsigned int spwid, const Table &table);
};

} // namespace atm
