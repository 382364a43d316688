#include "frame/pano_main_base.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frame/pano_game_base.h"

namespace {
constexpr float kShrinkSeconds = 0.5f;
constexpr float kAutoStartSeconds = 0.5f;
}  // namespace

void Pano_MainBase::MyContinueGameDelegate::operator()() const {
    // A copy: a routine may add routines (or the panel may be re-enabled) while we run.
    const std::vector<Entry> routines = routines_;
    for (const Entry& entry : routines) {
        if (entry.bound && !entry.owner) continue;  // its owner is gone
        entry.fn();
    }
}

void Pano_MainBase::registerCalls(engine::CallTable& table) {
    table.method("OnButtonStartGame", &Pano_MainBase::OnButtonStartGame);
}

void Pano_MainBase::onEnable() {
    engine::GameObject* panelSet = gameObject().findChild("MainPanelSet");
    engine::GameObject* title = panelSet ? panelSet->findChild("Image_Title") : nullptr;
    engine::GameObject* start = panelSet ? panelSet->findChild("Button_StartGame") : nullptr;
    Image_Title = title ? title->getComponent<engine::Text>() : nullptr;
    btu_StartGame = start ? start->getComponent<engine::Button>() : nullptr;
    // Added again on every enable, as the scene expects: a panel enabled twice starts twice.
    if (engine::Button* b = btu_StartGame.get()) b->addListener(this, &Pano_MainBase::OnButtonStartGame);
    if (engine::GameObject* choose = panelSet ? panelSet->findChild("ChooseManager") : nullptr)
        choose->setActive(false);
    if (engine::Text* t = Image_Title.get()) t->setText(Title);
    if (!Pano_GameBase::IsMain) invoke("OnButtonStartGame", kAutoStartSeconds);
}

void Pano_MainBase::onDestroy() {
    if (engine::Button* b = btu_StartGame.get()) b->removeListener(this, &Pano_MainBase::OnButtonStartGame);
}

void Pano_MainBase::OnButtonStartGame() {
    // The panel only shrinks away; it stays active, so the scene keeps its layout.
    engine::Engine::current().tweens().scale(transform(), engine::Vec3{0.f, 0.f, 0.f}, kShrinkSeconds);
    if (MyDelegate) MyDelegate();
}
