#pragma once
// INITIALIZE VM: releases every data buffer (a storage not allocated is skipped); status takes
// the status of the view releases.
void miinitmem(int &status);
