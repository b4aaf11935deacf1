#pragma once
// The ORBUL\ language: its vocabulary, dispatcher and interpreter variables,
// the commands CLEAR, DESTROY, DEVICE and REPLICATE, the clearing and
// destruction of directories, segments and windows, and the library's
// clean-up at exit.
#include <string>
#include <string_view>

#include "graphics/tree/records.h"

struct qgtk_genv;
struct gt_output;

void load_orbul();
void run_orbul(const std::string &line, std::string_view command, bool &error);
// Defines the structure ORBU and its variables.
void orbu_define_variables(bool &error);
// Copies the device name into ORBU%DEVICE, the current path into ORBU%PWD.
void orbu_set_device_variable(std::string_view name);
void orbu_pwd_changed();
// The variables are to be defined again (the dictionary was emptied).
void orbu_forget_variables();
// The canonical form of the command line just run (DEVICE).
void orbu_set_canonical_line(const std::string &line);

void gtl_clear(const std::string &line, bool &error);
void gtl_destroy(const std::string &line, bool &error);
void gtl_device(const std::string &line, bool &error);
void gtl_replicate(const std::string &line, bool &error);

void orbu_clear_all(bool &error);
void gt_clear_directory(orbu_directory *directory, bool keep_windows, bool &error);
void orbu_clear_directory(std::string_view name, bool &error);
void orbu_clear_tree(std::string_view name, bool &error);
void gt_clear_segment(std::string_view name, bool must_exist, bool &error);
void clear_segment_elem(orbu_segment *segment, bool &error);

void orbu_destroy_all(bool &error);
void orbu_destroy_directory(std::string_view name, bool &error);
void destroy_directory(orbu_directory *directory, bool &error);
void gtl_destroy_window(const std::string &line, bool &error);
void gtclear();
void exit_clear();

void win_destroy_one(orbu_directory *directory, int number, bool &error);
void win_destroy_one_genv(orbu_directory *directory, int number, bool &error);
void win_destroy_all(orbu_directory *directory, bool &error);
void win_destroy_all_recursive(orbu_directory *directory, bool &error);
qgtk_genv *win_destroy_almost(orbu_directory *directory, bool &error);
void win_destroy_almost_recursive(orbu_directory *directory, bool &error);
void use_fen(orbu_directory *directory, qgtk_genv *genv, std::string_view title, bool &error);

void orbu_delseg(std::string_view path, bool directory_expected, bool &error);
void gtl_corner(bool &error);

// Reads a path argument (at most 128 characters: a longer one is refused
// with "Path too long"), upper-cased when upper is true.
void orbu_read_path(std::string_view routine, const std::string &line, int option, int argument, bool upper,
                    std::string &path, bool mandatory, bool &error);

// The handlers of the library's other commands.
void gtl_change(const std::string &line, bool &error);
void gtl_compress(const std::string &line, bool &error);
void gtl_create(const std::string &line, bool &error);
void gtl_display(const std::string &line, bool &error);
void gtl_orbu(const std::string &line, bool &error);
void gtl_metacode(const std::string &line, bool &error);
void gtl_refresh(const std::string &line, bool &error);
void gtl_zoom(const std::string &line, bool &error);
void gtl_hardcopy(const std::string &line, bool &error);
void gtl_lens(const std::string &line, bool &error);
// Raises (ALPHA) or lowers (GRAPHIC) an output's screen window.
void orbu_clear_alpha(gt_output &output);
void orbu_clear_graphic(gt_output &output);
void gtclal();
// CHANGE's attribute setters (codes 0 visibility, 1 dash, 2 weight in
// 1/10,000 cm, 3 colour, 4 depth) and COMPRESS's walk.
void change_attr_seg(orbu_segment *segment, int code, int value);
void change_attr_dir(orbu_directory *directory, int code, int value);
void orbu_compress(orbu_directory *directory, bool &error);
