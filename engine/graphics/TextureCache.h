#pragma once
// Pictures by file name, one Texture each. Naming a picture reads only its size from the file's
// header; its pixels are decoded when first drawn (see Texture). A picture that cannot be found or
// decoded becomes a visible labelled placeholder (and warns once per name), so missing content
// never stops the game.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/graphics/Texture.h"

namespace jb {

class TextureCache {
 public:
  static TextureCache& shared();

  // Never null: a placeholder stands in for a picture that cannot be loaded.
  TexturePtr addImage(std::string_view fileName);
  // True when the file resolves and decodes (does not cache a placeholder).
  bool hasImage(std::string_view fileName);
  // Registers a texture made in memory (labels, render targets) under a name.
  void add(const std::string& name, TexturePtr texture);
  TexturePtr find(std::string_view name) const;
  void removeTextureForKey(std::string_view fileName);
  void removeAll();
  size_t size() const { return textures_.size(); }

  // The placeholder picture: a pink card with a cross and the missing name.
  static TexturePtr makePlaceholder(const std::string& name);
  // A shared 2 x 2 white texture for solid colour quads.
  static TexturePtr white();

 private:
  std::unordered_map<std::string, TexturePtr> textures_;
};

}  // namespace jb
