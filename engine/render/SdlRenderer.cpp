#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/GlyphRuns.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLevels.h"

namespace Engine {

namespace {

SDL_Color ToSdl(Color c) { return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an anchor.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
// Both rely on the enum listing its values row by row, three to a row: MiddleRight is 5, so its
// column is 5 % 3 = 2 and its row 5 / 3 = 1. Reordering TextAnchor breaks both.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

// The renderer taken and why, once a process: every window after the first takes the same.
void LogChoiceOnce(const RendererDecision& choice, SDL_Renderer* renderer) {
    // Set only once a renderer exists, so a failed first window does not use up the one log line.
    static bool logged = false;
    if (logged || renderer == nullptr) return;
    logged = true;
    SDL_RendererInfo info{};
    // The name is asked of the renderer that was really opened, so it shows when the accelerated
    // one failed and the software one took its place.
    const std::string name = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "?";
    Debug::Log(std::string("[SdlRenderer] ") +
               (choice.kind == RendererKind::Software ? "Software renderer" : "Accelerated renderer") + " (" + name +
               (choice.kind == RendererKind::Software && !choice.framebufferAcceleration
                    ? ", no framebuffer acceleration"
                    : "") +
               "): " + choice.reason);
}

}  // namespace

SdlRenderer::SdlRenderer(const SdlRendererOptions& options) {
    if (options.headless) {
        // Overrides the environment: off screen must not reach for a display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Without this the offscreen driver backs the window with GL (slow, and leaks under the sanitizers).
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        std::string error = TTF_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot start SDL_ttf: " + error);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_ != nullptr) {
        const RendererDecision choice = ChooseRenderer(ProbeRenderer(options.headless));
        if (choice.kind == RendererKind::Software) {
            if (!choice.framebufferAcceleration) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        } else {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        LogChoiceOnce(choice, renderer_);
    }
    if (window_ == nullptr || renderer_ == nullptr) {
        std::string error = SDL_GetError();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot open the game window: " + error);
    }
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SetBlend(true);
}

void SdlRenderer::SetBlend(bool blend) {
    if (drawBlend_ == (blend ? 1 : 0)) return;
    drawBlend_ = blend ? 1 : 0;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : textures_) {
        for (auto& copy : entry.scaled) SDL_DestroyTexture(copy.texture);
        SDL_DestroyTexture(entry.texture);
    }
    texts_.clear();
    fonts_.clear();  // before TTF_Quit
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asked of the renderer at each call, so a resize needs no bookkeeping. On a high-DPI display the
// output can have more pixels than the window's nominal size: at scale 2, a window 500 wide can
// report 1000.
int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::string SdlRenderer::BackendName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return {};
    return info.name;
}

void SdlRenderer::BeginFrame(Color clearColor) {
    ++frame_;
    DropUnusedText(true);
    wholeFrame_ = frame_;
    const SDL_Color c = ToSdl(clearColor);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::BeginPartialFrame(Color clearColor, const std::vector<ScreenRect>& /*regions*/) {
    if (!software_) {
        BeginFrame(clearColor);
        return;
    }
    ++frame_;
    DropUnusedText(false);
}

void SdlRenderer::ClearRegion(const ScreenRect& region, Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SetBlend(false);
    const SDL_FRect f{region.x, region.y, region.width, region.height};
    SDL_RenderFillRectF(renderer_, &f);
}

void SdlRenderer::FillRect(const ScreenRect& rect, Color color) {
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const SDL_Color c = ToSdl(color);
    SetBlend(c.a < 255);  // an opaque fill replaces the pixels: no blending to pay for
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Whole pixels from rounded edges, as for pictures (the software renderer would cut position
    // and size apart and may leave out the last row of a fill that claims to cover it).
    const float x0 = std::round(rect.x), y0 = std::round(rect.y);
    const float x1 = std::round(rect.x + rect.width), y1 = std::round(rect.y + rect.height);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(renderer_, &r);
}

// Returns the file's font at the given size, or the fallback font, or null when that fails too.
// There is one Font per file, so asking for 32 and then for 20 returns the same pointer, now set
// to 20.
const Font* SdlRenderer::GetFont(const std::filesystem::path& file, int pixelSize) {
    const std::string key = file.string();
    const bool isFallback = file == Font::FallbackPath();
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // If the resize fails, control drops to the last line and the fallback is tried, as for a
        // file that cannot be opened.
        if (it->second.SetPixelSize(pixelSize)) return &it->second;
    } else if (failedFonts_.count(key) == 0) {
        try {
            return &fonts_.emplace(key, Font::Open(file, pixelSize)).first->second;
        } catch (const FontError& e) {
            // Reported once per file, so a missing font does not flood the console every frame.
            failedFonts_.insert(key);
            if (isFallback) {
                Debug::LogError(e.what());
            } else {
                Debug::LogWarning(std::string(e.what()) + "; its text is drawn in " + Font::FallbackPath().string());
            }
        }
    }
    // Recurses at most once, since the inner call asks for the fallback itself and then ends in
    // null.
    return isFallback ? nullptr : GetFont(Font::FallbackPath(), pixelSize);
}

// The chain is empty when no font opens, otherwise it holds the primary face and, if needed, the
// fallback. Callers check count before they use faces[0].
SdlRenderer::FaceChain SdlRenderer::GetFaces(const std::filesystem::path& file, int pixelSize, std::string_view utf8) {
    FaceChain chain;
    const Font* primary = GetFont(file, pixelSize);
    if (primary == nullptr) return chain;
    chain.faces[chain.count++] = primary;
    // The fallback face is opened at this size only for text the font cannot draw all of.
    bool complete = true;
    // Stops at the first code point the font lacks. Control characters such as a line break count
    // as present, since they need no glyph. NextCodePoint moves i forward.
    for (std::size_t i = 0; i < utf8.size() && complete;) {
        const char32_t cp = NextCodePoint(utf8, i);
        complete = cp < 0x20 || TTF_GlyphIsProvided32(primary->Handle(), static_cast<Uint32>(cp)) != 0;
    }
    if (complete) return chain;
    const Font* fallback = file == Font::FallbackPath() ? primary : GetFont(Font::FallbackPath(), pixelSize);
    // When GetFont had to replace the requested file, primary already is the fallback font. The
    // pointer comparison keeps it from being listed twice.
    if (fallback != nullptr && fallback != primary) chain.faces[chain.count++] = fallback;
    return chain;
}

namespace {

// With a single face the whole text is one run of face 0, even if some glyphs are missing. With
// two, each code point is tested against the faces to find where the runs split.
std::vector<GlyphRun> Runs(std::string_view utf8, const SdlRenderer::FaceChain& chain) {
    if (chain.count < 2) return utf8.empty() ? std::vector<GlyphRun>{} : std::vector<GlyphRun>{{0, 0, utf8.size()}};
    return SplitGlyphRuns(utf8, chain.count, [&](int face, char32_t cp) {
        return TTF_GlyphIsProvided32(chain.faces[face]->Handle(), static_cast<Uint32>(cp)) != 0;
    });
}

int RunWidth(const Font& font, std::string_view piece) {
    int w = 0, h = 0;
    // The copy adds the terminating null that SDL_ttf needs; a piece is often a slice from the
    // middle of a longer text.
    if (!piece.empty()) TTF_SizeUTF8(font.Handle(), std::string(piece).c_str(), &w, &h);
    return w;
}

// Lays white glyph coverage `src` over `dst` at (x, y): the coverages add up as alpha does.
void Cover(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // May be a converted copy, which is freed at the end; src itself stays with the caller. The
    // destination must already be ARGB8888 and locked.
    SDL_Surface* argb = src->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? src
                            : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const int dy = y + row;
        // Rows and columns outside dst are skipped, so a glyph surface may start at a negative
        // position.
        if (dy < 0 || dy >= dst->h) continue;
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int col = 0; col < argb->w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint32 a = in[col] >> 24;
            if (a == 0) continue;
            const Uint32 d = out[dx] >> 24;
            // The new coverage plus what the old one shows through it, rounded by the 127. Two
            // coverages of 128 give 128 + (128 * 127 + 127) / 255 = 192, and the sum cannot pass
            // 255.
            const Uint32 alpha = a + (d * (255 - a) + 127) / 255;
            out[dx] = alpha << 24 | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != src) SDL_FreeSurface(argb);
}

}  // namespace

// Adds up the widths of the runs, each in its own face. Line breaks are not handled, so the text
// should be a single line.
float SdlRenderer::MeasureRuns(std::string_view utf8, const FaceChain& chain) {
    int width = 0;
    for (const GlyphRun& run : Runs(utf8, chain))
        width += RunWidth(*chain.faces[run.face], utf8.substr(run.begin, run.length));
    return static_cast<float>(width);
}

// Composes text that needs more than the first face, doing the wrapping and aligning that SDL_ttf
// does only within one font. The chain must hold at least one face. The caller owns the returned
// surface, which is null when it could not be created.
SDL_Surface* SdlRenderer::RenderMixed(const std::string& text, const FaceChain& chain, int wrapWidth, int lineAlign) {
    const Font& primary = *chain.faces[0];
    // The lines: at the breaks in the text and, when wrapping, greedily at spaces.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        // Each break ends a line, even at the end of the text: "a\n" gives "a" and an empty line.
        // At least one line therefore results, which the height sum below relies on.
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t w = 0;
            while (w <= paragraph.size()) {
                const std::size_t space = paragraph.find(' ', w);
                const std::string word =
                    paragraph.substr(w, space == std::string::npos ? std::string::npos : space - w);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // A word that is too wide by itself stays whole on its own line, because an empty
                // line takes any word. With a limit of 100, if "aa bb" measures 90 and "aa bb cc"
                // 140, the lines are "aa bb" and "cc"; the space at the break is dropped.
                if (!line.empty() && MeasureRuns(candidate, chain) > static_cast<float>(wrapWidth)) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (space == std::string::npos) break;
                w = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }

    struct Part {
        SDL_Surface* surface;
        int x;
        int y;
        std::size_t line;
    };
    std::vector<Part> parts;
    std::vector<int> lineWidths(lines.size(), 0);
    const int skip = TTF_FontLineSkip(primary.Handle());
    const int ascent = TTF_FontAscent(primary.Handle());
    // Line steps for all lines but the last, plus one full font height: three lines with skip 40
    // and height 38 need 2 * 40 + 38 = 118.
    int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(primary.Handle());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const GlyphRun& run : Runs(lines[i], chain)) {
            const Font& face = *chain.faces[run.face];
            const std::string piece = lines[i].substr(run.begin, run.length);
            SDL_Surface* surface = TTF_RenderUTF8_Blended(face.Handle(), piece.c_str(), SDL_Color{255, 255, 255, 255});
            if (surface == nullptr) continue;
            // Every face sits on the first face's baseline.
            const int y = skip * static_cast<int>(i) + ascent - TTF_FontAscent(face.Handle());
            // The line's width so far is where this run starts; it then grows by the run's width.
            // A part also keeps its line index, because the aligning shift is known only after all
            // lines are measured.
            parts.push_back({surface, lineWidths[i], y, i});
            lineWidths[i] += surface->w;
            // The fallback face can reach lower than the first one, so the surface grows to hold
            // it.
            height = std::max(height, y + surface->h);
        }
    }
    // At least one pixel, so that a surface can be made even when no run was rendered.
    int width = 1;
    for (int w : lineWidths) width = std::max(width, w);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (out != nullptr) {
        // Clear but white, like the glyphs, so filtering at an edge mixes in no dark colour.
        SDL_FillRect(out, nullptr, 0x00FFFFFFu);
        SDL_LockSurface(out);
        for (const Part& p : parts) {
            // Lines are aligned to the widest one, not to the wrap width. With a width of 200 and
            // a line of 140, room is 60: the line moves by 30 when centred and by 60 when
            // right-aligned.
            const int room = width - lineWidths[p.line];
            const int shift = lineAlign == TTF_WRAPPED_ALIGN_CENTER  ? room / 2
                              : lineAlign == TTF_WRAPPED_ALIGN_RIGHT ? room
                                                                     : 0;
            Cover(out, p.surface, p.x + shift, p.y);
        }
        SDL_UnlockSurface(out);
    } else {
        Debug::LogError(std::string("Cannot compose text: ") + SDL_GetError());
    }
    // Runs whether or not the surface was made, so the rendered pieces do not leak.
    for (const Part& p : parts) SDL_FreeSurface(p.surface);
    return out;
}

