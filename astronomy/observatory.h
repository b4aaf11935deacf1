#pragma once
// The observatory of the astronomy package: selection by name or by
// coordinates, and the default primary beam of a telescope.
#include <string_view>

void stelo_observatory_byname(std::string_view name, bool &error);
void stelo_observatory_bychcoords(std::string_view longitude, std::string_view latitude, double altitude,
                                  double sun_limit, bool &error);
void stelo_observatory_byr8coords(double longitude, double latitude, double altitude, double sun_limit,
                                  bool &error);
// beam = user_beam unless it is 0; otherwise the telescope's default at
// frequency (GHz), arcseconds; 0 with a warning for a telescope without one.
void do_tele_beam(double &beam, double user_beam, double frequency, std::string_view name);

// The current source: reset, and STELO%SOURCE deleted.
void nullify_stelo_source(bool &error);
void delete_stelo_source(bool &error);
