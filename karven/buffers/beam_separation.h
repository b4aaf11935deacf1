#pragma once
// The effective beam separation of a wobbler scan (karven_sr.efbeamsepas):
// the nominal separation shortened by the distance the telescope scans in
// half a wobbler period.
void micalcefbmsep();