// Returns the cached texture for the key, rendering it on a miss, or null on failure. The key
// leaves out the colour, which is applied per draw. The entry stays owned by texts_, and the
// pointer holds until DropUnusedText removes it.
const SdlRenderer::TextEntry* SdlRenderer::GetText(const TextKey& key, const FaceChain& chain) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    const Font& font = *chain.faces[0];
    const auto runs = Runs(key.text, chain);
    SDL_Surface* surface = nullptr;
    // One run in the first face can be left to SDL_ttf, wrapping included. A single run in the
    // fallback face still goes through RenderMixed, which keeps the first face's baseline and line
    // spacing.
    if (runs.size() == 1 && runs[0].face == 0) {
        // The alignment is stored in the shared font, so it is set before each render; an earlier
        // text may have left another.
        TTF_SetFontWrappedAlign(font.Handle(), key.lineAlign);
        // Drawn white once and tinted per draw, so a colour change needs no new texture.
        surface = TTF_RenderUTF8_Blended_Wrapped(font.Handle(), key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                 static_cast<Uint32>(key.wrapWidth));
    } else {
        surface = RenderMixed(key.text, chain, key.wrapWidth, key.lineAlign);
    }
    if (surface == nullptr) {
        Debug::LogError(std::string("Cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is taken here, before the surface is freed.
    TextEntry entry{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Debug::LogError(std::string("Cannot upload text: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(key, entry).first->second;
}

// A smoothed picture drawn at half its size or less is kept as a halved copy: a quarter of the
// memory, and drawn from pixels filtered together rather than from every other one.
int SdlRenderer::LevelFor(const Texture& texture, const ScreenRect& source, const ScreenRect& dest) {
    if (texture.filterMode == FilterMode::Point || source.width <= 0.0f || source.height <= 0.0f) return 0;
    return TextureLevels::HalvingsFor(std::max(dest.width / source.width, dest.height / source.height));
}

SdlRenderer::Upload SdlRenderer::PrepareUpload(const Texture& texture, int halvings, const std::uint32_t* argb) {
    Upload upload;
    upload.opacity = texture.OpacityBlocks(argb);
    if (texture.filterMode == FilterMode::Point) {
        upload.pixels.assign(argb, argb + static_cast<std::size_t>(texture.Width()) * texture.Height());
        upload.width = texture.Width();
        upload.height = texture.Height();
        return upload;
    }
    // Filtered: clear pixels take their visible neighbours' colour, so that an edge drawn at a
    // scale between whole pixels does not darken (a seam between two stretches).
    upload.pixels =
        TextureLevels::Halve(argb, texture.Width(), texture.Height(), halvings, upload.width, upload.height);
    TextureLevels::BleedIntoClear(upload.pixels, upload.width, upload.height);
    return upload;
}

void SdlRenderer::FinishUpload(TextureEntry& entry, const Texture& texture, Upload&& upload) {
    texture.NoteOpacityBlocks(std::move(upload.opacity));
    SDL_UpdateTexture(entry.texture, nullptr, upload.pixels.data(), upload.width * 4);
    entry.version = texture.Version();
}

// One copy for each level a texture is drawn at: what a draw shows depends on that draw alone,
// never on which sizes were drawn before it (a partial frame redraws only some of them).
std::uint64_t SdlRenderer::EntryKey(const Texture& texture, int halvings) {
    return texture.Id() * 4 + static_cast<std::uint64_t>(halvings);  // levels 0 to 2
}

SdlRenderer::TextureEntry* SdlRenderer::EntryFor(const Texture& texture, int halvings) {
    const std::uint64_t key = EntryKey(texture, halvings);
    TextureEntry& entry = textures_[key];
    entry.lastFrame = frame_;
    if (entry.texture == nullptr || entry.version != texture.Version()) {
        for (auto& copy : entry.scaled) SDL_DestroyTexture(copy.texture);
        entry.scaled.clear();
        entry.pieces.clear();
    }
    if (entry.texture == nullptr) {
        entry.halvings = halvings;
        entry.width = TextureLevels::HalvedSize(texture.Width(), halvings);
        entry.height = TextureLevels::HalvedSize(texture.Height(), halvings);
        // Streaming on the software path, where locking reads the texture's own pixels in place.
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                          entry.width, entry.height);
        if (entry.texture == nullptr) {
            Debug::LogError(std::string("Cannot create a texture: ") + SDL_GetError());
            textures_.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.version = 0;
    }
    return &entry;
}

void SdlRenderer::PrepareTextures(const std::function<void(IRenderer&)>& drawAll) {
    // What the frame draws, collected without drawing.
    class Collector final : public IRenderer {
    public:
        explicit Collector(SdlRenderer& real) : real_(real) {}
        struct Use {
            const Texture* texture;
            int halvings;
        };
        std::vector<Use> uses;
        int Width() const override { return real_.Width(); }
        int Height() const override { return real_.Height(); }
        void BeginFrame(Color) override {}
        void FillRect(const ScreenRect&, Color) override {}
        void DrawText(std::string_view, const ScreenRect&, const TextStyle&) override {}
        void DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest,
                         Color tint) override {
            if (tint.a > 0.0f && dest.width > 0.0f && dest.height > 0.0f)
                uses.push_back({&texture, LevelFor(texture, source, dest)});
        }
        void SetClipRect(const std::optional<ScreenRect>&) override {}
        float MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) override {
            return real_.MeasureText(utf8, font, pixelSize);
        }
        float LineHeight(const std::filesystem::path& font, int pixelSize) override {
            return real_.LineHeight(font, pixelSize);
        }
        void EndFrame() override {}
        PixelBuffer ReadPixels() override { return {}; }
        void RequestScreenshot(const std::filesystem::path&) override {}
        bool ScreenshotWritten() const override { return false; }

    private:
        SdlRenderer& real_;
    } collector(*this);
    drawAll(collector);

    // The uploads it needs, each once.
    struct Job {
        const Texture* texture;
        int halvings;
        bool ok = false;
        Upload upload;
    };
    std::vector<Job> jobs;
    std::set<std::uint64_t> seen;
    for (const auto& use : collector.uses) {
        const std::uint64_t key = EntryKey(*use.texture, use.halvings);
        if (!seen.insert(key).second) continue;
        const auto it = textures_.find(key);
        if (it != textures_.end() && it->second.texture != nullptr && it->second.version == use.texture->Version())
            continue;
        jobs.push_back({use.texture, use.halvings});
    }
    if (jobs.size() < 2) return;  // the draw itself uploads one as fast
    // The largest first, so that the workers finish together.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return static_cast<long>(a.texture->Width()) * a.texture->Height() >
               static_cast<long>(b.texture->Width()) * b.texture->Height();
    });

    // Decoded, filtered and looked over on workers while this thread waits for them; only the
    // textures' own pixels are read meanwhile.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const std::size_t workers = std::min<std::size_t>(threads, jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            const Texture& t = *job.texture;
            try {
                job.ok = t.UsePixelsOffMainThread(
                    [&](const std::uint32_t* argb) { job.upload = PrepareUpload(t, job.halvings, argb); });
            } catch (const std::exception&) {
                job.ok = false;  // left to its draw
            }
        }
    };
    std::vector<std::thread> pool;
    try {
        for (std::size_t i = 1; i < workers; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer workers, or none: this thread does the rest.
    }
    work();
    for (auto& thread : pool) thread.join();

    // Uploaded here as the draws would; one that failed is left to its draw, which reports it.
    for (Job& job : jobs) {
        if (!job.ok) continue;
        TextureEntry* entry = EntryFor(*job.texture, job.halvings);
        if (entry == nullptr) continue;
        FinishUpload(*entry, *job.texture, std::move(job.upload));
        job.texture->ReleasePixels();
    }
}

