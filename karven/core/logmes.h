#pragma once
// The run's numbered LOG and MES files.
//   mode 1: OLVU.LOG and OLVU.MES          mode 2: OLVU.LOGn and OLVU.MESn
//   mode 5: OLVU.MES only                  mode 6: OLVU.MESn only
// A number is skipped when its MES file exists, and in mode 2 also when its
// LOG file exists.
void mioplm(int mode, bool &error);
