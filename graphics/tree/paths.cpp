// Display-tree path names: lookup, building, and segment specifications.
#include <charconv>
#include <string>
#include <vector>

#include "graphics/message.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "system/message.h"

namespace {
std::string_view rtrim(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

bool wildcard_match(std::string_view name, std::string_view pattern) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return name == pattern;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return name.size() >= tail.size() && name.starts_with(head) && name.ends_with(tail);
}

bool all_stars(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    return s.find_first_not_of('*') == std::string_view::npos;
}

bool read_number(std::string_view s, int &value) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && value >= 0;
}

bool read_range(std::string_view s, int &first, int &last) {
    const auto dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!read_number(s, first)) return false;
        last = first;
        return true;
    }
    return read_number(s.substr(0, dash), first) && read_number(s.substr(dash + 1), last);
}
} // namespace

bool fils_cherche(const orbu_directory *d, std::string_view name, orbu_directory *&son) {
    for (orbu_directory *s = d ? d->first_son : nullptr; s; s = s->brother)
        if (s->name == name) {
            son = s;
            return true;
        }
    return false;
}

bool feuille_cherche(const orbu_directory *d, std::string_view name, orbu_segment *&segment) {
    for (orbu_segment *s = d ? d->first_leaf : nullptr; s; s = s->next)
        if (wildcard_match(s->name, name)) {
            segment = s;
            return true;
        }
    return false;
}

bool decode_chemin(std::string_view path_in, orbu_directory *current, orbu_directory *&dir, bool &is_dir,
                   orbu_segment *&segment) {
    const std::string_view path = rtrim(path_in);
    orbu_directory *root = orbu_buffers.root;
    segment = nullptr;
    is_dir = false;
    if (path == "<") {
        if (!root) return false;
        dir = root;
        is_dir = true;
        return true;
    }
    if (path == "^") {
        if (!current || !current->ancestor) return false;
        dir = current->ancestor;
        is_dir = true;
        return true;
    }
    if (path.empty()) return false;
    orbu_directory *d = current;
    std::string_view rest = path;
    if (path[0] == '<') {
        d = root;
        rest = path.substr(1);
    }
    if (!d) return false;
    if (!rest.empty() && rest.back() == '<') rest.remove_suffix(1);
    if (rest.empty()) return false;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto sep = rest.find('<', start);
        parts.push_back(rest.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "..") {
            if (!d->father) return false;
            d = d->father;
        } else if (!fils_cherche(d, parts[i], d)) {
            return false;
        }
    }
    const std::string_view last = parts.back();
    if (last == "..") {
        if (!d->father) return false;
        dir = d->father;
        is_dir = true;
        return true;
    }
    if (feuille_cherche(d, last, segment)) {
        dir = d;
        return true;
    }
    orbu_directory *son = nullptr;
    if (last.find('*') == std::string_view::npos && fils_cherche(d, last, son)) {
        dir = son;
        is_dir = true;
        return true;
    }
    return false;
}

void cree_chemin_dir(const orbu_directory *d, std::string &path) {
    if (!d || !d->father) {
        path = "<";
        return;
    }
    path = d->name;
    while (d->father && d->father->father) {
        d = d->father;
        path = d->name + "<" + path;
    }
    path = "<" + path;
}

void cree_chemin_seg(const orbu_segment *s, std::string &path) {
    cree_chemin_dir(s->father, path);
    path += "<" + s->name;
}

std::string get_nomgrandpere() {
    const orbu_directory *d = orbu_buffers.cw_directory;
    std::string name = d && d->ancestor ? d->ancestor->name : std::string();
    name.resize(orbu_name_width, ' ');
    return name;
}

std::string orbu_stem_name(const std::string &stem, int number) { return stem + std::to_string(number); }

void gtl_segment_parse(std::string &spec_io, int &first, int &last, bool &error) {
    const std::string spec(orbu_trim(spec_io));
    const auto lt = spec.rfind('<');
    std::string prefix;
    const orbu_directory *d = orbu_buffers.cw_directory;
    if (lt != std::string::npos) {
        prefix = spec.substr(0, lt + 1);
        const std::string part = spec.substr(0, lt);
        if (part.empty()) {
            d = orbu_buffers.root;
        } else {
            orbu_directory *found = nullptr;
            orbu_segment *s = nullptr;
            bool is_dir = false;
            if (!decode_chemin(part, orbu_buffers.cw_directory, found, is_dir, s) || !is_dir) {
                orbu_message(seve.e, "SEGMENT", "No such directory " + part);
                error = true;
                return;
            }
            d = found;
        }
    }
    const std::string rest = lt == std::string::npos ? spec : spec.substr(lt + 1);
    const int counter = d ? d->leaf_counter : 0;
    std::string name;
    const auto colon = rest.find(':');
    if (colon == std::string::npos) {
        if (all_stars(rest, 8)) {
            name = "*";
            first = 1, last = counter;
        } else if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9' &&
                   (rest.find('-') != std::string::npos || rest.find_first_not_of("0123456789") == std::string::npos)) {
            name = "*";
            if (!read_range(rest, first, last)) {
                orbu_message(seve.e, "SEGMENT", "Invalid segment range");
                error = true;
                return;
            }
        } else {
            name = rest;
            first = 1, last = counter;
        }
    } else {
        name = rest.substr(0, colon);
        if (name.empty()) name = "*";
        const std::string number = rest.substr(colon + 1);
        if (number.empty() || all_stars(number, number.size())) {
            first = 1, last = counter;
        } else if (number.find('-') != std::string::npos) {
            if (!read_range(number, first, last)) {
                orbu_message(seve.e, "SEGMENT", "Invalid segment range");
                error = true;
                return;
            }
        } else if (read_number(number, first)) {
            last = first;
        } else {
            orbu_message(seve.e, "SEGMENT", "Invalid segment name(s)");
            error = true;
            return;
        }
    }
    spec_io = prefix + name + ":";
}