void SdlRenderer::DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest, Color tint) {
    if (tint.a <= 0.0f || dest.width <= 0.0f || dest.height <= 0.0f || source.width <= 0.0f || source.height <= 0.0f)
        return;
    // Whole pixels, from rounded edges: the pieces of a sliced picture, drawn side by side, then
    // meet without a seam (the renderer would cut position and size apart). A hairline keeps one pixel.
    const float x0 = std::round(dest.x), y0 = std::round(dest.y);
    const float x1 = std::max(std::round(dest.x + dest.width), x0 + 1.0f);
    const float y1 = std::max(std::round(dest.y + dest.height), y0 + 1.0f);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};

    const int wanted = LevelFor(texture, source, dest);
    TextureEntry* found = EntryFor(texture, wanted);
    if (found == nullptr) return;
    TextureEntry& entry = *found;
    if (entry.version != texture.Version()) {
        Upload upload;
        texture.UsePixels([&](const std::uint32_t* argb) { upload = PrepareUpload(texture, entry.halvings, argb); });
        FinishUpload(entry, texture, std::move(upload));
    }
    // The texture holds them: a PNG's that something read since are decoded again when needed.
    texture.ReleasePixels();
    SDL_SetTextureScaleMode(entry.texture,
                            texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(entry.texture, c.a);
    // Opaque pixels drawn opaquely replace what is under them: no blending to pay for.
    SDL_SetTextureBlendMode(entry.texture,
                            c.a == 255 && texture.IsOpaque(source.x, source.y, source.width, source.height)
                                ? SDL_BLENDMODE_NONE
                                : SDL_BLENDMODE_BLEND);
    // The source in the copy's pixels, from its rounded edges as the destination's.
    const double fx = double(entry.width) / texture.Width(), fy = double(entry.height) / texture.Height();
    const int sx0 = int(std::lround(source.x * fx)), sy0 = int(std::lround(source.y * fy));
    const int sx1 = int(std::lround((source.x + source.width) * fx));
    const int sy1 = int(std::lround((source.y + source.height) * fy));
    const SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    // A piece the clip hides wholly needs no copy (a partial frame's region cuts most pieces away).
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), dw, dh};
        if (SDL_HasIntersection(&clip, &to) == SDL_FALSE) return;
    }
    if (software_ && (dw != src.w || dh != src.h)) {
        const PieceShape& shape = ShapeOf(entry, src);
        const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), dw, dh};
        if (shape.kind == PieceShape::Flat) {
            // A piece of one colour stretched is that colour: a fill, tinted as SDL tints a copy.
            const auto channel = [&](int shift, Uint8 mod) {
                return static_cast<Uint8>(((shape.argb >> shift) & 0xFFu) * mod / 255u);
            };
            const Uint8 a = channel(24, c.a);
            if (a == 0) return;
            SetBlend(a < 255);
            SDL_SetRenderDrawColor(renderer_, channel(16, c.r), channel(8, c.g), channel(0, c.b), a);
            SDL_RenderFillRect(renderer_, &to);
            return;
        }
        // Drawn 1:1 from a copy of the piece at the size it is drawn at; a piece of one colour along
        // its rows (or columns) from a copy of a tile of it, at most kTile long along them, repeated
        // along them: the same pixels as a copy of it all.
        constexpr int kTile = 64;
        const int tileWidth = shape.kind == PieceShape::Rows ? std::min(dw, kTile) : dw;
        const int tileHeight = shape.kind == PieceShape::Columns ? std::min(dh, kTile) : dh;
        // Up to a quarter of a megapixel: a copy of a larger piece would cost megabytes.
        constexpr long kMostScaledPixels = 256L * 1024;
        if (static_cast<long>(tileWidth) * tileHeight <= kMostScaledPixels) {
            if (SDL_Texture* tile =
                    Scaled(entry, src, tileWidth, tileHeight, texture.filterMode != FilterMode::Point)) {
                SDL_SetTextureColorMod(tile, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tile, c.a);
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(entry.texture, &mode);
                SDL_SetTextureBlendMode(tile, mode);
                for (int y = 0; y < dh; y += tileHeight)
                    for (int x = 0; x < dw; x += tileWidth) {
                        const int w = std::min(tileWidth, dw - x), h = std::min(tileHeight, dh - y);
                        const SDL_Rect part{0, 0, w, h};
                        const SDL_Rect at{to.x + x, to.y + y, w, h};
                        SDL_RenderCopy(renderer_, tile, &part, &at);
                    }
                return;
            }
        }
    }
    SDL_RenderCopyF(renderer_, entry.texture, &src, &dst);
}

