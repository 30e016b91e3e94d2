#pragma once
// Reads the top-level dictionary of an XML property list (the format particle designers export):
// <plist><dict><key>name</key><real>1.5</real> ... </dict></plist>. Scalars only; nested arrays
// and dictionaries are kept as "other" so a reader can say what it found instead of guessing.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jb {

class PropertyListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PropertyList {
 public:
  struct Value {
    enum class Kind { Number, String, Bool, Other };
    Kind kind = Kind::Other;
    double number = 0;
    bool flag = false;
    std::string text;  // the element's text (numbers keep their spelling too)
    std::string element;  // "real", "integer", "string", ...
  };

  // Throws PropertyListError: "XML error at byte N: ..." or a description of a bad structure.
  static PropertyList parse(std::string_view xml);

  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  const Value* find(std::string_view key) const;
  // A number (a <real>, an <integer>, <true/>/<false/> as 1/0, or a <string> that holds only a
  // number); `fallback` when the key is absent. Throws when the key holds something else.
  double number(std::string_view key, double fallback) const;
  // As number(), but a missing key throws "missing key ...".
  double requireNumber(std::string_view key) const;
  // The text of a <string>; `fallback` when absent. Throws when the key holds a non-string.
  std::string string(std::string_view key, std::string fallback = {}) const;
  size_t size() const { return values_.size(); }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace jb
