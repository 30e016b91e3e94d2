#include "engine/text/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/RenderQueue.h"
#include "engine/platform/View.h"
#include "engine/text/Composite.h"
#include "engine/text/Utf8.h"

namespace jb {
namespace {

using utf8::decodeAt;

size_t utf8Length(unsigned char lead) { return utf8::length(lead); }

// Byte length of the first `count` characters of `text` (stops at the end).
size_t bytesOfCharacters(const std::string& text, size_t from, int count) {
  size_t pos = from;
  for (int i = 0; i < count && pos < text.size(); ++i) pos += utf8Length(static_cast<unsigned char>(text[pos]));
  // A sequence cut short by the end of the text can push pos past it; the clamp keeps the length
  // inside the string.
  return std::min(pos, text.size()) - from;
}

// Start of the character before byte position `pos` (pos > from).
size_t previousCharacter(const std::string& text, size_t from, size_t pos) {
  // Continuation bytes look like 10xxxxxx, so stepping back over them stops at the lead byte, or
  // at from.
  size_t p = pos - 1;
  while (p > from && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) --p;
  return p;
}

// Latin letters, digits and signs stick together; a break inside them falls back to a space.
bool isWordCharacter(char32_t c) { return c < 0x80 && c != ' ' && c != '\t'; }

// Closing punctuation that must not begin a line.
bool cannotStartLine(char32_t c) {
  // The ASCII signs count when they follow a Chinese or Japanese character; between two ASCII
  // characters wrapParagraph tests the word rule first.
  static const char32_t kClosing[] = {U'，', U'。', U'！', U'？', U'、', U'；', U'：', U'）', U'」', U'』', U'》',
                                      U'】', U'〕', U'…', U'～', U'ー', U'♡', U',', U'.', U'!', U'?', U';',
                                      U':', U')', U'%'};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

void drawText(SDL_Surface* canvas, const FontSet& fonts, const std::string& text, Color4B colour, int x, int y) {
  if (text.empty() || fonts.empty()) return;
  SDL_Surface* rgba = fonts.render(text, SDL_Color{colour.r, colour.g, colour.b, colour.a});
  if (!rgba) return;
  compositeOver(canvas, rgba, x, y);
  SDL_FreeSurface(rgba);
}

}  // namespace

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  auto label = std::make_shared<Label>();
  label->text_ = text;
  label->fontFile_ = fontFile;
  label->fontSize_ = fontSize;
  label->dimensions_ = dimensions;
  label->hAlign_ = hAlign;
  label->vAlign_ = vAlign;
  // The fields above are set directly so that the text is laid out once, not once per setter.
  label->relayout();
  return label;
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

int Label::scaledPx(float designUnits) const {
  // Rounds to whole pixels: 2.5 units at a scale factor of 1.5 are 3.75, so 4 pixels.
  return int(std::lround(designUnits * View::shared().contentScaleFactor()));
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setFontFile(const std::string& fontFile) {
  if (fontFile == fontFile_) return;
  fontFile_ = fontFile;
  // Makes relayout fetch the fonts again; without it the text would be measured with the old one.
  fontDirty_ = true;
  relayout();
}

void Label::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  fontDirty_ = true;
  relayout();
}

void Label::setShrinkToFit(float width) {
  width = std::max(0.0f, width);
  if (width == shrinkWidth_) return;
  shrinkWidth_ = width;
  relayout();
}

void Label::setTextColor(Color4B colour) {
  if (colour == textColour_) return;
  textColour_ = colour;
  // Colour does not change any measurement, so the lines and size stand and only the texture is
  // made again.
  textureDirty_ = true;
}

void Label::setHorizontalAlignment(TextHAlignment align) {
  if (align == hAlign_) return;
  hAlign_ = align;
  relayout();
}

void Label::setVerticalAlignment(TextVAlignment align) {
  if (align == vAlign_) return;
  vAlign_ = align;
  relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  relayout();
}

void Label::setWidth(float width) { setDimensions(width, dimensions_.height); }
void Label::setHeight(float height) { setDimensions(dimensions_.width, height); }

void Label::setDimensions(float width, float height) {
  // Negative sizes become 0, the value that means no wrapping or no fixed height.
  Size d{std::max(0.0f, width), std::max(0.0f, height)};
  if (d == dimensions_) return;
  dimensions_ = d;
  relayout();
}

void Label::setLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  relayout();
}

float Label::getLineHeight() const {
  if (fonts_.empty()) return 0;
  return float(fonts_.lineSkip() + scaledPx(lineSpacing_)) / View::shared().contentScaleFactor();
}

std::vector<std::string> Label::getLines() const {
  std::vector<std::string> lines;
  for (const Line& line : lines_) lines.push_back(line.text);
  return lines;
}

void Label::enableOutline(Color4B colour, float size) {
  // A size of zero or less turns the outline off.
  const bool on = size > 0;
  if (on == outline_ && colour == outlineColour_ && size == outlineSize_) return;
  outline_ = on;
  outlineColour_ = colour;
  outlineSize_ = on ? size : 0;
  fontDirty_ = true;
  relayout();
}

void Label::enableShadow(Color4B colour, Size offset) {
  if (shadow_ && colour == shadowColour_ && offset == shadowOffset_) return;
  shadow_ = true;
  shadowColour_ = colour;
  shadowOffset_ = offset;
  // The offset is part of the block size, so a shadow changes the layout as well as the picture.
  relayout();
}

void Label::disableEffects() {
  if (!outline_ && !shadow_) return;
  outline_ = shadow_ = false;
  outlineSize_ = 0;
  fontDirty_ = true;
  relayout();
}

void Label::wrapParagraph(const FontSet& fonts, const std::string& text, int wrapPx) {
  if (text.empty() || wrapPx <= 0) {
    lines_.push_back({text, fonts.width(text)});
    return;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    const int count = fonts.fit(text.substr(pos), wrapPx);
    size_t cut = bytesOfCharacters(text, pos, count);
    if (pos + cut < text.size()) {
      if (cut == 0) cut = utf8Length(static_cast<unsigned char>(text[pos]));  // one glyph wider than the box
      // The measured fit and the rendered width can differ by a pixel or two.
      while (cut > utf8Length(static_cast<unsigned char>(text[pos])) && fonts.width(text.substr(pos, cut)) > wrapPx)
        cut = previousCharacter(text, pos, pos + cut) - pos;
      size_t end = pos + cut;
      if (end < text.size()) {
        const size_t last = previousCharacter(text, pos, end);
        if (isWordCharacter(decodeAt(text, end)) && isWordCharacter(decodeAt(text, last))) {
          // Inside a Latin word: break at the last space of the line, when there is one.
          size_t space = text.rfind(' ', end - 1);
          if (space != std::string::npos && space > pos) end = space + 1;
        } else if (cannotStartLine(decodeAt(text, end)) && last > pos) {
          end = last;  // carry the last character down with the punctuation
        }
      }
      cut = end - pos;
    }
    std::string line = text.substr(pos, cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines_.push_back({line, fonts.width(line)});
    pos += cut;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
}

bool Label::layoutLines(const FontSet& fonts, int outlinePx) {
  lines_.clear();
  const int wrapPx = scaledPx(dimensions_.width);
  size_t start = 0;
  while (true) {
    size_t newline = text_.find('\n', start);
    wrapParagraph(fonts, text_.substr(start, newline == std::string::npos ? std::string::npos : newline - start), wrapPx);
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  if (shrinkWidth_ <= 0) return true;
  int widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.widthPx);
  const int n = int(lines_.size());
  const int height = (n - 1) * (fonts.lineSkip() + scaledPx(lineSpacing_)) + fonts.height();
  return widest + 2 * outlinePx <= scaledPx(shrinkWidth_) &&
         (dimensions_.height <= 0 || height + 2 * outlinePx <= scaledPx(dimensions_.height));
}

void Label::relayout() {
  textureDirty_ = true;
  const int px = std::max(1, scaledPx(fontSize_));
  const int outlinePx = outline_ ? std::max(1, scaledPx(outlineSize_)) : 0;
  auto openFonts = [&](int size) {
    fonts_ = FontCache::shared().fontSet(fontFile_, size);
    outlineFonts_ = outline_ ? FontCache::shared().fontSet(fontFile_, size, outlinePx) : FontSet();
  };
  // A shrunk label holds the smaller fonts: start again from the real size.
  if (fontDirty_ || displayedSize_ != fontSize_) openFonts(px);
  fontDirty_ = false;
  displayedSize_ = fontSize_;
  lines_.clear();
  blockWidthPx_ = blockHeightPx_ = 0;
  textWidth_ = 0;
  const float scale = View::shared().contentScaleFactor();
  if (fonts_.empty() || text_.empty()) {
    setContentSize(dimensions_);
    return;
  }
  const int o = !outlineFonts_.empty() ? scaledPx(outlineSize_) : 0;
  if (!layoutLines(fonts_, o) && px > 1) {
    // The largest size that fits; fonts come from the cache, so the search costs only measuring.
    int lo = std::max(1, px / 2), hi = px - 1, best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const FontSet trial = FontCache::shared().fontSet(fontFile_, mid);
      if (!trial.empty() && layoutLines(trial, o)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    openFonts(best);
    if (fonts_.empty()) {
      openFonts(px);
      best = px;
    }
    layoutLines(fonts_, o);
    displayedSize_ = float(best) / scale;
  }
  const int wrapPx = scaledPx(dimensions_.width);
  int widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.widthPx);
  const int n = int(lines_.size());
  const int advance = fonts_.lineSkip() + scaledPx(lineSpacing_);
  const int textHeight = std::max(0, (n - 1) * advance + fonts_.height());
  const int innerWidth = std::max(widest, wrapPx);
  const int sx = shadow_ ? scaledPx(shadowOffset_.width) : 0, sy = shadow_ ? -scaledPx(shadowOffset_.height) : 0;
  blockWidthPx_ = innerWidth + 2 * o + std::abs(sx);
  blockHeightPx_ = textHeight + 2 * o + std::abs(sy);
  textWidth_ = float(widest + 2 * o + std::abs(sx)) / scale;
  Size size{dimensions_.width > 0 ? dimensions_.width : blockWidthPx_ / scale,
            dimensions_.height > 0 ? dimensions_.height : blockHeightPx_ / scale};
  setContentSize(size);
}

void Label::render() {
  textureDirty_ = false;
  texture_.reset();
  if (fonts_.empty() || blockWidthPx_ <= 0 || blockHeightPx_ <= 0) return;
  if (std::all_of(lines_.begin(), lines_.end(), [](const Line& l) { return l.text.empty(); })) return;
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, blockWidthPx_, blockHeightPx_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas) return;
  SDL_FillRect(canvas, nullptr, 0);
  const int o = !outlineFonts_.empty() ? scaledPx(outlineSize_) : 0;
  const int sx = shadow_ ? scaledPx(shadowOffset_.width) : 0, sy = shadow_ ? -scaledPx(shadowOffset_.height) : 0;
  const int left = o + std::max(0, -sx), top = o + std::max(0, -sy);
  const int innerWidth = blockWidthPx_ - 2 * o - std::abs(sx);
  const int advance = fonts_.lineSkip() + scaledPx(lineSpacing_);
  const Color4B fill{textColour_.r, textColour_.g, textColour_.b, 255};
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    int x = left;
    if (hAlign_ == TextHAlignment::Center) x += (innerWidth - line.widthPx) / 2;
    if (hAlign_ == TextHAlignment::Right) x += innerWidth - line.widthPx;
    const int y = top + int(i) * advance;
    if (shadow_) drawText(canvas, fonts_, line.text, shadowColour_, x + sx, y + sy);
    if (!outlineFonts_.empty()) drawText(canvas, outlineFonts_, line.text, outlineColour_, x - o, y - o);
    drawText(canvas, fonts_, line.text, fill, x, y);
  }
  texture_ = std::make_shared<Texture>("<label>", canvas);
}

const TexturePtr& Label::getTexture() {
  if (textureDirty_) render();
  return texture_;
}

void Label::draw(RenderQueue& queue, const Affine& world, float opacity) {
  if (opacity <= 0 || text_.empty()) return;
  const TexturePtr& texture = getTexture();
  if (!texture) return;
  const float scale = View::shared().contentScaleFactor();
  const Size content = getContentSize();
  const float w = texture->pixelWidth() / scale, h = texture->pixelHeight() / scale;
  // The text block's inner rectangle (without outline and shadow) is what aligns in the box.
  const float o = !outlineFonts_.empty() ? scaledPx(outlineSize_) / scale : 0;
  const float sx = shadow_ ? scaledPx(shadowOffset_.width) / scale : 0, sy = shadow_ ? scaledPx(shadowOffset_.height) / scale : 0;
  const float padLeft = o + std::max(0.0f, -sx), padBottom = o + std::max(0.0f, -sy);
  const float innerW = w - 2 * o - std::abs(sx), innerH = h - 2 * o - std::abs(sy);
  float x0 = 0, y0 = 0;
  if (dimensions_.width > 0) {
    float innerX = 0;
    if (hAlign_ == TextHAlignment::Center) innerX = (content.width - innerW) / 2;
    if (hAlign_ == TextHAlignment::Right) innerX = content.width - innerW;
    x0 = innerX - padLeft;
  }
  if (dimensions_.height > 0) {
    float innerY = content.height - innerH;  // top
    if (vAlign_ == TextVAlignment::Center) innerY = (content.height - innerH) / 2;
    if (vAlign_ == TextVAlignment::Bottom) innerY = 0;
    y0 = innerY - padBottom;
  }
  const Vec2 corners[4] = {world.apply({x0, y0}), world.apply({x0 + w, y0}), world.apply({x0 + w, y0 + h}),
                           world.apply({x0, y0 + h})};
  static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color3B tint = getColor();
  const Color4B colour{tint.r, tint.g, tint.b, uint8_t(std::lround(opacity * textColour_.a))};
  queue.addQuad(texture.get(), corners, kUv, colour);
}

}  // namespace jb