SDL_Texture* SdlRenderer::Scaled(TextureEntry& entry, const SDL_Rect& source, int width, int height, bool smooth) {
    for (ScaledCopy& copy : entry.scaled)
        if (copy.width == width && copy.height == height && copy.x == source.x && copy.y == source.y &&
            copy.sourceWidth == source.w && copy.sourceHeight == source.h) {
            copy.lastFrame = frame_;
            return copy.texture;
        }
    // One picture may be drawn at many sizes (a panel shared by a list's rows): the copies of all
    // textures share one bound in pixels, and the least recently drawn make room.
    DropScaledCopies(static_cast<long>(width) * height);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy == nullptr) return nullptr;
    // Drawn once, whole and unclipped, with its alpha kept as it is.
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(entry.texture, &mode);
    if (SDL_SetRenderTarget(renderer_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    SDL_SetTextureScaleMode(entry.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, entry.texture, &source, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(entry.texture, mode);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    entry.scaled.push_back({copy, source.x, source.y, source.w, source.h, width, height, frame_});
    return copy;
}

const SdlRenderer::PieceShape& SdlRenderer::ShapeOf(TextureEntry& entry, const SDL_Rect& source) {
    for (const PieceShape& shape : entry.pieces)
        if (shape.x == source.x && shape.y == source.y && shape.width == source.w && shape.height == source.h)
            return shape;
    PieceShape shape{source.x, source.y, source.w, source.h, PieceShape::Mixed, 0};
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Rect within{};
    const SDL_Rect whole{0, 0, entry.width, entry.height};
    if (SDL_IntersectRect(&source, &whole, &within) == SDL_TRUE && SDL_RectEquals(&within, &source) == SDL_TRUE &&
        SDL_LockTexture(entry.texture, &source, &pixels, &pitch) == 0) {
        const auto at = [&](int x, int y) {
            return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) + y * pitch)[x];
        };
        bool rows = true, columns = true;  // each row one colour; each column one colour
        for (int y = 0; y < source.h && (rows || columns); ++y)
            for (int x = 0; x < source.w && (rows || columns); ++x) {
                rows = rows && at(x, y) == at(0, y);
                columns = columns && at(x, y) == at(x, 0);
            }
        shape.argb = at(0, 0);
        shape.kind = rows && columns ? PieceShape::Flat
                     : rows          ? PieceShape::Rows
                     : columns       ? PieceShape::Columns
                                     : PieceShape::Mixed;
        SDL_UnlockTexture(entry.texture);
    }
    entry.pieces.push_back(shape);
    return entry.pieces.back();
}

