/*
 * Turns the address of a payment method's picture into a registered sprite and hands it to whoever
 * asked. A request looks in three places in turn: the memory map, the file in the cache folder,
 * then the network. File and download both pass through DecodePicture, which cuts the SVG text
 * into tags and attributes and builds a JSON description for engine::Sprite::Parse. Callers that
 * ask during a download are queued in waiting_ under the address, and Deliver takes that queue
 * away in one go. The memory map holds sprite names, not pointers, so each use looks the sprite up
 * again.
 */
#include "payment/pay_mono.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <cctype>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "ui/gloader.h"

namespace payment {

namespace fs = std::filesystem;

namespace {

// Pictures are small drawings; anything larger is not one.
constexpr size_t kMaxPictureBytes = 256 * 1024;
constexpr size_t kMaxPictureShapes = 512;
constexpr float kPictureTimeoutSeconds = 15;

std::optional<fs::path>& PayIconDirSetting() {
  static std::optional<fs::path> dir;
  return dir;
}
// Tells "never set" from "set to nothing": the first means the default folder, the second means no
// files at all. The optional alone could not hold both.
bool& PayIconDirSet() {
  static bool set = false;
  return set;
}

// FNV-1a: a stable file and sprite name for an address.
std::string PayIconKey(const std::string& url) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the closing zero. The padding keeps names equally long, and the key has
  // to come out the same in each run, or files kept earlier are no longer found.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Keep and FromDisk both register under this name, so a picture has one sprite name whichever way
// it came.
std::string SpriteNameFor(const std::string& url) {
  return "pay_icon_" + PayIconKey(url);
}

// The attributes of one tag's text (name="value" or name='value'), read by hand: a regular
// expression engine that recurses per character is no place for text from the network.
std::map<std::string, std::string> SvgAttributes(std::string_view text) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.'; };
  while (i < text.size()) {
    while (i < text.size() && !isName(text[i])) ++i;
    const size_t nameStart = i;
    while (i < text.size() && isName(text[i])) ++i;
    const std::string name(text.substr(nameStart, i - nameStart));
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // A name without a value is dropped and the scan goes on from here. Each pass has moved i
    // forward by then, so the loop ends on malformed text too.
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // An unquoted value is not taken: in width=10 height="5" the 10 is next read as a name without
    // a value and dropped, and height is still found.
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
    const char quote = text[i++];
    const size_t end = text.find(quote, i);
    // A quote that never closes ends the reading; the attributes found before it are kept.
    if (end == std::string_view::npos) break;
    if (!name.empty()) out[name] = std::string(text.substr(i, end - i));
    i = end + 1;
  }
  return out;
}

// The tags of a picture in order: element name and the text of its attributes.
std::vector<std::pair<std::string, std::string_view>> SvgTags(std::string_view svg) {
  std::vector<std::pair<std::string, std::string_view>> tags;
  size_t i = 0;
  while ((i = svg.find('<', i)) != std::string_view::npos) {
    ++i;
    size_t nameEnd = i;
    while (nameEnd < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[nameEnd])) || svg[nameEnd] == '-')) ++nameEnd;
    // Quoted values may hold '>'.
    size_t end = nameEnd;
    char quote = 0;
    // quote holds the open quote character, or 0 outside a value, so a '>' ends the tag only when
    // no quote is open, and a ' inside "..." does not close it.
    while (end < svg.size() && (quote || svg[end] != '>')) {
      if (quote && svg[end] == quote) quote = 0;
      else if (!quote && (svg[end] == '"' || svg[end] == '\'')) quote = svg[end];
      ++end;
    }
    if (end >= svg.size()) break;
    // Closing tags, comments and declarations start with '/', '!' or '?', so they have no name and
    // are skipped. The attribute text is a view into svg, which must outlive the returned list.
    if (nameEnd > i && std::isalpha(static_cast<unsigned char>(svg[i])))
      tags.emplace_back(std::string(svg.substr(i, nameEnd - i)), svg.substr(nameEnd, end - nameEnd));
    i = end + 1;
  }
  return tags;
}

// Takes the number at the start and ignores what follows, so "24px" gives 24, while "auto" gives
// nothing. Infinite and NaN values count as missing, which keeps them out of the coordinates.
std::optional<double> SvgNumber(const std::map<std::string, std::string>& a, const std::string& name) {
  auto it = a.find(name);
  if (it == a.end()) return std::nullopt;
  const char* s = it->second.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Commas count as spaces, so "0,0 24,24" gives four numbers. Reading stops at the first piece that
// is not a number and returns those before it.
std::vector<double> SvgNumberList(const std::string& text) {
  std::vector<double> out;
  std::string cleaned = text;
  for (char& c : cleaned)
    if (c == ',') c = ' ';
  std::istringstream in(cleaned);
  double v;
  while (in >> v)
    if (std::isfinite(v)) out.push_back(v);
  return out;
}

// "#rgb", "#rrggbb" (and named black/white); nothing for "none" or what this reader does not know.
std::optional<std::string> SvgColour(const std::string& text) {
  if (text.size() == 7 && text[0] == '#') return text;
  // Each digit is doubled: "#1af" becomes "#11aaff".
  if (text.size() == 4 && text[0] == '#') return std::string{'#', text[1], text[1], text[2], text[2], text[3], text[3]};
  if (text == "black") return std::string("#000000");
  if (text == "white") return std::string("#ffffff");
  return std::nullopt;
}

}  // namespace

