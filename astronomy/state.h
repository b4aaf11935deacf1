#pragma once
// The astronomy package's state (module ast_stelo), as far as it is built:
// the observatory altitude that ATM%ALTITUDE shows.
struct ast_stelo_record {
    double altitude = 0.0; // km
};
extern ast_stelo_record ast_stelo;
