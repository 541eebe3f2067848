// The parts of the program that the small executable loads only when it needs them: the
// window side (GTK, WebKit) once it knows that it will show a window, and the sign-out mode
// (the HTTP client). Both are shared libraries in the executable's own directory.
#pragma once

#define VEMRA_SHELL_LIBRARY_NAME "libvemra-orvane-shell.so"
#define VEMRA_SHELL_ENTRY_NAME "vemra_orvane_run_shell"
#define VEMRA_SIGNOUT_LIBRARY_NAME "libvemra-orvane-signout.so"
#define VEMRA_SIGNOUT_ENTRY_NAME "vemra_orvane_run_signout"

extern "C" {
// Everything of start-up after the mode check: the WebKit defaults, the start address, the
// title, the context and the window shell. Returns the event loop's exit status.
__attribute__((visibility("default"))) int vemra_orvane_run_shell(int argc, char** argv);
// The --vemra-signout mode; returns the exit status.
__attribute__((visibility("default"))) int vemra_orvane_run_signout();
}
