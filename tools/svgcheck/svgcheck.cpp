// svgcheck: loads every .svg under an asset folder the way the engine does (SDL2_image's
// built-in nanosvg), checks the rules our art has to follow, and writes PNG previews.
//
//   g++ -std=c++20 tools/svgcheck/svgcheck.cpp $(pkg-config --cflags --libs sdl2 SDL2_image)
//       -o /tmp/svgcheck
//   /tmp/svgcheck [ASSET_DIR=assets] [OUT_DIR=/tmp/svgpreview]
//
// Per file it writes OUT_DIR/<path>.png (exactly what the engine gets) and <path>.view.png
// (over a grey checkerboard, enlarged when small, so white or transparent art can be judged).
// Tiled rasters also get <path>.tiled.png (2x2 tiles) and course backgrounds a copy rolled by
// half a width, so a seam shows up in the middle of the picture. Exit code 1 on any problem.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// nanosvg ignores these silently, so art that uses them renders wrong without any error.
const char* const kUnsupported[] = {"<use",   "<pattern", "<text",  "<symbol",  "<style",
                                    "class=", "<clipPath", "clip-path=", "<mask", "mask=",
                                    "<filter", "filter=",  "<image", "<tspan"};

struct Problems {
    int count = 0;
    void add(const fs::path& file, const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), what.c_str());
        ++count;
    }
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads a numeric attribute of the root element; -1 when missing or not plain pixels.
double rootNumber(const std::string& root, const std::string& name) {
    std::smatch m;
    const std::regex re("\\s" + name + "=\"([0-9.]+)(px)?\"");
    if (!std::regex_search(root, m, re)) return -1;
    return std::stod(m[1].str());
}

SDL_Surface* toRgba(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* newRgba(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

// Copies src into dst at (x, y) replacing pixels (no blending), so tiles keep their alpha.
void copyAt(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect r{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &r);
}

SDL_Surface* overChecker(SDL_Surface* img) {
    SDL_Surface* out = newRgba(img->w, img->h);
    const int cell = std::max(8, img->w / 16);
    for (int y = 0; y < img->h; y += cell) {
        for (int x = 0; x < img->w; x += cell) {
            const Uint8 g = ((x / cell + y / cell) % 2) ? 0x70 : 0x98;
            SDL_Rect r{x, y, cell, cell};
            SDL_FillRect(out, &r, SDL_MapRGBA(out->format, g, g, g, 255));
        }
    }
    SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(img, nullptr, out, nullptr);
    return out;
}

bool save(SDL_Surface* s, const fs::path& path, Problems& problems) {
    fs::create_directories(path.parent_path());
    if (IMG_SavePNG(s, path.string().c_str()) != 0) {
        problems.add(path, std::string("cannot write PNG: ") + IMG_GetError());
        return false;
    }
    return true;
}

void checkFile(const fs::path& file, const fs::path& rel, const fs::path& outDir,
               Problems& problems) {
    const std::string text = readFile(file);
    const std::string relText = rel.generic_string();
    const bool spiral = relText.find("BackgroundPicture/spiral_") != std::string::npos;
    const bool raster = !spiral && relText.rfind("BackgroundPicture/", 0) == 0;
    const bool course = relText.rfind("Flapwing/bg_", 0) == 0;

    const size_t limit = spiral ? 300 * 1024 : 200 * 1024;
    if (text.size() > limit) problems.add(file, "larger than " + std::to_string(limit) + " bytes");
    for (const char* bad : kUnsupported) {
        if (text.find(bad) != std::string::npos)
            problems.add(file, std::string("uses '") + bad + "', which nanosvg does not draw");
    }

    const size_t open = text.find("<svg");
    const size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) {
        problems.add(file, "no <svg> root element");
        return;
    }
    const std::string root = text.substr(open, close - open);
    const double w = rootNumber(root, "width");
    const double h = rootNumber(root, "height");
    if (w <= 0 || h <= 0) problems.add(file, "width/height missing or not in px");
    std::smatch vb;
    if (!std::regex_search(root, vb, std::regex("viewBox=\"([^\"]*)\""))) {
        problems.add(file, "no viewBox");
    } else {
        std::istringstream in(vb[1].str());
        double x = -1, y = -1, vw = -1, vh = -1;
        in >> x >> y >> vw >> vh;
        if (x != 0 || y != 0 || vw != w || vh != h)
            problems.add(file, "viewBox '" + vb[1].str() + "' does not match width/height");
    }

    SDL_Surface* img = IMG_Load(file.string().c_str());
    if (!img) {
        problems.add(file, std::string("IMG_Load failed: ") + IMG_GetError());
        return;
    }
    img = toRgba(img);
    if (img->w != static_cast<int>(w) || img->h != static_cast<int>(h)) {
        problems.add(file, "rendered as " + std::to_string(img->w) + "x" + std::to_string(img->h));
    }
    fs::path base = outDir / rel;
    base.replace_extension();
    save(img, base.string() + ".png", problems);

    // Small art is rendered again at a larger size rather than blown up pixel by pixel.
    const int factor = std::clamp(512 / std::max(img->w, img->h), 1, 16);
    SDL_Surface* big = nullptr;
    if (factor > 1) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        big = rw ? IMG_LoadSizedSVG_RW(rw, img->w * factor, img->h * factor) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (big) big = toRgba(big);
    }
    SDL_Surface* view = overChecker(big ? big : img);
    save(view, base.string() + ".view.png", problems);
    SDL_FreeSurface(view);
    if (big) SDL_FreeSurface(big);

    if (raster) {
        SDL_Surface* tiled = newRgba(img->w * 2, img->h * 2);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx) copyAt(img, tiled, tx * img->w, ty * img->h);
        save(tiled, base.string() + ".tiled.png", problems);
        SDL_FreeSurface(tiled);
    }
    if (course) {
        SDL_Surface* rolled = newRgba(img->w, img->h);
        copyAt(img, rolled, -img->w / 2, 0);
        copyAt(img, rolled, img->w - img->w / 2, 0);
        SDL_Surface* rolledView = overChecker(rolled);
        save(rolledView, base.string() + ".rolled.png", problems);
        SDL_FreeSurface(rolledView);
        SDL_FreeSurface(rolled);
    }
    SDL_FreeSurface(img);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assetDir = argc > 1 ? argv[1] : "assets";
    const fs::path outDir = argc > 2 ? argv[2] : "/tmp/svgpreview";
    if (!fs::is_directory(assetDir)) {
        std::fprintf(stderr, "no asset folder %s\n", assetDir.string().c_str());
        return 2;
    }
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assetDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    Problems problems;
    for (const auto& file : files) checkFile(file, fs::relative(file, assetDir), outDir, problems);
    std::printf("%zu files checked, %d problems; previews in %s\n", files.size(), problems.count,
                outDir.string().c_str());
    IMG_Quit();
    SDL_Quit();
    return problems.count == 0 ? 0 : 1;
}
