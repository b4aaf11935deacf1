#pragma once
// Plot limits.
#include "karven/core/record_types.h"

struct karven_pllimpar_t {
    zib_logical notsetlim{};  // no user limits: limits from the data
    zib_logical newlim{};  // the next plot takes new limits
    zib_logical wildlimxl{};  // the user's limit was given as "*"
    zib_logical wildlimxr{};
    zib_logical wildlimyb{};
    zib_logical wildlimyt{};
    double xplmn{};  // current limits
    double xplmx{};
    double yplmn{};
    double yplmx{};
    double xplmns{};  // saved limits
    double xplmxs{};
    double yplmns{};
    double yplmxs{};
    double xplmno{};  // old limits
    double xplmxo{};
    double yplmno{};
    double yplmxo{};
    karven_text<25> strplxl{};  // limit strings as typed and their lengths
    karven_text<25> strplxr{};
    karven_text<25> strplyb{};
    karven_text<25> strplyt{};
    std::int32_t lstrplxl{};
    std::int32_t lstrplxr{};
    std::int32_t lstrplyb{};
    std::int32_t lstrplyt{};
    karven_text<128> strplrplim{};  // the LIMITS command built from the strings
    std::int32_t lstrplrplim{};
    karven_text<128> strlim0{};  // limits kept per panel position
    karven_text<128> strlim1{};
    karven_text<128> strlim2{};
    karven_text<128> strlim3{};
    karven_text<128> strlim4{};
};
extern karven_pllimpar_t karven_pllimpar;
