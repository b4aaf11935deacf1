#pragma once
// Inputs and ends of the task programs. A FITS file given where an image of the
// suite's format is expected is converted, but not beside the FITS file:
// into a new file of the run's scratch directory (ZUN_SCRATCH:, else
// ZUN_TMP:, else the system's temporary directory), which is removed again
// when the task ends, also through an error exit.
#include <string>
#include <string_view>

// name: the input name as given; a FITS file's name is replaced by the name
// of its converted copy. Default extension as for the image reader. error:
// the conversion failed (reported).
void task_input_image(std::string &name, std::string_view default_extension, bool &error);

// The scratch directory a task's converted copy goes to, ending with "/".
std::string task_scratch_directory();

// True when a name read from the parameter file is blank.
bool task_blank_name(const std::string &name);

// Ends the task with exit code 44 (status 1), after the text when it is not empty.
[[noreturn]] void task_fail(std::string_view text);
