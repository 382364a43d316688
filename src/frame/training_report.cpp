#include "frame/training_report.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/float_text.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "frame/background_running.h"
#include "frame/stimulus_figures.h"
#include "resources/resource_manager.h"

namespace {

using nlohmann::ordered_json;

struct RasterValues {
    int32_t typeId = 0;
    std::string name;
    bool blockette = false;
    float configuredSpeed = 0.f;
    float speedInForce = 0.f;
    // What measuring the picture needs. It reads the picture's pixels, so it is done once, when
    // the report is first read, not on every scene start (and works after the scene is gone).
    BGType type = BGType::None;
    bool hasPicture = false;
    engine::Vec2 tileUnits;
    engine::Color behind = engine::Color::black();
    std::optional<SpiralDrawing> drawing;
    std::optional<StimulusFigures> figures;
};

struct RunRecord {
    std::string received;
    ReceiveLocalData record;
    std::optional<double> sceneStart;  // engine time of the scene's first frame
    std::optional<double> endTime;     // engine time of the end message
    std::optional<RasterValues> raster;
    std::vector<TrainingReport::Game> games;
};

// Process-wide like the rest of the run state; main thread only.
std::optional<RunRecord> run;

double now() {
    const engine::Engine* e = engine::Engine::currentOrNull();
    return e ? e->time() : 0.0;
}

/// Seconds since the scene started, to the millisecond (the frame clock is no finer).
double sinceStart(double t) {
    const double s = run && run->sceneStart ? t - *run->sceneStart : 0.0;
    return std::round(std::max(0.0, s) * 1000.0) / 1000.0;
}

TrainingReport::Game* openGame() {
    if (!run || run->endTime || run->games.empty()) return nullptr;
    TrainingReport::Game& last = run->games.back();
    return last.outcome ? nullptr : &last;
}

void closeGame(TrainingReport::Game& game, GameOutcome outcome) {
    game.endedAt = sinceStart(now());
    game.outcome = outcome;
}

ordered_json number(float v) {
    // A speed that is not finite cannot be in force (validation replaces it); keep the JSON valid.
    if (!std::isfinite(v)) return nullptr;
    // The float's shortest text, so that 400.3 reads 400.3 and not 400.29998779296875.
    const std::string text = engine::shortestFloatText(v);
    return text.empty() ? ordered_json(static_cast<double>(v))
                        : ordered_json(std::strtod(text.c_str(), nullptr));
}

/// The raster's figures (no viewing geometry is known here: the rates and the period),
/// measured now if they are not yet; null without a picture.
ordered_json stimulus(std::optional<RasterValues>& raster) {
    if (!raster || !raster->hasPicture) return nullptr;
    if (!raster->figures && engine::Engine::currentOrNull()) {
        const engine::SpritePtr sprite =
            Singleton<ResourceManager>::GetInstance().loadResource<engine::Sprite>(
                "BackgroundPicture/" + raster->name);
        std::optional<engine::PicturePixels> pixels;
        if (sprite && sprite->texture) pixels = engine::readPicturePixels(*sprite->texture);
        if (pixels)
            raster->figures =
                computeStimulusFigures(raster->type, raster->speedInForce, *pixels, raster->behind,
                                       raster->tileUnits, 1.0, std::nullopt, raster->drawing);
    }
    if (!raster->figures) return nullptr;
    const StimulusFigures& f = *raster->figures;
    ordered_json out;
    auto rounded = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    if (f.turnsWithRadius()) {
        // A tiled picture turned: its figures grow with the distance from the centre.
        out["arms"] = nullptr;
        ordered_json radial = ordered_json::array();
        for (const RadialFigure& r : f.radial)
            radial.push_back({{"at", r.where},
                              {"radiusUnits", rounded(r.radiusUnits)},
                              {"cycles", r.cycles},
                              {"hz", rounded(r.hz)}});
        out["radial"] = std::move(radial);
        out["highestHz"] = rounded(f.highestHz);
        out["highestAtUnits"] = rounded(f.highestAtUnits);
        out["spiralScale"] = rounded(f.spiralScale);
        out["smallestScaleHighestHz"] = rounded(f.smallestScaleHighestHz);
    } else if (f.type == BGType::Forward || f.type == BGType::Reverse) {
        out["arms"] = f.arms;
    } else {
        out["periodUnits"] = rounded(f.periodUnits);
    }
    out["temporalHz"] = rounded(f.temporalHz);
    out["aboveFlashGuideline"] = f.aboveFlashGuideline();
    return out;
}

}  // namespace

std::string_view GameOutcomeName(GameOutcome outcome) {
    switch (outcome) {
        case GameOutcome::Died:
            return "died";
        case GameOutcome::Won:
            return "won";
        case GameOutcome::Refreshed:
            return "refreshed";
        case GameOutcome::TrainingEnded:
            return "training ended";
    }
    return "?";
}

void TrainingReport::GameStarted() {
    if (!run || run->endTime) return;
    if (Game* open = openGame()) closeGame(*open, GameOutcome::Refreshed);
    Game game;
    game.startedAt = sinceStart(now());
    run->games.push_back(game);
}

void TrainingReport::GameScore(int32_t score) {
    if (Game* open = openGame()) open->score = score;
}

void TrainingReport::GameLevel(int32_t level) {
    if (Game* open = openGame()) open->level = level;
}

