#pragma once
// The star-independent place parameters of the current scan
// (karven_maopars): mean-to-apparent for the given epoch, apparent-to-observed
// for the scan's date, site and weather.
void mimaopars(double epoch);
