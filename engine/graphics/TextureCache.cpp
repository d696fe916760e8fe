/*
 * Turns picture paths into renderer textures and keeps them under a key of path, silhouette mark
 * and size bucket. A request goes through Info for the intrinsic size, then to a bucket, and on a
 * miss the SVG is rasterised and Adopt makes and stores the texture. For a renderer that needs no
 * pixels, worker threads can rasterise meanwhile, and SetRenderer collects their surfaces for the
 * next renderer. Workers touch SDL surfaces and their own job table; the cache's maps and the
 * renderer are used on the calling thread. A generation number tells slots held by sprites when
 * their texture pointers have gone stale.
 */
#include "engine/graphics/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SvgInfo.h"

namespace dusk {

namespace {

constexpr int kPlaceholderSize = 64;
constexpr float kBucketStep = 1.25f;
constexpr int kMaxTextureSide = 4096;

// Rasterised sizes grow in 25 % steps, so a zoom re-rasterises a picture only
// every few frames of zooming and the cache stays small.
int BucketOf(float pixels) {
    // A side of 64 gives log(64) / log(1.25) = 18.64, so bucket 19, whose size is about 69.4
    // pixels: a texture is at least as large as asked for, up to the maximum side. The small
    // subtraction keeps a side lying exactly on a step from being rounded into the next bucket.
    float p = std::clamp(pixels, 1.0f, static_cast<float>(kMaxTextureSide));
    return static_cast<int>(std::ceil(std::log(p) / std::log(kBucketStep) - 1e-4f));
}
float BucketSize(int bucket) {
    return std::min(static_cast<float>(kMaxTextureSide),
                    std::pow(kBucketStep, static_cast<float>(bucket)));
}

SDL_Surface* ToRgba(SDL_Surface* s) {
    // Takes over `s`: the caller keeps only the returned surface, which is null when the
    // conversion fails or `s` was null.
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

void Whiten(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        // RGBA32 stores the bytes as R, G, B, A on every platform, so the fourth byte, the alpha,
        // is left as it was.
        for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(s);
}

}  // namespace

/// Pictures rasterised on a few threads while nothing draws them yet.
struct TextureCache::Ahead {
    struct Job {
        std::string file;
        SizeI size;
        bool silhouette = false;
        SDL_Surface* surface = nullptr;
    };

