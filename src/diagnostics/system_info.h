#pragma once

#include <QString>

// What the launch line and reports say about the machine.
namespace glimso::SystemInfo {

// PRETTY_NAME from /etc/os-release, for example "Debian GNU/Linux 12 (bookworm)".
QString operatingSystemName();
// The running kernel's release (uname -r).
QString kernelRelease();
// /sys/class/dmi/id/product_name, or "unknown".
QString hardwareModel();
// The processor architecture, for example "x86_64".
QString architecture();

// Parses the PRETTY_NAME of an os-release text (falls back to NAME, then "Linux").
QString prettyNameFromOsRelease(const QString& text);

} // namespace glimso::SystemInfo
