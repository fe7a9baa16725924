#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace glimso {

// What happens after a capture is saved, in this order. The sound and `finish` (the
// session's end) are the session's own; the rest go through `CaptureFollowUps`.
enum class FollowUp {
    history,      // a copy in the recent-captures history
    editor,       // the editor opens on the capture
    preview,      // the floating thumbnail shows it
    notification, // a desktop notification tells of it
    sound,        // the capture sound
    finish,       // the outcome and onFinish
    supportCount, // counted for the support prompt, after the session has ended
};

struct FollowUpSwitches {
    bool keepHistory = false;
    bool showPreview = false;
    bool openEditor = false;
    bool playSound = false;
    bool showNotification = false;
};

// The follow-ups of a normal save (not a step), in the order they run. The editor wins
// over the preview when both are on.
std::vector<FollowUp> followUpsAfterSave(const FollowUpSwitches& switches);

// The file the editor or preview shows: the saved file, else the history copy, else a
// temporary copy that `writeTemporary` makes (nothing when it could not be written; it is
// only asked when neither of the others exists).
std::optional<QString> fileToShow(const std::optional<QString>& saved, const std::optional<QString>& history,
                                  const std::function<std::optional<QString>()>& writeTemporary);

} // namespace glimso
