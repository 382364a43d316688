/*
 * Keeps callbacks in order, duplicates included, and calls them on request.
 */
#include "frame/training_end.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<CallBack<>> hooks;
}  // namespace

void TrainingEnd::Add(CallBack<> hook) {
    if (hook) hooks.push_back(hook);
}

void TrainingEnd::Remove(CallBack<> hook) {
    const auto it = std::find(hooks.rbegin(), hooks.rend(), hook);
    // base() lies one past its element, hence next(); the newest duplicate goes.
    if (it != hooks.rend()) hooks.erase(std::next(it).base());
}

void TrainingEnd::Run() {
    // Iterates a copy because a hook may change the list.
    const std::vector<CallBack<>> now = hooks;
    for (const CallBack<>& hook : now) hook();
}

void TrainingEnd::Clear() {
    hooks.clear();
}
