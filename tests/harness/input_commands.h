// What the test input tools (kwin_fake_input, virtual_pointer) share: commands read from
// stdin, one a line, each applied to the compositor and answered once it has seen it.
#pragma once

#include <stdint.h>

struct wl_display;

// Linux input event codes (linux/input-event-codes.h), kept here for portability.
enum { BTN_LEFT_CODE = 0x110, BTN_RIGHT_CODE = 0x111, BTN_MIDDLE_CODE = 0x112 };
// What one wheel notch scrolls, in the units libinput reports for a mouse wheel.
static const double wheel_notch_distance = 15.0;

// Parses "left", "right", "middle" or nothing; 0 for anything else.
uint32_t button_code(const char *name);
// Parses a whole decimal number into *value; false when the text is not one.
int parse_long(const char *text, long *value);
// Prints "ready", then applies each line of stdin until EOF with `apply` (NULL on success,
// else what was wrong with the line) and answers "ok" or "error: ..." once the compositor
// has seen it. 0 at EOF, 1 when the display is lost; `tool` names the program in messages.
int serve_commands(struct wl_display *display, const char *tool, const char *(*apply)(char *line));
