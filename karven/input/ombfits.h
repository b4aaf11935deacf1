#pragma once
// Readers of the tables of an OMBFITS raw scan open on the input unit
// (karven_lun.lunin): the primary header, the OMBF-scan extension with its
// SYSOFF table, the frontend and backend tables, the backend-data table
// header with the time-series allocation, the subscans table, the 225 GHz
// opacities, the observation kind mappers, the scanning rotation and
// velocities and the camera's per-date defaults. Every reader ends with a
// 4-byte status, 0 on entry and on success.
#include <cstdint>
#include <string>
#include <string_view>

#include "karven/core/text.h"

// Primary header.
void mcreaombfitshp(int &status);
// Observation kind mappers.
void miobstype(int nrtel, std::string_view source, std::string_view purpose, karven_text<20> &obstype,
               std::int32_t &nrobstype);
void miobsproc(int nrobstype, karven_text<8> &word);
void mifebe(std::string_view instrume);
void mictype2syst2(std::string_view ctype1, std::string_view ctype2, std::int32_t &nrsys);
// OMBF-scan: hdu is set to the extension's number.
void mcreaombfitshs(int &hdu, int &status);
void mcreaombfitshssysoff(int hdu, int nrows, int &status);
// OMBF-frontend and OMBF-backend, searched from hdu on; hdu ends on the table found.
void mcreaombfitsfp(int &hdu, int &status);
void mcreaombfitsbp(int &hdu, int &status);
void mirogetbp(int nrtel, double diameter, double frequency, double &hpbwmajor, double &hpbwminor,
               double &pa);
// OMBF-backendTOVA at the absolute HDU number ext.
void mcreaombfitss(int first_element, std::int32_t integer_null, double real_null, int ext, int &status);
void mcdatalloc(int &status);
// OMBF-subscans at ext.
void mcreaombfitssu(int first_element, double real_null, std::int32_t integer_null, int ext, int &status);
void mcreaombfitssys(int subscan, std::int32_t &system, std::string_view text, int &status);
// OMBF-tau-225G at ext; time correction in days.
void mcreaombfitstau225(int first_element, double real_null, std::int32_t integer_null, int ext,
                        double time_correction, int &status);
void mctau225alloc(int &status);
// Scanning rotation and subscan velocities.
void mccalcrotcoor();
void mirotchopcoorerr(double chop_rotation, double map_rotation);
void mccalcvels(double factor, int &status);
// The camera's per-date defaults.
void mcsettvq2r();
void mcsetdaqv();
void mcsetdf(int &status);
void mcsetts(int &status);
