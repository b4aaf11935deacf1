#include "imageio/header/telescopes.h"

#include <string>

#include "imageio/format/qio_message.h"
#include "imageio/wcs/wcs_observatory.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

std::string rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

void set_words(vorlan_vrl &v) { v.tele_words = v.nteles > 0 ? 10 * v.nteles + 2 : 0; }

// A new list is built before the old one goes, so a failed allocation
// leaves the header as it was.
bool rebuild(vorlan_vrl &v, std::vector<vorlan_telescope> list, std::string_view routine,
             bool &error) {
    try {
        v.teles = std::move(list);
    } catch (const std::exception &) {
        failed_allocate(routine, "teles buffer", 1, error);
        return false;
    }
    return true;
}

} // namespace

std::string qdf_telescope_name(std::string_view name) {
    std::string n = rtrim(name);
    if (n.size() >= 4 && n.compare(0, 4, "OKEA") == 0) {
        if (n.size() >= 8 && n.compare(5, 3, "SVK") == 0) n = "SVKI";
        else if (n.size() >= 5 && n[4] == '-') n = n.substr(5);
        else n = n.substr(4);
    }
    if (n.size() > 12) n.resize(12);
    return n;
}

void enlarge_section(vorlan_header &h, bool &error) {
    auto &v = h.vrl;
    std::vector<vorlan_telescope> list;
    try {
        list.reserve(static_cast<std::size_t>(v.nteles) + 1);
        list.assign(v.teles.begin(), v.teles.begin() + std::min<std::size_t>(v.nteles, v.teles.size()));
        list.resize(static_cast<std::size_t>(v.nteles) + 1);
    } catch (const std::exception &) {
        failed_allocate("ADDTELES", "teles buffer", 1, error);
        return;
    }
    if (!rebuild(v, std::move(list), "ADDTELES", error)) return;
    v.nteles += 1;
}

void qdf_addteles(vorlan_header &h, std::string_view key, std::string_view name,
                  const double * /*values*/, bool &error) {
    auto &v = h.vrl;
    if (v.nteles == 0 || v.teles.empty()) {
        v.teles.assign(1, vorlan_telescope{});
        v.nteles = 1;
    }
    if (rtrim(key) != "TELE") return;
    const std::string norm = qdf_telescope_name(name);
    if (!rtrim(v.teles[v.nteles - 1].name).empty()) {
        for (int i = 0; i < v.nteles; ++i)
            if (rtrim(v.teles[i].name) == norm) return;
        enlarge_section(h, error);
        if (error) return;
    }
    vorlan_telescope entry;
    qwcs_observatory_telesco(norm, entry, error);
    if (error) {
        v.nteles -= 1;
        return;
    }
    v.teles[v.nteles - 1] = entry;
    v.teles[v.nteles - 1].name = norm;
    set_words(v);
}

void qdf_rmteles(vorlan_header &h, std::string_view name, bool &error) {
    auto &v = h.vrl;
    if (v.nteles == 0 || v.teles.empty()) return;
    const std::string norm = qdf_telescope_name(name);
    std::string shown = norm;
    shown.resize(12, ' ');
    int i = 0;
    while (i < v.nteles) {
        if (rtrim(v.teles[i].name) != norm) {
            ++i;
            continue;
        }
        qio_message(seve.i, "RMTELES", "Removing telescope " + shown);
        if (v.nteles == 1) {
            std::vector<vorlan_telescope>().swap(v.teles);
            v.nteles = 0;
            break;
        }
        std::vector<vorlan_telescope> list;
        try {
            list.reserve(static_cast<std::size_t>(v.nteles) - 1);
            for (int j = 0; j < v.nteles; ++j)
                if (j != i) list.push_back(v.teles[j]);
        } catch (const std::exception &) {
            failed_allocate("RMTELES", "teles buffer", 1, error);
            return;
        }
        if (!rebuild(v, std::move(list), "RMTELES", error)) return;
        v.nteles -= 1;
    }
    set_words(v);
}