void TrainingReport::GameCoinsBanked(int32_t coins) {
    if (!run || run->endTime || run->games.empty()) return;
    run->games.back().coinsBanked = coins;
}

void TrainingReport::GameEnded(GameOutcome outcome) {
    if (Game* open = openGame()) closeGame(*open, outcome);
}

void TrainingReport::RunStarted(std::string_view received, const ReceiveLocalData& record) {
    run.emplace();
    run->games.reserve(32);  // a run's restarts then take no allocation each
    run->received = std::string(received);
    run->record = record;
}

void TrainingReport::SceneStarted() {
    if (!run || run->sceneStart || run->endTime) return;
    // Called during the scene's first frame, whose time the countdown already counts.
    const engine::Engine* e = engine::Engine::currentOrNull();
    run->sceneStart = e ? e->time() - e->deltaTime() : 0.0;
}

void TrainingReport::RasterInForce(const BackgroundRunning& raster, bool blockette,
                                   float configuredSpeed) {
    if (!run || run->endTime) return;
    // A reload of the scene shows the same raster again: what is known stays (and nothing is
    // copied on every restart of a game).
    if (const auto& known = run->raster;
        known && known->typeId == raster.BGTypeId && known->name == raster.TextureName &&
        known->speedInForce == raster.BGSpeed && known->blockette == blockette)
        return;
    RasterValues values;
    values.typeId = raster.BGTypeId;
    values.name = raster.TextureName;
    values.blockette = blockette;
    values.configuredSpeed = configuredSpeed;
    values.speedInForce = raster.BGSpeed;
    values.type = raster.gType;
    const bool spiral = raster.gType == BGType::Forward || raster.gType == BGType::Reverse;
    // As the raster draws it: a spiral over its plain ground, a slide in tiles.
    const engine::Image* shown = spiral ? raster.img_Spiral.get() : raster.img_BG.get();
    values.hasPicture = shown && shown->sprite && shown->sprite->texture;
    if (shown) values.tileUnits = shown->tileSize();
    if (const engine::Image* ground = raster.img_BG.get(); spiral && ground)
        values.behind = ground->color;
    values.drawing = spiralDrawingOf(raster);
    run->raster = std::move(values);
}

void TrainingReport::RunEnded() {
    if (!run || run->endTime) return;
    if (Game* open = openGame()) closeGame(*open, GameOutcome::TrainingEnded);
    run->endTime = now();
}

bool TrainingReport::HasRun() {
    return run.has_value();
}

bool TrainingReport::Ended() {
    return run && run->endTime;
}

double TrainingReport::TrainedSeconds() {
    if (!run || !run->sceneStart) return 0.0;
    return sinceStart(run->endTime ? *run->endTime : now());
}

bool TrainingReport::Playing() {
    return openGame() != nullptr;
}

const std::vector<TrainingReport::Game>& TrainingReport::Games() {
    static const std::vector<Game> none;
    return run ? run->games : none;
}

std::string TrainingReport::ToJson() {
    ordered_json doc;
    if (!run) {
        doc["configuration"] = nullptr;
        doc["stimulus"] = nullptr;
        doc["scene"] = nullptr;
        doc["configuredSeconds"] = 0;
        doc["trainedSeconds"] = 0;
        doc["ended"] = false;
        doc["games"] = ordered_json::array();
    } else {
        const ReceiveLocalData& r = run->record;
        ordered_json inForce;
        inForce["SceneTime"] = r.SceneTime;
        inForce["SceneName"] = r.SceneName;
        // The raster values are in force once the scene's raster background has checked them.
        if (const auto& raster = run->raster) {
            inForce["RasterTypeID"] = raster->typeId;
            inForce["RasterName"] = raster->name;
            inForce["blockette"] = raster->blockette;
            inForce["RasterSpeed"] = number(raster->configuredSpeed);
            inForce["speedInForce"] = number(raster->speedInForce);
        } else {
            inForce["RasterTypeID"] = nullptr;
            inForce["RasterName"] = nullptr;
            inForce["blockette"] = nullptr;
            inForce["RasterSpeed"] = nullptr;
            inForce["speedInForce"] = nullptr;
        }
        doc["configuration"] = {{"received", run->received}, {"inForce", inForce}};
        doc["stimulus"] = stimulus(run->raster);
        doc["scene"] = r.SceneName;
        doc["configuredSeconds"] = r.SceneTime;
        doc["trainedSeconds"] = TrainedSeconds();
        doc["ended"] = run->endTime.has_value();
        ordered_json games = ordered_json::array();
        for (const Game& g : run->games) {
            ordered_json entry;
            entry["startedAt"] = g.startedAt;
            entry["endedAt"] = g.endedAt ? ordered_json(*g.endedAt) : ordered_json(nullptr);
            entry["score"] = g.score;
            if (g.level) entry["level"] = *g.level;
            if (g.coinsBanked) entry["coinsBanked"] = *g.coinsBanked;
            entry["outcome"] = g.outcome ? ordered_json(std::string(GameOutcomeName(*g.outcome)))
                                         : ordered_json("playing");
            games.push_back(std::move(entry));
        }
        doc["games"] = std::move(games);
    }
    // Text from the host that is not UTF-8 must not make the report unreadable.
    return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

void TrainingReport::Clear() {
    run.reset();
}
