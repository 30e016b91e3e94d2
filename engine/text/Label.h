#pragma once
// A line or block of text drawn with a TrueType font.
//
// Sizes are in design units. The glyphs are rasterised at fontSize x content scale factor pixels,
// so text is as crisp as the pictures. The content size is the measured size of the text (the
// box, when dimensions are set), known right after every change, because the game lays pieces out
// by a label's width and height as soon as it sets the text. The texture itself is made lazily,
// once per change, when the label is first drawn (or asked for it); nothing is rendered per frame.
//
// Text is UTF-8; "\n" breaks a line. It is set in the label's font, behind the Latin face when the
// font cache has one (each character from the first face that has it: FontSet). With a wrap width, lines break at spaces between Latin words
// and between any two Chinese or Japanese characters, never before closing punctuation.
//
// Colours: the text colour is baked into the texture; the node colour (Node::setColor) and the
// opacity tint it when drawn, so white text turned black with setColor is black.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontSet.h"

namespace jb {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
 public:
  // `dimensions` is the box in design units: width 0 = no wrapping, height 0 = as tall as the text.
  static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                              Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                              TextVAlignment vAlign = TextVAlignment::Top);
  Label();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& displayedText() const override { return text_; }

  void setFontFile(const std::string& fontFile);
  const std::string& getFontFile() const { return fontFile_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }

  // Text that must fit a piece (a button, a dialog's line) whatever the language: when it is wider
  // than `width` design units (or, with a box height, taller than the box), it is set in the
  // largest smaller size that fits, down to half the font size; 0 turns it off. With a wrap width
  // the text wraps first and shrinks only when its lines still do not fit.
  void setShrinkToFit(float width);
  float getShrinkToFit() const { return shrinkWidth_; }
  // The size the text is set in: the font size, or less when it was shrunk to fit.
  float getDisplayedFontSize() const { return displayedSize_; }

  // The glyph colour; its alpha multiplies the opacity when drawn.
  void setTextColor(Color4B colour);
  void setTextColor(Color3B colour) { setTextColor(Color4B{colour.r, colour.g, colour.b, 255}); }
  Color4B getTextColor() const { return textColour_; }

  void setHorizontalAlignment(TextHAlignment align);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlignment align);
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
  void setAlignment(TextHAlignment h, TextVAlignment v);

  // Wrap width in design units; 0 = lines only break at "\n".
  void setWidth(float width);
  float getWidth() const { return dimensions_.width; }
  // Box height; 0 = as tall as the text.
  void setHeight(float height);
  float getHeight() const { return dimensions_.height; }
  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }

  // Extra space between lines in design units (may be negative).
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return lineSpacing_; }
  // Distance from one line's top to the next line's, in design units.
  float getLineHeight() const;
  int getStringNumLines() const { return int(lines_.size()); }
  // The text of each laid-out line, after wrapping.
  std::vector<std::string> getLines() const;
  // The widest laid-out line in design units: in a box set wider, the part the text takes.
  float getTextWidth() const { return textWidth_; }

  // An outline around the glyphs, `size` in design units (drawn at size x scale pixels).
  void enableOutline(Color4B colour, float size = 1);
  // A hard copy of the text behind it, moved by `offset` design units (x right, y up).
  void enableShadow(Color4B colour = {0, 0, 0, 128}, Size offset = {2, -2});
  void disableEffects();

  // The rendered text (null for empty text or when no font could be opened). Renders first when
  // something changed since the last render.
  const TexturePtr& getTexture();

  void draw(RenderQueue& queue, const Affine& world, float opacity) override;

 private:
  struct Line {
    std::string text;
    int widthPx = 0;
  };
  // Breaks the text into lines and sets the content size; the texture is made again on next use.
  void relayout();
  void render();
  void wrapParagraph(const FontSet& fonts, const std::string& paragraph, int wrapPx);
  // Lays the text out in `fonts`; true when it fits the shrink width and the box height (always,
  // when shrinking is off).
  bool layoutLines(const FontSet& fonts, int outlinePx);
  int scaledPx(float designUnits) const;

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 12;
  float shrinkWidth_ = 0;
  float displayedSize_ = 12;
  Color4B textColour_{255, 255, 255, 255};
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  Size dimensions_;
  float lineSpacing_ = 0;
  bool outline_ = false;
  Color4B outlineColour_{0, 0, 0, 255};
  float outlineSize_ = 0;
  bool shadow_ = false;
  Color4B shadowColour_{0, 0, 0, 128};
  Size shadowOffset_;

  FontSet fonts_, outlineFonts_;
  bool fontDirty_ = true;
  std::vector<Line> lines_;
  // The text block in pixels (lines, outline and shadow included).
  int blockWidthPx_ = 0, blockHeightPx_ = 0;
  float textWidth_ = 0;
  TexturePtr texture_;
  bool textureDirty_ = true;
};

}  // namespace jb
