#pragma once
// Names of the files kept per telescope and receiver: the TAUS file of zenith
// opacities, the CE file of coordinate errors and the list of input files in
// which such errors were found.
#include <cstdint>
#include <span>
#include <string_view>

// <dir>/TAUS/<telescope word>_<receiver>[run<n>].TAUS; dir from KARVEN_DAFS
// (input true) or KARVEN_DAFSout. The name fills the field; length its used
// length. error 1 (length untouched) when the name does not fit or a part is
// not a plain file name.
void mideftausname(std::string_view telescope, std::string_view receiver, bool input, std::span<char> name,
                   std::int32_t &length, std::int32_t &error);
// ${KARVEN_DAFS}/CE/<telescope word>_<receiver>.CE of the current telescope and receiver.
void midefcename(std::span<char> name, std::int32_t &length, std::int32_t &error);
// <telescope word>_ER.LIST of the current telescope.
void midefceifnl(std::span<char> name, std::int32_t &length, std::int32_t &error);
