/*
 * Parses command words and runs the loop that passes stdin lines to a tool's callback and answers
 * on stdout.
 */
#include "input_commands.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

uint32_t button_code(const char *name) {
  if (!name || strcmp(name, "left") == 0) return BTN_LEFT_CODE;
  if (strcmp(name, "right") == 0) return BTN_RIGHT_CODE;
  if (strcmp(name, "middle") == 0) return BTN_MIDDLE_CODE;
  return 0;
}

int parse_long(const char *text, long *value) {
  if (!text) return 0;
  char *end;
  // strtol never clears errno, so a stale error would reject a good number.
  errno = 0;
  *value = strtol(text, &end, 10);
  // "12x" stops at x and "" converts nothing, so both fail.
  return errno == 0 && end != text && *end == '\0';
}

int serve_commands(struct wl_display *display, const char *tool, const char *(*apply)(char *line)) {
  // Line-buffered answers, so a caller reading a pipe sees each one at once.
  setvbuf(stdout, NULL, _IOLBF, 0);
  printf("ready\n");

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    const char *error = apply(line);
    // Waits until the compositor has processed the requests, so it must precede the answer.
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "%s: lost the Wayland display\n", tool);
      return 1;
    }
    if (error) {
      fprintf(stderr, "%s: %s\n", tool, error);
      printf("error: %s\n", error);
    } else {
      printf("ok\n");
    }
  }
  return 0;
}
