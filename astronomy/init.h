#pragma once
// Start values of the astronomy package's state and its interpreter
// variables; called once by the package's initialisation.
void stelo_init(bool &error);