    explicit Ahead(unsigned threads) {
        for (unsigned t = 0; t < threads; ++t) workers.emplace_back([this] { Run(); });
    }
    ~Ahead() {
        {
            // The flag is set under the mutex so that a worker between testing its condition and
            // going to sleep cannot miss the wake-up.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // Workers finish the job in hand and abandon the queue. They must be joined before the
        // surfaces are freed, since Run still writes into `jobs`.
        for (std::thread& t : workers) t.join();
        for (auto& [key, job] : jobs)
            if (job.surface) SDL_FreeSurface(job.surface);
    }

    void Submit(const std::string& key, std::string file, SizeI size, bool silhouette) {
        {
            std::lock_guard lock(mutex);
            // A key already present is not queued again, so repeated requests for one texture cost
            // a single rasterisation.
            if (!jobs.emplace(key, Job{std::move(file), size, silhouette}).second) return;
            queue.push_back(key);
        }
        wake.notify_one();
    }

    /// Waits for every job; the surfaces by texture key, now the caller's.
    std::unordered_map<std::string, SDL_Surface*> TakeAll() {
        std::unique_lock lock(mutex);
        // An empty queue is not enough: the last job may have been taken off it and still be
        // running, which `busy` shows.
        idle.wait(lock, [this] { return queue.empty() && busy == 0; });
        std::unordered_map<std::string, SDL_Surface*> out;
        for (auto& [key, job] : jobs) out.emplace(key, std::exchange(job.surface, nullptr));
        jobs.clear();
        return out;
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            const std::string key = std::move(queue.front());
            queue.pop_front();
            // Counted before the mutex is released, so TakeAll cannot clear the job that the
            // reference below points to.
            ++busy;
            Job& job = jobs.at(key);  // node-based: stays put while unlocked
            const std::string file = job.file;
            const SizeI size = job.size;
            const bool silhouette = job.silhouette;
            lock.unlock();
            SDL_Surface* surface = RasterizeFile(file, size, silhouette);
            lock.lock();
            job.surface = surface;
            if (--busy == 0 && queue.empty()) idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::unordered_map<std::string, Job> jobs;
    std::deque<std::string> queue;
    int busy = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};

TextureCache::TextureCache(Renderer& renderer, std::string assetsRoot)
    : _renderer(&renderer),
      _root(assetsRoot.empty() ? DefaultAssetsRoot() : std::move(assetsRoot)) {}

TextureCache::~TextureCache() = default;

void TextureCache::RasterizeAhead() {
    // A renderer that needs pixels gets its pictures rasterised in Load, so workers would repeat
    // that work.
    if (_ahead || _renderer->NeedsPixels()) return;
    // hardware_concurrency may return 0 when the count is unknown; the clamp then gives one
    // thread.
    _ahead = std::make_unique<Ahead>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

std::string TextureCache::DefaultAssetsRoot() {
    // An empty variable counts as unset. A set one wins without a check that the folder exists.
    if (const char* env = std::getenv("DUSKTOWN_ASSETS"); env && *env) return env;
    std::error_code ec;
#ifdef DUSKTOWN_SOURCE_ASSETS_DIR
    if (std::filesystem::is_directory(DUSKTOWN_SOURCE_ASSETS_DIR, ec))
        return DUSKTOWN_SOURCE_ASSETS_DIR;
#endif
#ifdef DUSKTOWN_INSTALLED_ASSETS_DIR
    if (std::filesystem::is_directory(DUSKTOWN_INSTALLED_ASSETS_DIR, ec))
        return DUSKTOWN_INSTALLED_ASSETS_DIR;
#endif
    return "assets";
}

void TextureCache::SetAssetsRoot(std::string root) {
    _root = std::move(root);
    // Sizes and missing reports belong to the old folder; dropping both lets each path be
    // measured, and reported, afresh.
    _info.clear();
    _missing.clear();
    Clear();
}

void TextureCache::Clear() {
    _textures.clear();
    _placeholder.reset();
    // Zero marks an empty slot, so the counter skips it when it wraps around.
    if (++_generation == 0) _generation = 1;
}

void TextureCache::SetRenderer(Renderer& renderer) {
    // What was drawn so far is what the next frame draws: made ahead for the new renderer.
    std::vector<Request> drawn;
    drawn.reserve(_textures.size());
    // The requests are moved out before Clear destroys the entries that hold them.
    for (auto& [key, made] : _textures) drawn.push_back(std::move(made.request));
    std::unordered_map<std::string, SDL_Surface*> ready;
    // Must come before the reset, because Ahead's destructor frees the surfaces still in its jobs.
    if (_ahead) ready = _ahead->TakeAll();
    _ahead.reset();
    // A texture is only valid with the renderer that made it, so the old ones go before the
    // pointer changes.
    Clear();
    _renderer = &renderer;
    if (!_renderer->NeedsPixels()) {
        for (auto& [key, surface] : ready)
            if (surface) SDL_FreeSurface(surface);
        return;
    }
    std::vector<Request> missing;
    for (Request& request : drawn) {
        auto it = ready.find(KeyOf(request));
        // A null surface means the worker could not draw the picture. It joins those never
        // submitted and is tried once more in MakeAhead, where Adopt reports a second failure. The
        // exchange leaves null behind, so the sweep after the loop frees only unclaimed surfaces.
        if (it != ready.end() && it->second) {
            Adopt(std::move(request), std::exchange(it->second, nullptr));
        } else {
            missing.push_back(std::move(request));
        }
    }
    for (auto& [key, surface] : ready)
        if (surface) SDL_FreeSurface(surface);
    MakeAhead(std::move(missing));
}

std::string TextureCache::FileFor(std::string_view path) const {
    std::string p(path);
    while (!p.empty() && (p.front() == '/' || p.front() == '\\')) p.erase(0, 1);
    // "/Icons/a", "Icons/a" and "Icons/a.svg" all name the file sprites/Icons/a.svg under the
    // root. The caches use the path as given, so each spelling has entries of its own.
    if (!p.ends_with(".svg")) p += ".svg";
    return _root + "/sprites/" + p;
}

void TextureCache::ReportMissing(std::string_view path, std::string_view why) {
    if (_missing.emplace(path).second)
        Log::Warning("Textures", "picture \"{}\" {}; drawing a placeholder", path, why);
}

const SpriteInfo& TextureCache::Info(std::string_view path) {
    // The scratch string keeps its capacity, so a repeated look-up need not allocate a key.
    _keyScratch.assign(path);
    if (auto it = _info.find(_keyScratch); it != _info.end()) return it->second;
    SpriteInfo info;
    std::string file = FileFor(path);
    if (auto size = SvgInfo::ReadSize(file)) {
        info.found = true;
        info.size = *size;
    } else {
        std::error_code ec;
        ReportMissing(path,
                      std::filesystem::exists(file, ec) ? "has no readable size" : "is missing");
        info.size = {static_cast<float>(kPlaceholderSize), static_cast<float>(kPlaceholderSize)};
    }
    // A missing picture is stored too, so its file is not read again. The returned reference
    // survives later insertions, since unordered_map does not move its elements, and ends with
    // SetAssetsRoot.
    return _info.emplace(std::string(path), info).first->second;
}

SpriteInfo TextureCache::LookUp(std::string_view path) {
    if (World::HasCurrent())
        if (auto* render = World::Current().GetService<RenderService>())
            return render->Textures().Info(path);
    // The files do not change while the program runs: read each once.
    static std::mutex mutex;
    static std::unordered_map<std::string, SpriteInfo> known;
    // Guards the static map, which callers on different threads would otherwise change at once.
    // Failures are remembered here as well, but not logged.
    std::lock_guard lock(mutex);
    std::string key(path);
    if (auto it = known.find(key); it != known.end()) return it->second;
    SpriteInfo info;
    std::string p = key;
    if (!p.ends_with(".svg")) p += ".svg";
    if (auto size = SvgInfo::ReadSize(DefaultAssetsRoot() + "/sprites/" + p)) {
        info.found = true;
        info.size = *size;
    } else {
        info.size = {static_cast<float>(kPlaceholderSize), static_cast<float>(kPlaceholderSize)};
    }
    return known.emplace(std::move(key), info).first->second;
}

const Texture& TextureCache::Placeholder() {
    if (_placeholder) return *_placeholder;
    SDL_Surface* s = nullptr;
    // Without a need for pixels the surface stays null and the renderer is given just the size.
    if (_renderer->NeedsPixels()) {
        s = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32,
                                           SDL_PIXELFORMAT_RGBA32);
        if (s) {
            const int cell = kPlaceholderSize / 8;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    SDL_Rect r{x * cell, y * cell, cell, cell};
                    bool magenta = (x + y) % 2 == 0;
                    SDL_FillRect(
                        s, &r,
                        SDL_MapRGBA(s->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255));
                }
        }
    }
    _placeholder = _renderer->CreateTexture(s, kPlaceholderSize, kPlaceholderSize, "placeholder");
    if (s) SDL_FreeSurface(s);
    // If the renderer cannot make even this texture, a bare Texture with a size and no picture
    // stands in, so there is an object to return a reference to.
    if (!_placeholder)
        _placeholder = std::make_unique<Texture>(kPlaceholderSize, kPlaceholderSize, "placeholder");
    return *_placeholder;
}

const Texture& TextureCache::Get(std::string_view path, float pixelWidth, float pixelHeight) {
    return Load(path, pixelWidth, pixelHeight, false);
}

const Texture& TextureCache::GetSilhouette(std::string_view path, float pixelWidth,
                                           float pixelHeight) {
    return Load(path, pixelWidth, pixelHeight, true);
}

// A 200×100 picture drawn at 100×100 needs max(0.5, 1.0) * 200 = 200 pixels on its longer side.
// Signs are dropped, and a side of zero becomes 1 so that the logarithm in BucketOf has a valid
// input.
float TextureCache::BucketSide(const SpriteInfo& info, float pixelWidth, float pixelHeight) {
    // The bucket follows the larger side: the picture keeps its own proportions and
    // the draw stretches it to the requested rect.
    float intrinsicMax = std::max(info.size.x, info.size.y);
    // Enough pixels for both sides of the drawn rect, even when it is stretched.
    float side = std::max(std::abs(pixelWidth) / info.size.x, std::abs(pixelHeight) / info.size.y) *
                 intrinsicMax;
    return side > 0.0f ? side : 1.0f;
}

const Texture& TextureCache::Get(TextureSlot& slot, std::string_view path, float pixelWidth,
                                 float pixelHeight, bool silhouette) {
    // A matching generation proves the texture pointer is still alive, as Clear changes the number
    // whenever it frees textures. The slot does not record `silhouette`, so one slot must serve
    // either the plain picture or the white one, not both.
    if (slot.generation == _generation && slot.path == path) {
        if (!slot.info.found) return *slot.texture;  // the placeholder, at any size
        // Comparing the drawn size first spares the logarithms of BucketOf when nothing has
        // changed.
        if ((pixelWidth == slot.width && pixelHeight == slot.height) ||
            BucketOf(BucketSide(slot.info, pixelWidth, pixelHeight)) == slot.bucket) {
            slot.width = pixelWidth;
            slot.height = pixelHeight;
            return *slot.texture;
        }
    }
    const Texture& texture = Load(path, pixelWidth, pixelHeight, silhouette);
    // Load may have found the picture unreadable: the slot keeps what Info says now.
    slot.info = Info(path);
    slot.path.assign(path);
    slot.bucket = slot.info.found ? BucketOf(BucketSide(slot.info, pixelWidth, pixelHeight)) : -1;
    slot.width = pixelWidth;
    slot.height = pixelHeight;
    slot.texture = &texture;
    // Stamped with the current generation, which is never 0, so the slot now counts as filled.
    slot.generation = _generation;
    return texture;
}

const Texture& TextureCache::Load(std::string_view path, float pixelWidth, float pixelHeight,
                                  bool silhouette) {
    const SpriteInfo& info = Info(path);
    if (!info.found) return Placeholder();
    int bucket = BucketOf(BucketSide(info, pixelWidth, pixelHeight));

    // Info also writes to the scratch string, so the key is built after that call. It must match
    // KeyOf, under which Adopt stores the texture: bucket 19 of "Icons/a" is "Icons/a#19", and its
    // silhouette "Icons/a#s19".
    _keyScratch.assign(path);
    _keyScratch += silhouette ? "#s" : "#";
    _keyScratch += std::to_string(bucket);
    if (auto it = _textures.find(_keyScratch); it != _textures.end()) return *it->second.texture;

    Request request{std::string(path), bucket, silhouette};
    SDL_Surface* surface = _renderer->NeedsPixels() ? Rasterize(request) : nullptr;
    // Workers exist only alongside a renderer that needs no pixels, so the texture made below has
    // just a size while the real picture is drawn in the background. SetRenderer finds that
    // surface by this same key.
    if (_ahead) _ahead->Submit(KeyOf(request), FileFor(path), PixelsOf(request), silhouette);
    const Texture* made = Adopt(std::move(request), surface);
    return made ? *made : Placeholder();
}

std::string TextureCache::KeyOf(const Request& request) {
    return request.path + (request.silhouette ? "#s" : "#") + std::to_string(request.bucket);
}

SizeI TextureCache::PixelsOf(const Request& request) {
    const SpriteInfo& info = Info(request.path);
    // A 200×100 picture in bucket 19 is scaled by 69.4 / 200 and becomes 69×35. The lower limit of
    // 1 keeps the short side of a very thin picture from rounding to nothing.
    float scale = BucketSize(request.bucket) / std::max(info.size.x, info.size.y);
    return {std::max(1, static_cast<int>(std::lround(info.size.x * scale))),
            std::max(1, static_cast<int>(std::lround(info.size.y * scale)))};
}

SDL_Surface* TextureCache::Rasterize(const Request& request) {
    const SizeI size = PixelsOf(request);
    return RasterizeFile(FileFor(request.path), size, request.silhouette);
}

SDL_Surface* TextureCache::RasterizeFile(const std::string& file, SizeI size, bool silhouette) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = ToRgba(IMG_LoadSizedSVG_RW(rw, size.width, size.height));
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not loading
    // succeeded.
    SDL_RWclose(rw);
    if (surface && silhouette) Whiten(surface);
    return surface;
}

const Texture* TextureCache::Adopt(Request request, SDL_Surface* surface) {
    // A null surface is a failure only for a renderer that needs pixels; for the others it is the
    // normal case.
    if (!surface && _renderer->NeedsPixels()) {
        ReportMissing(request.path, std::string("cannot be drawn (") + IMG_GetError() + ")");
        // From now on the picture counts as missing: no retry every frame.
        _info[request.path].found = false;
        return nullptr;
    }
    const SizeI size = PixelsOf(request);
    std::unique_ptr<Texture> texture =
        _renderer->CreateTexture(surface, size.width, size.height, request.path);
    if (surface) SDL_FreeSurface(surface);
    // Unlike an unreadable picture, this failure is not recorded, so the next request for the
    // texture tries again.
    if (!texture) return nullptr;
    // The key and the pixel size are both taken from the request before it is moved into the
    // entry.
    Made& made = _textures[KeyOf(request)];
    made.texture = std::move(texture);
    made.request = std::move(request);
    return made.texture.get();
}

void TextureCache::MakeAhead(std::vector<Request> requests) {
    if (requests.empty()) return;
    // Pictures are independent and rasterising is most of a first frame: spread it
    // over a few threads. Textures are made here, on the renderer's thread.
    std::vector<std::pair<std::string, SizeI>> jobs;
    jobs.reserve(requests.size());
    // File names and sizes are worked out before any thread starts, because PixelsOf goes through
    // Info, which changes the cache's unlocked maps.
    for (const Request& r : requests) jobs.emplace_back(FileFor(r.path), PixelsOf(r));
    std::vector<SDL_Surface*> surfaces(requests.size(), nullptr);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, which writes only that element of
        // `surfaces`, so no lock is needed. A thread stops once the index passes the last job.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            surfaces[i] = RasterizeFile(jobs[i].first, jobs[i].second, requests[i].silhouette);
    };
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works as well: three requests on eight cores
    // start two helpers.
    for (unsigned t = 1; t < std::min<size_t>(threads, jobs.size()); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Runs after every helper has joined, so all surfaces are complete. Adopt frees each one and
    // reports those that are null.
    for (size_t i = 0; i < requests.size(); ++i) Adopt(std::move(requests[i]), surfaces[i]);
}

}  // namespace dusk
