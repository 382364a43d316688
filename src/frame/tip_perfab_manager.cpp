/*
 * Puts a message on an idle pooled object or a new copy, then a tween raises it and switches it
 * off. The active flag is the in-use mark, so that completion frees the object for reuse.
 */
#include "frame/tip_perfab_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

void TipPerfabManager::TipError(std::string tip) {
    for (const auto& entry : TipPerfabOjb) {
        engine::GameObject* pooled = entry.get();
        // An entry whose object is gone is skipped but stays listed.
        if (!pooled || pooled->activeSelf()) continue;
        RnuTip(pooled->transform(), std::move(tip));
        pooled->setActive(true);
        return;
    }
    engine::GameObject* source = TipPerfab.get();
    if (!source) return;
    engine::GameObject* made = engine::Engine::current().instantiate(*source, &gameObject());
    if (!made) return;
    TipPerfabOjb.emplace_back(made);
    made->setActive(true);
    RnuTip(made->transform(), std::move(tip));
}

void TipPerfabManager::RnuTip(engine::Transform& tran, std::string tip) {
    engine::Engine& engine = engine::Engine::current();
    tran.setLocalPosition({0.f, 0.f, 0.f});
    if (engine::GameObject* textObject = tran.gameObject().findChild("Text"))
        if (engine::Text* text = textObject->getComponent<engine::Text>()) text->setText(std::move(tip));
    // A screen height of 1080 gives 180 full-screen and 270 otherwise.
    const float rise = static_cast<float>(engine.screenHeight()) / (engine.fullScreen() ? 6.f : 4.f);
    // The callback holds a Ref because the tip may be destroyed mid-flight.
    engine.tweens()
        .localMoveY(tran, rise, kRiseSeconds)
        .onComplete([tipObject = engine::Ref<engine::GameObject>(tran.gameObject())] {
            // Inactive again means free again.
            if (engine::GameObject* o = tipObject.get()) o->setActive(false);
        });
}
