/*
 * Turns the top dictionary of an XML property list into a map of typed values and answers lookups
 * on it. parse walks the siblings as key and value pairs, sorts each value by its element name and
 * throws at the first structural error, so a partly filled list never gets out. The getters check
 * the kind when a key is read. Both sides share parseNumber, so a number in a string obeys the
 * same rules as a real.
 */
#include "engine/io/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace jb {
namespace {

// The number must fill the text apart from surrounding whitespace: " 1.5 " gives 1.5, while
// "1.5px" stops at the p and fails. On failure `out` is left alone.
bool parseNumber(const std::string& text, double& out) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
  if (*begin == '\0') return false;
  char* end = nullptr;
  // strtod sets errno but never clears it; a stale ERANGE would reject a good number.
  errno = 0;
  double v = std::strtod(begin, &end);
  // strtod also accepts "inf" and "nan", which the finite test turns away.
  if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') return false;
  out = v;
  return true;
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

PropertyList PropertyList::parse(std::string_view xml) {
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result)
    throw PropertyListError("XML error at byte " + std::to_string(result.offset) + ": " + result.description());

  // A missing plist yields a null node whose child() is null too, so the chain needs no check
  // between.
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) dict = doc.child("dict");  // a bare dictionary, as some exporters write
  if (!dict) throw PropertyListError("no <plist><dict> at the top of the file");

  PropertyList list;
  for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (std::string_view(node.name()) != "key")
      throw PropertyListError("<" + std::string(node.name()) + "> at byte " + std::to_string(node.offset_debug()) +
                              " where a <key> was expected");
    std::string key = node.text().get();
    pugi::xml_node valueNode = node.next_sibling();
    while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
    if (!valueNode) throw PropertyListError("key " + quoted(key) + " has no value");

    Value value;
    value.element = valueNode.name();
    value.text = valueNode.text().get();
    if (value.element == "real" || value.element == "integer") {
      // A malformed number fails the whole parse, even if its key is never read; an unrecognised
      // element just stays Kind::Other.
      if (!parseNumber(value.text, value.number))
        throw PropertyListError("key " + quoted(key) + ": <" + value.element + "> \"" + value.text +
                                "\" is not a number");
      value.kind = Value::Kind::Number;
    } else if (value.element == "string") {
      value.kind = Value::Kind::String;
    } else if (value.element == "true" || value.element == "false") {
      value.kind = Value::Kind::Bool;
      value.flag = value.element == "true";
    }
    list.values_[key] = std::move(value);  // a repeated key: the last one wins, as in other readers
    // Steps over the value, so the loop's next_sibling() looks for the next key.
    node = valueNode;
  }
  return list;
}

const PropertyList::Value* PropertyList::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

double PropertyList::number(std::string_view key, double fallback) const {
  const Value* v = find(key);
  if (!v) return fallback;
  switch (v->kind) {
    case Value::Kind::Number: return v->number;
    case Value::Kind::Bool: return v->flag ? 1 : 0;
    case Value::Kind::String: {
      double parsed = 0;
      if (parseNumber(v->text, parsed)) return parsed;
      break;
    }
    // Leaves the switch for the throw below, as does a string that is not a number.
    case Value::Kind::Other: break;
  }
  throw PropertyListError("key " + quoted(key) + " should be a number but is <" + v->element + ">");
}

double PropertyList::requireNumber(std::string_view key) const {
  if (!has(key)) throw PropertyListError("missing key " + quoted(key));
  return number(key, 0);
}

// Nothing is converted here: an integer throws although its text is kept, and an empty string
// element returns empty text, not the fallback.
std::string PropertyList::string(std::string_view key, std::string fallback) const {
  const Value* v = find(key);
  if (!v) return fallback;
  if (v->kind != Value::Kind::String)
    throw PropertyListError("key " + quoted(key) + " should be a <string> but is <" + v->element + ">");
  return v->text;
}

}  // namespace jb
