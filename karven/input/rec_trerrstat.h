#pragma once
// Tracking-error statistics of the scan.
#include "karven/core/record_types.h"

struct karven_trerrstat_t {
    double settrerras{};  // limit given with READ or SCAN, arcsec; -1 when none
    double mxtrerras{};  // default limit
    double limittrazerras{};  // limits used, arcsec
    double limittrelerras{};
    double mntrazdapas{};
    double mxtrazdapas{};
    double mntreldapas{};
    double mxtreldapas{};
    double avtrazdapmeanas{};
    double avtreldapmeanas{};
    double avtrazdaprmsas{};
    double mntrazdaprmsas{};
    double mxtrazdaprmsas{};
    double avtreldaprmsas{};
    double mntreldaprmsas{};
    double mxtreldaprmsas{};
    std::vector<double> trazdapmeanas{};  // per subscan statistics, arcsec
    std::vector<double> trazdaprmsas{};
    std::vector<double> treldapmeanas{};
    std::vector<double> treldaprmsas{};
    std::vector<double> trazdapmnas{};
    std::vector<double> trazdapmxas{};
    std::vector<double> treldapmnas{};
    std::vector<double> treldapmxas{};
};
extern karven_trerrstat_t karven_trerrstat;
