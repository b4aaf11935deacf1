#pragma once
// Epochs in years and their Julian dates, the observation date of a
// DATE-OBS text (karven_utpar), and the sexagesimal split of an angle.
//
// An epoch before 1990 counts from B1950.0, one from 1990 on from J2000.0,
// both in tropical years; the constants come from karven_precession, which
// the caller has filled (misetupprec).
#include <span>
#include <string_view>

void miepochtojd(double epoch, double &jd);
// The inverse, the rule chosen on the result.
void mijdtoepoch(double jd, double &epoch);
// Decodes a DATE-OBS text (YYYY-MM-DDThh:mm:ss.sss, missing time parts 0)
// into karven_utpar, the 8-character date string (YYYYMMDD; the text's first
// 8 characters when the date cannot be read), the Julian date (kept when the
// date cannot be read) and the epoch of the Julian date. status: 0, or that
// of the word finder or the date reader.
void midateobs(std::string_view text, std::span<char> datestr, double &jd, double &epoch, int &status);
// Degrees, minutes and seconds of an angle in degrees, the sign on the
// first non-zero part; never 60 minutes or (within 1e-11) 60 seconds.
void midecompangd(double angle, int &degrees, int &minutes, double &seconds);
