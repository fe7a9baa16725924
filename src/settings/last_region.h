#pragma once

#include "core/geometry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace glimso {

class AppSettings;

// Where the last accepted image pick was, so "Capture Last Region Again" and the
// "same size as last" lock can use it.
struct LastRegion {
    Rect rect;                          // global points
    std::optional<uint32_t> windowID;   // the picked window, when there was one
    std::optional<Rect> windowRect;     // that window's rectangle at the pick
    std::optional<QString> app;         // owner name of the picked window

    // JSON: {"rect": [[x, y], [w, h]], "windowID": n, "windowRect": ..., "app": "..."},
    // the optional keys written only when present.
    QByteArray toJson() const;
    static std::optional<LastRegion> fromJson(const QByteArray& data);

    // Load and store under "lastRegion" in the settings domain.
    static std::optional<LastRegion> load(const AppSettings& settings);
    void store(AppSettings& settings) const;

    friend bool operator==(const LastRegion&, const LastRegion&) = default;
};

} // namespace glimso
