// A pointer for tests on a headless Wayland compositor, which has no input devices of its
// own: it creates a wlroots virtual pointer on the seat and applies commands read from
// stdin, one a line, until EOF. The pointer stays attached while stdin stays open.
//
//   virtual_pointer WIDTH HEIGHT        (the output layout's size, in points)
//
// Commands:
//   move X Y          absolute position in layout points
//   press [BUTTON]    BUTTON is left (default), right or middle
//   release [BUTTON]
//   click [BUTTON]
//   wheel N           N wheel notches, positive scrolls down
// It prints "ready" once the compositor has the pointer, then "ok" (or "error: ...") after
// each command once the compositor has seen it, so a caller can wait for its commands.
//
// The protocol's two interfaces are declared here by hand (it is small and stable), so
// the tests need neither its XML file nor wayland-scanner.

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "input_commands.h"

// zwlr_virtual_pointer_manager_v1 and zwlr_virtual_pointer_v1, version 1.
extern const struct wl_interface zwlr_virtual_pointer_v1_interface;

static const struct wl_interface *create_pointer_types[] = {
    &wl_seat_interface,
    &zwlr_virtual_pointer_v1_interface,
};
// Requests without object arguments point at enough null types for their longest
// signature.
static const struct wl_interface *no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_pointer_types},
};
const struct wl_interface zwlr_virtual_pointer_manager_v1_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 1, manager_requests, 0, NULL,
};

enum pointer_request {
  POINTER_MOTION,
  POINTER_MOTION_ABSOLUTE,
  POINTER_BUTTON,
  POINTER_AXIS,
  POINTER_FRAME,
  POINTER_AXIS_SOURCE,
  POINTER_AXIS_STOP,
  POINTER_AXIS_DISCRETE,
  POINTER_DESTROY,
};
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},
    {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},
    {"axis", "uuf", no_types},
    {"frame", "", no_types},
    {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},
    {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
const struct wl_interface zwlr_virtual_pointer_v1_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL,
};

enum { AXIS_VERTICAL = 0, AXIS_SOURCE_WHEEL = 0 };
enum { BUTTON_RELEASED = 0, BUTTON_PRESSED = 1 };

struct globals {
  struct wl_seat *seat;
  struct wl_proxy *manager;
};

static void handle_global(void *data, struct wl_registry *registry, uint32_t name,
                          const char *interface, uint32_t version) {
  (void)version;
  struct globals *globals = data;
  if (strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
    globals->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    globals->manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}
static void handle_global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {handle_global, handle_global_remove};

static uint32_t now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

static struct wl_proxy *pointer;

static void frame(void) {
  wl_proxy_marshal_flags(pointer, POINTER_FRAME, NULL, 1, 0);
}
static void button(uint32_t code, uint32_t state) {
  wl_proxy_marshal_flags(pointer, POINTER_BUTTON, NULL, 1, 0, now_ms(), code, state);
  frame();
}

// The output layout's size, in points.
static long width, height;

// Applies one command line; returns NULL on success, else what was wrong with it.
static const char *apply(char *line) {
  char *command = strtok(line, " \t\r\n");
  char *first = strtok(NULL, " \t\r\n");
  char *second = first ? strtok(NULL, " \t\r\n") : NULL;
  if (!command) return "empty command";
  if (strcmp(command, "move") == 0) {
    long x, y;
    if (!parse_long(first, &x) || !parse_long(second, &y)) return "move takes X Y";
    if (x < 0 || y < 0 || x >= width || y >= height) return "position outside the layout";
    wl_proxy_marshal_flags(pointer, POINTER_MOTION_ABSOLUTE, NULL, 1, 0, now_ms(), (uint32_t)x,
                           (uint32_t)y, (uint32_t)width, (uint32_t)height);
    frame();
    return NULL;
  }
  if (strcmp(command, "press") == 0 || strcmp(command, "release") == 0 ||
      strcmp(command, "click") == 0) {
    uint32_t code = button_code(first);
    if (!code) return "the button is left, right or middle";
    if (command[0] != 'r') button(code, BUTTON_PRESSED);
    if (command[0] != 'p') button(code, BUTTON_RELEASED);
    return NULL;
  }
  if (strcmp(command, "wheel") == 0) {
    long notches;
    if (!parse_long(first, &notches) || notches == 0 || notches < -100 || notches > 100)
      return "wheel takes a number of notches (-100 to 100, not 0)";
    wl_proxy_marshal_flags(pointer, POINTER_AXIS_SOURCE, NULL, 1, 0, AXIS_SOURCE_WHEEL);
    wl_proxy_marshal_flags(pointer, POINTER_AXIS_DISCRETE, NULL, 1, 0, now_ms(), AXIS_VERTICAL,
                           wl_fixed_from_double(notches * wheel_notch_distance), (int32_t)notches);
    frame();
    return NULL;
  }
  return "unknown command (move, press, release, click, wheel)";
}

int main(int argc, char **argv) {
  if (argc != 3 || !parse_long(argv[1], &width) || !parse_long(argv[2], &height) || width <= 0 ||
      height <= 0) {
    fprintf(stderr, "usage: virtual_pointer WIDTH HEIGHT   (then commands on stdin)\n");
    return 2;
  }
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "virtual_pointer: cannot connect to the Wayland display\n");
    return 1;
  }
  struct globals globals = {0};
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &globals);
  wl_display_roundtrip(display);
  if (!globals.manager) {
    fprintf(stderr, "virtual_pointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
    return 1;
  }
  pointer = wl_proxy_marshal_flags(globals.manager, 0, &zwlr_virtual_pointer_v1_interface, 1, 0,
                                   globals.seat, NULL);
  if (!pointer || wl_display_roundtrip(display) < 0) {
    fprintf(stderr, "virtual_pointer: the compositor refused the pointer\n");
    return 1;
  }
  if (serve_commands(display, "virtual_pointer", apply) != 0) return 1;
  wl_proxy_marshal_flags(pointer, POINTER_DESTROY, NULL, 1, WL_MARSHAL_FLAG_DESTROY);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
