/*
 * The smallest host app: it embeds the Peepster module the way a mobile app does, without a
 * window. It creates the module, sends it a training configuration, steps it at 60 frames per
 * second, lets it draw into a buffer of its own and prints what the module tells the host.
 *
 *   embed_host [SECONDS [CONFIG_JSON]]
 *
 * SECONDS (default 4) is how long it steps, printing twice a second the scene, its game's
 * state and the training time left (peepster_get_state); the default configuration is a 2-second
 * "RasterPreview" run, so the end message arrives after two seconds. Exits 0 once the module
 * has sent a message and drawn a frame that is not empty, 1 otherwise.
 */
#include <peepster/peepster.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 320, kHeight = 180, kFps = 60 };

static const char* kDefaultConfig =
    "{\"SceneTime\":2,\"SceneName\":\"RasterPreview\",\"RasterTypeID\":2,"
    "\"RasterName\":\"thebigsquare_blackandred\",\"RasterSpeed\":180}";

struct host {
    int frame;
    int messages;
};

/* Called from inside peepster_step, on the stepping thread. */
static void on_message(void* user_data, const char* message, size_t length) {
    struct host* h = (struct host*)user_data;
    h->messages++;
    const int end = length == strlen(PEEPSTER_END_MESSAGE) &&
                    memcmp(message, PEEPSTER_END_MESSAGE, length) == 0;
    printf("message at %.2f s: %.*s%s\n", (double)h->frame / kFps, (int)length, message,
           end ? " (the end of the training)" : "");
}

static const char* game_name(int game) {
    switch (game) {
        case PEEPSTER_GAME_WAITING: return "waiting on its start panel";
        case PEEPSTER_GAME_PLAYING: return "playing";
        default: return "none";
    }
}

/* The module's log goes to the host's own log; here, stderr. */
static void on_log(void* user_data, const char* line, size_t length) {
    (void)user_data;
    fprintf(stderr, "peepster: %.*s\n", (int)length, line);
}

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 4.0;
    const char* config_json = argc > 2 ? argv[2] : kDefaultConfig;
    struct host h = {0, 0};

    peepster_config cfg;
    peepster_config_defaults(&cfg); /* asset_root NULL: the installed assets */
    cfg.view_width = kWidth;
    cfg.view_height = kHeight;
    cfg.log_to_stderr = 0;
    cfg.on_message = on_message;
    cfg.on_log = on_log;
    cfg.user_data = &h;
    peepster_module* m = peepster_create(&cfg);
    if (!m) {
        fprintf(stderr, "embed_host: peepster_create failed\n");
        return 1;
    }
    peepster_host_call(m, "GameRoot", "ReceiveGameConfigMessage", config_json);

    uint8_t* pixels = calloc((size_t)kWidth * kHeight, 4);
    if (!pixels) {
        peepster_destroy(m);
        return 1;
    }
    char scene[64];
    long lit = 0;          /* pixels of the last frame drawn that are not black */
    uint32_t checksum = 0; /* FNV-1a of that frame: runs of the same input draw the same */
    const int frames = (int)(seconds * kFps);
    for (h.frame = 1; h.frame <= frames; ++h.frame) {
        peepster_step(m, 1.0 / kFps);
        if (h.frame % 30 != 0) continue; /* a host draws every frame; twice a second will do */
        if (peepster_render(m, pixels, kWidth, kHeight, kWidth * 4) != 0) {
            fprintf(stderr, "embed_host: peepster_render failed\n");
            break;
        }
        lit = 0;
        checksum = 2166136261u;
        for (size_t i = 0; i < (size_t)kWidth * kHeight * 4; ++i) {
            checksum = (checksum ^ pixels[i]) * 16777619u;
            if (i % 4 == 0 && (pixels[i] | pixels[i + 1] | pixels[i + 2])) ++lit;
        }
        peepster_active_scene(m, scene, sizeof scene);
        peepster_state state;
        peepster_get_state(m, &state); /* a progress bar would use seconds_left */
        printf("%.1f s: scene %s, game %s, %.3f s left, %ld of %d pixels lit, frame %08x\n",
               (double)h.frame / kFps, scene, game_name(state.game), state.seconds_left, lit,
               kWidth * kHeight, (unsigned)checksum);
    }
    free(pixels);
    peepster_destroy(m);
    printf("%d message(s)\n", h.messages);
    return h.messages > 0 && lit > 0 ? 0 : 1;
}