// ---------------- decoding ----------------

std::optional<engine::Sprite> PayMono::DecodePicture(const std::string& svg, const std::string& name,
                                                     std::string* error) {
  // Lets each refusal be written as one return, and leaves the reason out when the caller passed
  // no error pointer.
  auto fail = [&](const std::string& why) -> std::optional<engine::Sprite> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (svg.size() > kMaxPictureBytes) return fail("the picture is too large");
  double width = 0, height = 0, minX = 0, minY = 0;
  bool sawSvg = false;
  nlohmann::json shapes = nlohmann::json::array();
  for (const auto& [element, attributes] : SvgTags(svg)) {
    const auto a = SvgAttributes(attributes);
    if (element == "svg") {
      sawSvg = true;
      if (auto vb = a.find("viewBox"); vb != a.end()) {
        const auto v = SvgNumberList(vb->second);
        // Only a viewBox of exactly four numbers counts. It goes before width and height because
        // the shapes are given in its coordinates; the two attributes serve when it gives no
        // positive size.
        if (v.size() == 4) minX = v[0], minY = v[1], width = v[2], height = v[3];
      }
      if (!(width > 0) || !(height > 0)) {
        width = SvgNumber(a, "width").value_or(0);
        height = SvgNumber(a, "height").value_or(0);
      }
      continue;
    }
    // The coordinate change below needs the origin and height from the svg tag, so shapes ahead of
    // it are ignored.
    if (!sawSvg) continue;
    if (shapes.size() >= kMaxPictureShapes) return fail("the picture has too many shapes");
    // A shape without a fill attribute is black, as SVG has it, whereas "none" or a colour
    // SvgColour does not know leaves it unfilled. A missing stroke means no outline.
    const auto fillText = a.count("fill") ? a.at("fill") : std::string("#000000");
    const auto fill = SvgColour(fillText);
    const auto stroke = a.count("stroke") ? SvgColour(a.at("stroke")) : std::nullopt;
    const double strokeWidth = SvgNumber(a, "stroke-width").value_or(1);
    // One alpha covers the whole shape, outline included: opacity 0.5 with fill-opacity 0.5 gives
    // 0.25.
    const double opacity = std::clamp(SvgNumber(a, "opacity").value_or(1) * SvgNumber(a, "fill-opacity").value_or(1), 0.0, 1.0);
    // Pictures are drawn y down; sprites are y up.
    auto X = [&](double x) { return x - minX; };
    // With viewBox "0 10 20 40", y 10 is the top edge and becomes 40, and y 50 is the bottom edge
    // and becomes 0.
    auto Y = [&](double y) { return height - (y - minY); };
    nlohmann::json s;
    if (element == "rect") {
      const double x = SvgNumber(a, "x").value_or(0), y = SvgNumber(a, "y").value_or(0);
      const double w = SvgNumber(a, "width").value_or(0), h = SvgNumber(a, "height").value_or(0);
      if (!(w > 0) || !(h > 0)) continue;
      // The sprite rectangle starts at its lower edge, which is y + h in the drawing: with height
      // 24, y 4 and h 6 it starts at 24 - 10 = 14.
      s = {{"type", "rect"}, {"rect", {X(x), Y(y + h), w, h}}};
      const double rx = SvgNumber(a, "rx").value_or(SvgNumber(a, "ry").value_or(0));
      // Capped at half the shorter side: a 10 by 4 rectangle with rx 3 gets radius 2. ry is used
      // only when rx is missing.
      if (rx > 0) s["radius"] = std::min({rx, w / 2, h / 2});
    } else if (element == "circle") {
      const double r = SvgNumber(a, "r").value_or(0);
      if (!(r > 0)) continue;
      s = {{"type", "circle"}, {"center", {X(SvgNumber(a, "cx").value_or(0)), Y(SvgNumber(a, "cy").value_or(0))}}, {"radius", r}};
    } else if (element == "ellipse") {
      const double rx = SvgNumber(a, "rx").value_or(0), ry = SvgNumber(a, "ry").value_or(0);
      if (!(rx > 0) || !(ry > 0)) continue;
      s = {{"type", "ellipse"},
           {"center", {X(SvgNumber(a, "cx").value_or(0)), Y(SvgNumber(a, "cy").value_or(0))}},
           {"radii", {rx, ry}}};
    } else if (element == "polygon" || element == "polyline" || element == "line") {
      std::vector<double> v;
      if (element == "line")
        v = {SvgNumber(a, "x1").value_or(0), SvgNumber(a, "y1").value_or(0), SvgNumber(a, "x2").value_or(0),
             SvgNumber(a, "y2").value_or(0)};
      else if (a.count("points"))
        v = SvgNumberList(a.at("points"));
      nlohmann::json points = nlohmann::json::array();
      // Takes the numbers in pairs; an odd one at the end is left out, so five numbers make two
      // points.
      for (size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({X(v[i]), Y(v[i + 1])});
      if (element == "polygon") {
        if (points.size() < 3) continue;
        s = {{"type", "polygon"}, {"points", points}};
      } else {
        // Lines draw with their stroke only.
        if (points.size() < 2 || !stroke) continue;
        s = {{"type", "polyline"}, {"points", points}, {"width", strokeWidth}, {"fill", *stroke}};
        if (opacity < 1) s["alpha"] = opacity;
        // Stored here and not at the end of the loop, where the stroke would become an outline and
        // the fill would be added.
        shapes.push_back(std::move(s));
        continue;
      }
    } else {
      continue;  // groups, titles and what this reader does not draw
    }
    // With neither colour there is nothing to draw, and storing the shape would let a picture
    // without visible parts pass the empty test below.
    if (!fill && !stroke) continue;
    if (fill) s["fill"] = *fill;
    if (stroke && strokeWidth > 0) s["outline"] = {{"color", *stroke}, {"width", strokeWidth}};
    if (opacity < 1) s["alpha"] = opacity;
    shapes.push_back(std::move(s));
  }
  if (!sawSvg) return fail("not an SVG picture");
  if (!(width > 0) || !(height > 0)) return fail("the picture has no size");
  if (shapes.empty()) return fail("the picture draws nothing this reader knows");
  try {
    // The size is the drawing's own width and height and the pivot its centre. Parse may throw on
    // a description it refuses, which becomes an ordinary failure with its message as the reason.
    return engine::Sprite::Parse({{"size", {width, height}}, {"pivot", {0.5, 0.5}}, {"shapes", shapes}},
                                 "picture " + name, name);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

// ---------------- settings ----------------

void PayMono::SetDiskCacheDir(std::optional<fs::path> dir) {
  // Passing nothing or an empty path turns the file cache off, as Keep and FromDisk both skip an
  // empty folder.
  PayIconDirSetting() = std::move(dir);
  PayIconDirSet() = true;
}

fs::path PayMono::DiskCacheDir() {
  if (PayIconDirSet()) return PayIconDirSetting().value_or(fs::path());
  return engine::UserDataDir() / "pay_icons";
}

std::string PayMono::RequestUrl(const std::string& url) {
  // The mark is looked for anywhere in the text, not just at its start.
  if (url.find("://") != std::string::npos) return url;
  return defaultScheme + url;
}

// ---------------- the component ----------------

PayMono* PayMono::Instance() {
  // The new component is not returned directly: Awake fills instance_, and this reads it back.
  // Without a current world there is no place for the host object, so callers must expect null.
  if (PayMono* existing = instance_.Get()) return existing;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* host = world->CreateObject("PayMono");
  world->DontDestroyOnLoad(host);
  host->AddComponent<PayMono>();
  return instance_.Get();
}

void PayMono::Awake() {
  // The first component to wake stays the instance; a later one does not replace it.
  if (!instance_.Get()) instance_ = this;
  if (gameObject()) engine::DontDestroyOnLoad(gameObject());
}

void PayMono::OnDestroy() {
  // Waiting callbacks are dropped without being called. A later component that never became the
  // instance must not clear the handle, hence the comparison.
  waiting_.clear();
  if (instance_.Get() == this) instance_.Reset();
}

void PayMono::LoadPayIcon(const std::string& url, ui::GLoader* gLoader) {
  LoadImageFromURL(url, gLoader);
}

void PayMono::LoadPayIcon(const std::string& url, PictureCallback callback) {
  LoadImageFromURL(url, std::move(callback));
}

void PayMono::LoadImageFromURL(const std::string& url, ui::GLoader* gLoader) {
  if (!gLoader) return;
  // The download may outlast the loader, so the callback holds a weak pointer and does nothing
  // once the loader is gone. The loader is given the sprite's name, under which the picture is
  // registered by then.
  std::weak_ptr<ui::GObject> weak = gLoader->weak_from_this();
  LoadImageFromURL(url, [weak](const engine::Sprite& picture) {
    if (auto loader = weak.lock()) static_cast<ui::GLoader*>(loader.get())->SetURL(picture.name);
  });
}

void PayMono::LoadImageFromURL(const std::string& url, PictureCallback callback) {
  if (url.empty()) return;
  if (auto it = memory_.find(url); it != memory_.end()) {
    if (const engine::Sprite* s = engine::Sprite::TryLoad(it->second)) {
      if (callback) callback(*s);
      return;
    }
    // The name is known but its sprite is no longer registered, so the entry goes and the request
    // continues with the file and then the network.
    memory_.erase(it);
  }
  if (const engine::Sprite* s = FromDisk(url)) {
    if (callback) callback(*s);
    return;
  }
  // An existing entry means a download is under way, and joining its list is enough. This holds
  // only because each outcome reaches Deliver, which removes the entry; one left behind would make
  // later requests for the address wait forever.
  auto [slot, first] = waiting_.try_emplace(url);
  slot->second.push_back(std::move(callback));
  if (!first) return;  // already on its way
  ++downloads_;
  // The answer may come after the component is destroyed; the handle then gives null and the
  // answer is ignored.
  engine::Handle<PayMono> self = this;
  engine::Http::Get(RequestUrl(url), kPictureTimeoutSeconds, [self, url](const engine::HttpResponse& r) {
    PayMono* mono = self.Get();
    if (!mono) return;
    if (r.errorKind != engine::HttpError::None || !r.Ok()) {
      const std::string why = !r.error.empty() ? r.error : "HTTP status " + std::to_string(r.status);
      engine::Debug::LogError("Error: " + why);
      // Without a picture Deliver just clears the queue, so the callbacks are not run and the next
      // request for this address starts a new download.
      mono->Deliver(url, nullptr);
      return;
    }
    std::string error;
    const engine::Sprite* picture = mono->Keep(url, r.body, error);
    if (!picture) engine::Debug::LogError("Error: " + error + " (" + url + ")");
    mono->Deliver(url, picture);
  });
}

void PayMono::Deliver(const std::string& url, const engine::Sprite* picture) {
  auto it = waiting_.find(url);
  if (it == waiting_.end()) return;
  // The list is taken out and its entry erased before a callback runs, since a callback may
  // request pictures again and so change waiting_.
  std::vector<PictureCallback> callbacks = std::move(it->second);
  waiting_.erase(it);
  if (!picture) return;
  // Copied because the pointer may not stay valid while callbacks load further pictures.
  const std::string name = picture->name;
  for (PictureCallback& cb : callbacks) {
    // A callback may load more pictures; look the sprite up again for each.
    if (const engine::Sprite* s = engine::Sprite::TryLoad(name); s && cb) cb(*s);
  }
}

const engine::Sprite* PayMono::Keep(const std::string& url, const std::string& svg, std::string& error) {
  const std::string name = SpriteNameFor(url);
  std::optional<engine::Sprite> sprite = DecodePicture(svg, name, &error);
  if (!sprite) return nullptr;
  // Registered and remembered before the file is written, so a disk failure costs only a warning
  // and the picture still shows.
  const engine::Sprite& kept = engine::Sprite::Add(std::move(*sprite));
  memory_[url] = name;
  const fs::path dir = DiskCacheDir();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / (PayIconKey(url) + ".svg");
    // Written under a temporary name and renamed when complete, so an interrupted write leaves no
    // half picture under the name FromDisk reads.
    const fs::path temp = dir / (PayIconKey(url) + ".svg.part");
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << svg;
    // Closing flushes, so the stream test that follows also sees errors from the last write.
    out.close();
    if (out) fs::rename(temp, file, ec);
    if (!out || ec) {
      fs::remove(temp, ec);
      engine::Debug::LogWarning("the payment picture could not be kept in " + dir.string());
    }
  }
  return &kept;
}

const engine::Sprite* PayMono::FromDisk(const std::string& url) {
  const fs::path dir = DiskCacheDir();
  if (dir.empty()) return nullptr;
  const fs::path file = dir / (PayIconKey(url) + ".svg");
  std::error_code ec;
  // An oversized file is turned away before it is read into memory. When the size cannot be read,
  // file_size returns the largest value, which fails the same test.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxPictureBytes) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string name = SpriteNameFor(url);
  std::string error;
  std::optional<engine::Sprite> sprite = DecodePicture(text.str(), name, &error);
  if (!sprite) {
    // A kept file that no longer reads is fetched again.
    fs::remove(file, ec);
    return nullptr;
  }
  const engine::Sprite& kept = engine::Sprite::Add(std::move(*sprite));
  // Later requests in this run are answered from memory without reading the file again.
  memory_[url] = name;
  return &kept;
}

}  // namespace payment
