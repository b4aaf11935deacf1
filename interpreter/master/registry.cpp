// The package registry.
#include <vector>

#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/master/master.h"
#include "system/message.h"

namespace {

struct qpack_private_t {
    std::array<qpack_record, qpack_max_count + 1> qpack_packages;  // 1-based
    int qpack_registered_count = 0;
    bool hooks = false;
};
qpack_private_t Q;

int hook_count() { return Q.qpack_registered_count; }
bool hook_name(int id, std::string &name) {
    if (id == 0) {
        name = "global";
        return true;
    }
    if (id < 1 || id > Q.qpack_registered_count) return false;
    name = Q.qpack_packages[static_cast<std::size_t>(id)].name;
    return true;
}
void install_hooks() {
    if (Q.hooks) return;
    qmessage_set_registry_hooks(hook_count, hook_name);
    Q.hooks = true;
}

std::string name_of(const qpack_record &r) { return std::string(core_trim(r.name.substr(0, std::min<std::size_t>(r.name.size(), 10)))); }

void recurse_depend(qpack_walk_routine routine, qpack_record &pack, qpack_record &start, std::vector<bool> &reached,
                    bool high_first, bool &error) {
    if (high_first) {
        routine(pack, start, error);
        if (error) return;
    }
    for (int i = 0; i < Q.qpack_registered_count && i < qpack_max_count; ++i) {
        const int d = pack.depend_id[static_cast<std::size_t>(i)];
        if (d == 0) break;
        if (reached[static_cast<std::size_t>(d)]) continue;
        reached[static_cast<std::size_t>(d)] = true;
        recurse_depend(routine, Q.qpack_packages[static_cast<std::size_t>(d)], start, reached, high_first, error);
        if (error) return;
    }
    if (!high_first) routine(pack, start, error);
}

}  // namespace

void qpack_reset_for_tests() {
    const bool hooks = Q.hooks;
    Q = qpack_private_t{};
    Q.hooks = hooks;
}

int qpack_get_count() { return Q.qpack_registered_count; }
qpack_record &qpack_get_record(int id) { return Q.qpack_packages[static_cast<std::size_t>(id)]; }
qpack_definition qpack_get_info(int id) { return static_cast<qpack_definition>(Q.qpack_packages[static_cast<std::size_t>(id)]); }

int qpack_get_id(std::string_view name, bool verbose, bool &error) {
    const std::string_view n = core_trim(name);
    if (n == "global") return 0;
    for (int i = 1; i <= Q.qpack_registered_count; ++i)
        if (name_of(Q.qpack_packages[static_cast<std::size_t>(i)]) == n) return i;
    if (verbose) {
        qsys_message(seve.e, "PACK", "Unknown package name '" + std::string(name) + "'");
        error = true;
    }
    return -1;
}

bool qpack_is_registered(const qpack_record &record) {
    bool e = false;
    return qpack_get_id(name_of(record), false, e) > 0;
}

void qpack_get_name(int id, std::string &name, bool &error) {
    if (id == 0) {
        name = "global";
        return;
    }
    if (id < 0 || id > Q.qpack_registered_count) {
        qsys_message(seve.e, "PACK", "Unknown package id #" + std::to_string(id));
        name = "UNKNOWN";
        error = true;
        return;
    }
    name = Q.qpack_packages[static_cast<std::size_t>(id)].name;
}

int qpack_register(qpack_record &record, bool &error) {
    install_hooks();
    if (qpack_is_registered(record)) {
        zun_message(seve.e, "ZUN_REGISTER", "Package " + core_pad(record.name, 10) + " already registered");
        error = true;
        return 0;
    }
    if (Q.qpack_registered_count >= qpack_max_count) {
        zun_message(seve.e, "ZUN_REGISTER", "Too many registered packages: Increase qpack_max_count");
        error = true;
        return 0;
    }
    const int id = ++Q.qpack_registered_count;
    qpack_record &slot = Q.qpack_packages[static_cast<std::size_t>(id)];
    slot = record;
    slot.id = id;
    record.id = id;
    for (const std::string *rule : {&slot.message_rules_1, &slot.message_rules_2}) {
        if (core_lenc(*rule) == 0) continue;
        qmessage_parse_and_set(id, *rule, error);
        if (error) return 0;
    }
    return id;
}

void qpack_set_dependencies(qpack_record &record, bool &error) {
    for (int i = 0; i < qpack_max_count; ++i) {
        const qpack_set_routine dep = record.depend[static_cast<std::size_t>(i)];
        if (!dep) break;
        bool was = false;
        const int id = qpack_set(dep, was, error);
        if (error) return;
        record.depend_id[static_cast<std::size_t>(i)] = id;
    }
}

int qpack_set(qpack_set_routine set, bool &was_registered, bool &error) {
    qpack_record rec;
    set(rec);
    bool e = false;
    const int existing = qpack_get_id(name_of(rec), false, e);
    if (existing > 0) {
        was_registered = true;
        return existing;
    }
    was_registered = false;
    qpack_set_dependencies(rec, error);
    if (error) return 0;
    const int id = qpack_register(rec, error);
    return error ? 0 : id;
}

void qpack_recurse(qpack_walk_routine routine, int id, bool &error) {
    std::vector<bool> reached(qpack_max_count + 1, false);
    recurse_depend(routine, Q.qpack_packages[static_cast<std::size_t>(id)], Q.qpack_packages[static_cast<std::size_t>(id)],
                   reached, false, error);
}

void qpack_recurse_high_first(qpack_walk_routine routine, int id, bool &error) {
    std::vector<bool> reached(qpack_max_count + 1, false);
    recurse_depend(routine, Q.qpack_packages[static_cast<std::size_t>(id)], Q.qpack_packages[static_cast<std::size_t>(id)],
                   reached, true, error);
}

void qpack_exec_on_child(qpack_record &visited, qpack_record &child, bool &error) {
    if (visited.exec_on_child_routine && !child.initialized) visited.exec_on_child_routine(child, error);
}

void qpack_init(qpack_record &visited, qpack_record & /*start*/, bool &error) {
    if (visited.initialized) return;
    if (visited.init_routine) visited.init_routine(visited.id, error);
    qpack_recurse(qpack_exec_on_child, visited.id, error);
    if (!error) visited.initialized = true;
}

void qpack_clean(qpack_record &record, bool &error) {
    if (record.clean_routine) record.clean_routine(error);
}

int qpack_build(qpack_set_routine set, bool &was_registered, bool &error) {
    const int id = qpack_set(set, was_registered, error);
    if (error) return 0;
    if (was_registered) return id;
    qpack_recurse(qpack_init, id, error);
    return error ? 0 : id;
}

void qpack_resolve(std::string &name, bool &found, bool &error) {
    name = core_lower(name);
    std::vector<std::string> cands{"global"};
    for (int i = 1; i <= Q.qpack_registered_count; ++i) cands.push_back(Q.qpack_packages[static_cast<std::size_t>(i)].name);
    std::string full;
    int index = 0;
    core_ambigs_sub("qpack_resolve", name, full, index, cands, error);
    if (index > 0 && !error) {
        found = true;
        name = full;
    }
}
