/*
 * Sets the won or lost wording before the plate is activated, skipping whichever widget is unset.
 */
#include "frame/game_end_notice.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

void GameEndNotice::Show(bool won) {
    GameEndNotice* notice = Instance().get();
    if (!notice) return;
    if (engine::Text* t = notice->text.get()) t->setText(won ? notice->wonText : notice->lostText);
    if (engine::GameObject* p = notice->plate.get()) p->setActive(true);
}
