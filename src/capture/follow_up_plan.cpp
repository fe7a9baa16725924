/*
 * Decides, from values passed in alone, which steps follow a save and which file the editor or
 * preview opens.
 */
#include "capture/follow_up_plan.h"

namespace glimso {

std::vector<FollowUp> followUpsAfterSave(const FollowUpSwitches& switches)
{
    std::vector<FollowUp> steps;
    if (switches.keepHistory) steps.push_back(FollowUp::history);
    // With history, editor and preview all on, the result is history, editor, finish,
    // supportCount.
    if (switches.openEditor)
        steps.push_back(FollowUp::editor);
    else if (switches.showPreview)
        steps.push_back(FollowUp::preview);
    if (switches.showNotification) steps.push_back(FollowUp::notification);
    if (switches.playSound) steps.push_back(FollowUp::sound);
    // The last two steps don't depend on a switch, so the list is never empty.
    steps.push_back(FollowUp::finish);
    steps.push_back(FollowUp::supportCount);
    return steps;
}

std::optional<QString> fileToShow(const std::optional<QString>& saved, const std::optional<QString>& history,
                                  const std::function<std::optional<QString>()>& writeTemporary)
{
    // An empty path counts as no file, here and below.
    if (saved && !saved->isEmpty()) return saved;
    if (history && !history->isEmpty()) return history;
    // Calling an empty std::function would throw.
    if (!writeTemporary) return std::nullopt;
    std::optional<QString> temporary = writeTemporary();
    if (temporary && temporary->isEmpty()) return std::nullopt;
    return temporary;
}

} // namespace glimso
