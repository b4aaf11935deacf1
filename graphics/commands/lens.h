#pragma once
// The lens: a magnified view of part of a screen window that follows the
// pointer. The GTK side registers the lens window and sets its limits.
struct orbu_directory;
struct qgtk_genv;

void lens_register(orbu_directory *directory, qgtk_genv *main, qgtk_genv *lens, int &result);
void lens_limits(qgtk_genv *main, qgtk_genv *lens, int x, int y, float zoom, int &result);