SdlRenderer::ScaledCopies SdlRenderer::HeldScaledCopies() const {
    ScaledCopies held;
    for (const auto& [id, entry] : textures_)
        for (const ScaledCopy& copy : entry.scaled) {
            ++held.count;
            held.pixels += static_cast<long>(copy.width) * copy.height;
        }
    return held;
}

void SdlRenderer::DropScaledCopies(long room) {
    // Counted when a copy is made (rare once the screen's pieces are made): no tally to keep.
    long pixels = room + HeldScaledCopies().pixels;
    while (pixels > kScaledPixels) {
        // The least recently drawn copy of all; never one of this frame (a frame that needs more
        // than the bound keeps them until the next).
        ScaledCopy* oldest = nullptr;
        TextureEntry* owner = nullptr;
        for (auto& [id, entry] : textures_)
            for (ScaledCopy& copy : entry.scaled)
                if (copy.lastFrame < frame_ && (oldest == nullptr || copy.lastFrame < oldest->lastFrame)) {
                    oldest = &copy;
                    owner = &entry;
                }
        if (oldest == nullptr) return;
        pixels -= static_cast<long>(oldest->width) * oldest->height;
        SDL_DestroyTexture(oldest->texture);
        owner->scaled.erase(owner->scaled.begin() + (oldest - owner->scaled.data()));
    }
}

