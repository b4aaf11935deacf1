#pragma once
// The astronomy package's interface record to the atmosphere model: its
// inputs and results, published as the ATM% interpreter variables.
#include <cstdint>

struct atm_params_record {
    float t0 = 273.0f;       // ground temperature, K
    float p0 = 1013.0f;      // pressure at sea level, hPa
    float p1 = 0.0f;         // pressure at the observatory, hPa
    float h0 = 0.0f;         // observatory altitude, km
    float water = 1.0f;      // precipitable water vapour, mm
    float airmass = 1.414f;  // number of airmasses
    float feff = 0.95f;      // forward efficiency
    float freqs = 110.0f;    // signal frequency, GHz
    float freqi = 113.0f;    // image frequency, GHz
    float gim = 1.0f;        // gain of the image band relative to the signal band
    float trec = 60.0f;      // receiver temperature, K
    float tauox = 0.0f;      // oxygen opacity (signal band)
    float tauw = 0.0f;       // water-vapour opacity (signal band)
    float taut = 0.0f;       // total opacity (signal band)
    float temis = 0.0f;      // sky emission, signal band, K
    float temii = 0.0f;      // sky emission, image band, K
    float tatms = 0.0f;      // atmospheric temperature, signal band, K
    float tatmi = 0.0f;      // atmospheric temperature, image band, K
    float paths = 0.0f;      // excess path, signal band
    float pathi = 0.0f;      // excess path, image band
    float tant = 0.0f;       // antenna temperature, K
    float tsys = 0.0f;       // system temperature, K
    float bandwidth = 0.0f;  // MHz
    float inttime = 0.0f;    // s
    float jy_per_k = 0.0f;   // Jy/K
    float uvweight = 0.0f;
    bool atm_initdone = false;
};
extern atm_params_record atm_params;

// Creates the ATM structure of the model and the ATM% variables on
// atm_params; a second call does nothing.
void atm_init(bool &error);
