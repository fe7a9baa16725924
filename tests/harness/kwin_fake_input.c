// Pointer and keyboard for tests on a headless KWin, which has no input devices of its own:
// it sends KWin's fake input (org_kde_kwin_fake_input) and applies commands read from stdin,
// one a line, until EOF. KWin offers that interface only to a program whose desktop entry
// lists it under X-KDE-Wayland-Interfaces (scripts/kde-session writes one for this tool).
//
//   kwin_fake_input
//
// Commands (positions in layout points):
//   move X Y          absolute position
//   press [BUTTON]    BUTTON is left (default), right or middle
//   release [BUTTON]
//   click [BUTTON]
//   wheel N           N wheel notches, positive scrolls down
//   key CODE...       presses the Linux key codes in order, then releases them backwards
// It prints "ready" once the compositor has taken it, then "ok" (or "error: ...") after each
// command once the compositor has seen it, so a caller can wait for its commands.
//
// The protocol's one interface is declared here by hand (it is small and stable), so the
// tests need neither its XML file nor wayland-scanner.

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "input_commands.h"

enum { RELEASED = 0, PRESSED = 1 };
enum { AXIS_VERTICAL = 0 };

static const struct wl_interface *no_types[] = {NULL, NULL, NULL};

enum request {
  AUTHENTICATE,
  POINTER_MOTION,
  BUTTON,
  AXIS,
  TOUCH_DOWN,
  TOUCH_MOTION,
  TOUCH_UP,
  TOUCH_CANCEL,
  TOUCH_FRAME,
  POINTER_MOTION_ABSOLUTE,
  KEYBOARD_KEY,
};
static const struct wl_message requests[] = {
    {"authenticate", "ss", no_types},
    {"pointer_motion", "ff", no_types},
    {"button", "uu", no_types},
    {"axis", "uf", no_types},
    {"touch_down", "2uff", no_types},
    {"touch_motion", "2uff", no_types},
    {"touch_up", "2u", no_types},
    {"touch_cancel", "2", no_types},
    {"touch_frame", "2", no_types},
    {"pointer_motion_absolute", "3ff", no_types},
    {"keyboard_key", "4uu", no_types},
};
static const struct wl_interface fake_input_interface = {
    "org_kde_kwin_fake_input", 4, 11, requests, 0, NULL,
};

static struct wl_proxy *fake;

static void handle_global(void *data, struct wl_registry *registry, uint32_t name,
                          const char *interface, uint32_t version) {
  (void)data;
  if (strcmp(interface, fake_input_interface.name) == 0 && version >= 4)
    fake = wl_registry_bind(registry, name, &fake_input_interface, 4);
}
static void handle_global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {handle_global, handle_global_remove};

static void send(enum request request, uint32_t a, uint32_t b) {
  wl_proxy_marshal_flags(fake, request, NULL, 4, 0, a, b);
}

// Applies one command line; returns NULL on success, else what was wrong with it.
static const char *apply(char *line) {
  char *command = strtok(line, " \t\r\n");
  if (!command) return "empty command";
  char *first = strtok(NULL, " \t\r\n");
  if (strcmp(command, "move") == 0) {
    long x, y;
    if (!parse_long(first, &x) || !parse_long(strtok(NULL, " \t\r\n"), &y)) return "move takes X Y";
    wl_proxy_marshal_flags(fake, POINTER_MOTION_ABSOLUTE, NULL, 4, 0, wl_fixed_from_int((int)x),
                           wl_fixed_from_int((int)y));
    return NULL;
  }
  if (strcmp(command, "press") == 0 || strcmp(command, "release") == 0 ||
      strcmp(command, "click") == 0) {
    uint32_t code = button_code(first);
    if (!code) return "the button is left, right or middle";
    if (command[0] != 'r') send(BUTTON, code, PRESSED);
    if (command[0] != 'p') send(BUTTON, code, RELEASED);
    return NULL;
  }
  if (strcmp(command, "wheel") == 0) {
    long notches;
    if (!parse_long(first, &notches) || notches == 0 || notches < -100 || notches > 100)
      return "wheel takes a number of notches (-100 to 100, not 0)";
    wl_proxy_marshal_flags(fake, AXIS, NULL, 4, 0, AXIS_VERTICAL,
                           wl_fixed_from_double(notches * wheel_notch_distance));
    return NULL;
  }
  if (strcmp(command, "key") == 0) {
    long codes[8];
    int count = 0;
    for (char *word = first; word; word = strtok(NULL, " \t\r\n")) {
      if (count == 8 || !parse_long(word, &codes[count]) || codes[count] <= 0) return "key takes 1 to 8 key codes";
      ++count;
    }
    if (count == 0) return "key takes 1 to 8 key codes";
    for (int i = 0; i < count; ++i) send(KEYBOARD_KEY, (uint32_t)codes[i], PRESSED);
    for (int i = count - 1; i >= 0; --i) send(KEYBOARD_KEY, (uint32_t)codes[i], RELEASED);
    return NULL;
  }
  return "unknown command (move, press, release, click, wheel, key)";
}

int main(void) {
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "kwin_fake_input: cannot connect to the Wayland display\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (!fake) {
    fprintf(stderr, "kwin_fake_input: the compositor offers no org_kde_kwin_fake_input (version 4) to this "
                    "program: its desktop entry must list it in X-KDE-Wayland-Interfaces\n");
    return 1;
  }
  wl_proxy_marshal_flags(fake, AUTHENTICATE, NULL, 4, 0, "Glimso tests", "drives the desktop in tests");
  if (wl_display_roundtrip(display) < 0) {
    fprintf(stderr, "kwin_fake_input: the compositor refused the fake input\n");
    return 1;
  }
  if (serve_commands(display, "kwin_fake_input", apply) != 0) return 1;
  wl_display_disconnect(display);
  return 0;
}