void SdlRenderer::SetClipRect(const std::optional<ScreenRect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges are rounded as in DrawTexture, so a clip and a picture with the same edges end on the
    // same pixel.
    const int x0 = static_cast<int>(std::lround(clip->x));
    const int y0 = static_cast<int>(std::lround(clip->y));
    const int x1 = static_cast<int>(std::lround(clip->x + clip->width));
    const int y1 = static_cast<int>(std::lround(clip->y + clip->height));
    // An empty clip must hide everything; SDL treats a zero-sized rectangle as "no clip".
    const SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

float SdlRenderer::MeasureText(std::string_view utf8, const std::filesystem::path& file, int pixelSize) {
    // Checked before GetFaces, so empty text or a size of zero opens no font.
    if (utf8.empty() || pixelSize <= 0) return 0.0f;
    const FaceChain chain = GetFaces(file, pixelSize, utf8);
    if (chain.count == 0) return 0.0f;
    return MeasureRuns(utf8, chain);
}

float SdlRenderer::LineHeight(const std::filesystem::path& file, int pixelSize) {
    if (pixelSize <= 0) return 0.0f;
    const Font* font = GetFont(file, pixelSize);
    // Without any font the layout still gets a line height, by the same 1.25 ratio that
    // NullRenderer uses.
    return font == nullptr ? pixelSize * 1.25f : static_cast<float>(TTF_FontLineSkip(font->Handle()));
}

namespace {

// Frees the entries last drawn before `since`; after a partial frame, only the least recently
// drawn of those beyond `keep` entries (never one of this frame).
template <class Entry>
void DestroyEntry(Entry& entry) {
    if constexpr (requires { entry.scaled; })
        for (auto& copy : entry.scaled) SDL_DestroyTexture(copy.texture);
    SDL_DestroyTexture(entry.texture);
}

template <class Map>
void DropEntries(Map& entries, unsigned since, std::size_t keep, unsigned frame) {
    if (since > 0) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.lastFrame < since) {
                DestroyEntry(it->second);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    if (entries.size() <= keep) return;
    std::vector<unsigned> ages;
    ages.reserve(entries.size());
    for (const auto& [key, entry] : entries) ages.push_back(entry.lastFrame);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(entries.size() - keep), ages.end());
    const unsigned cut = std::min(ages[entries.size() - keep], frame);
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.lastFrame < cut) {
            DestroyEntry(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Bounds of the caches between whole frames.
constexpr std::size_t kKeptTexts = 768;
constexpr std::size_t kKeptTextures = 384;

}  // namespace

void SdlRenderer::DropUnusedText(bool wholeFrame) {
    // After a whole frame, what it did not draw is gone from the screen: free its texture.
    const unsigned since = wholeFrame && frame_ > 1 ? frame_ - 1 : 0;
    // A partial frame draws only some of what shows: the entries drawn since the last whole frame
    // stay (up to the bounds), and the next whole frame sorts them out.
    const unsigned keepSince = wholeFrame ? std::min(since, wholeFrame_ == 0 ? since : wholeFrame_) : 0;
    DropEntries(textures_, keepSince, kKeptTextures, frame_);
    DropEntries(texts_, keepSince, kKeptTexts, frame_);
}

// Gets the text block from the cache and places it in the box. The lines are aligned within the
// block by GetText; the anchor then places the block as a whole. Text larger than the box is not
// cut here, only by the clip.
void SdlRenderer::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
    if (utf8.empty() || style.color.a <= 0.0f) return;
    const FaceChain chain = GetFaces(style.fontPath, style.pixelSize, utf8);
    if (chain.count == 0) return;
    const int column = Column(style.alignment);
    const int lineAlign = column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                          : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                        : TTF_WRAPPED_ALIGN_RIGHT;
    // At least 1, because 0 means no wrapping: a box 0.5 wide would otherwise turn it off.
    const int wrapWidth = style.wrap ? std::max(1, static_cast<int>(std::floor(box.width))) : 0;
    const TextEntry* text =
        GetText({style.fontPath.string(), style.pixelSize, std::string(utf8), wrapWidth, lineAlign}, chain);
    if (text == nullptr) return;

    const float w = static_cast<float>(text->width);
    const float h = static_cast<float>(text->height);
    const int row = Row(style.alignment);
    // A block 200 wide, centred in a box 300 wide, starts 50 from its left edge. A wider block
    // gives a negative offset and sticks out equally on both sides.
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    const float y = row == 0 ? box.y : row == 1 ? box.y + (box.height - h) / 2 : box.y + box.height - h;
    const SDL_Color c = ToSdl(style.color);
    SDL_SetTextureColorMod(text->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(text->texture, c.a);
    // Only the position is rounded; the size is the texture's own, so glyph pixels land on window
    // pixels without being resampled.
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, text->texture, nullptr, &dst);
}

PixelBuffer SdlRenderer::ReadPixels() {
    PixelBuffer frame;
    frame.width = Width();
    frame.height = Height();
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    // On failure the result has no size and no pixels, which SavePng refuses with an error.
    if (frame.pixels.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(), frame.width * 4) != 0) {
        Debug::LogError(std::string("Cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return frame;
}

// A second request before EndFrame replaces the first. The flag is cleared here so that an earlier
// success is not taken for this one.
void SdlRenderer::RequestScreenshot(const std::filesystem::path& file) {
    pendingScreenshot_ = file;
    screenshotWritten_ = false;
}

void SdlRenderer::WriteScreenshotIfAsked() {
    if (!pendingScreenshot_) return;
    std::string error;
    screenshotWritten_ = Screenshot::SavePng(ReadPixels(), *pendingScreenshot_, &error);
    if (!screenshotWritten_) Debug::LogError("Screenshot failed: " + error);
    pendingScreenshot_.reset();
}

void SdlRenderer::EndPartialFrame(const std::vector<ScreenRect>& regions) {
    if (!software_) {
        EndFrame();
        return;
    }
    WriteScreenshotIfAsked();
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    rects.reserve(regions.size());
    for (const ScreenRect& r : regions) {
        const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
        if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    StartupTrace::MarkOnce(StartupTrace::kFirstFrame);
    StartupTrace::MarkQuiet(StartupTrace::kPresent);
}

void SdlRenderer::EndFrame() {
    WriteScreenshotIfAsked();
    SDL_RenderPresent(renderer_);
    StartupTrace::MarkOnce(StartupTrace::kFirstFrame);
    StartupTrace::MarkQuiet(StartupTrace::kPresent);
}

}  // namespace Engine
