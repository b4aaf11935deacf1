#pragma once
// Calendar and clock routines of the astronomy package and the Earth's
// orientation: Julian dates, date and time texts, sidereal time, obliquity
// and nutation.
#include <array>
#include <string>
#include <string_view>

// Year, month, day, hour, minute, second, millisecond.
using ast_date = std::array<int, 7>;

// Calendar date and time of a Julian date (jd <= 0 gives an all-zero record).
void jjdate(double jd, ast_date &date);
// Julian date of a record; 0 for a record out of range or a date that the
// calendar reform skipped (5-14 October 1582).
void datejj(const ast_date &date, double &jd);

// Date and time texts: "dd-MMM-yyyy", "hh:mm:ss.sss".
void cdaten(std::string_view text, ast_date &date, bool &error);
void ctimen(std::string_view text, ast_date &time, bool &error);
void ndatec(const ast_date &date, std::string &text, bool &error);
void ntimec(const ast_date &time, std::string &text, bool &error);
// "dd-MMM-yyyy hh:mm:ss.sss" of a Julian date.
void jdate_to_datetime(double jd, std::string &text, bool &error);
// The current UTC date and time.
void utc(ast_date &date);

// Greenwich mean sidereal time (radians) of a Julian date in UT1.
double tsmg(double jd);
// Mean obliquity of the ecliptic, radians.
double oblimo(double jd);
// Nutation in longitude and obliquity, radians.
void nuta(double jd, double &dpsi, double &deps);

// Chebyshev coefficients from n+1 values at the Chebyshev nodes, and the
// sum with its first nderiv derivatives at x (n 0..15, nderiv 0..3, |x| <= 1).
void ctcheb(const double *values, int n, double *coefficients, bool &error);
void ftcheb(int n, const double *coefficients, double x, int nderiv, double *results, bool &error);
