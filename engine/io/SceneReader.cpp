/*
 * Turns the JSON text of a scene into a tree of nodes, or throws a ContentError that starts with
 * the file's name. Loading finds and reads the file, then hands its text to the parsing step,
 * which checks the wrapper and passes the root object to a recursive builder. The builder carries
 * a path such as root.children[2] down the tree, so that an error tells where it arose. An error
 * in one node abandons the whole tree; no partial scene is returned.
 */
#include "engine/io/SceneReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"

namespace jb {
namespace {

using Json = nlohmann::json;

// Deeper trees than this are surely broken files, and would only exhaust the stack.
constexpr int kDeepest = 128;

const char* typeName(const Json& v) { return v.type_name(); }

// Keeps only the file's name, for its messages, so one const object serves the whole recursion.
class Builder {
 public:
  explicit Builder(const std::string& file) : file_(file) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw ContentError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Only an absent key gives the fallback: a null or a quoted number such as "12" fails. Whole
  // numbers are accepted as well as fractions.
  float number(const Json& node, const char* key, float fallback, const std::string& where) const {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_number())
      fail(where, std::string("\"") + key + "\" should be a number but is " + typeName(*it));
    const double v = it->get<double>();
    if (!std::isfinite(v)) fail(where, std::string("\"") + key + "\" is not a finite number");
    return float(v);
  }

  // Builds one node and, through itself, everything below it. The root has depth 0, so a node at
  // depth 128 is still built and one at 129 fails. `needsName` is false for the root alone.
  NodePtr build(const Json& object, const std::string& where, int depth, bool needsName) const {
    if (!object.is_object()) fail(where, std::string("a node should be an object but is ") + typeName(object));
    if (depth > kDeepest) fail(where, "nodes nested deeper than " + std::to_string(kDeepest));
    auto node = Node::create();
    if (auto name = object.find("name"); name != object.end()) {
      if (!name->is_string()) fail(where, std::string("\"name\" should be a string but is ") + typeName(*name));
      node->setName(name->get<std::string>());
    } else if (needsName) {
      fail(where, "a child without a \"name\"");
    }
    // Errors below name the node by its name when it has one: "root/Node_3".
    const std::string here = node->getName().empty() ? where : where + " (\"" + node->getName() + "\")";
    node->setPosition(number(object, "x", 0, here), number(object, "y", 0, here));
    node->setScale(number(object, "scaleX", 1, here), number(object, "scaleY", 1, here));
    node->setRotation(number(object, "rotation", 0, here));
    if (auto children = object.find("children"); children != object.end()) {
      if (!children->is_array())
        fail(here, std::string("\"children\" should be an array but is ") + typeName(*children));
      // A child gets the path without this node's name, so a path holds indices only:
      // root.children[2].children[0] is the first child of the root's third. Children are added in
      // array order.
      for (size_t i = 0; i < children->size(); ++i)
        node->addChild(build((*children)[i], where + ".children[" + std::to_string(i) + "]", depth + 1, true));
    }
    return node;
  }

 private:
  // A reference, not a copy: the string must outlive the builder, as loadFromString's parameter
  // does.
  const std::string& file_;
};

}  // namespace

NodePtr SceneReader::load(const std::string& fileName) {
  auto& files = FileUtils::shared();
  const std::string path = files.fullPathForFilename(fileName);
  if (path.empty()) throw ContentError(fileName + ": scene file not found on the search paths");
  std::optional<std::string> text = FileUtils::readFile(path);
  if (!text) throw ContentError(fileName + ": cannot read " + path);
  return loadFromString(*text, fileName);
}

NodePtr SceneReader::loadFromString(std::string_view text, const std::string& fileName) {
  Builder builder(fileName);
  // A byte-order mark some editors put in front of UTF-8 text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Lead with where it broke, in the terms an editor shows (line and column), then nlohmann's
    // own words without its exception id and its own repeat of the position.
    std::string what = e.what();
    if (auto bracket = what.find("] "); what.starts_with("[") && bracket != std::string::npos)
      what = what.substr(bracket + 2);
    // Stands alone when the message lacks the expected prefix. A byte-order mark removed above is
    // not counted.
    std::string where = "byte " + std::to_string(e.byte);
    if (const std::string prefix = "parse error at "; what.starts_with(prefix)) {
      if (auto colon = what.find(": ", prefix.size()); colon != std::string::npos) {
        where = what.substr(prefix.size(), colon - prefix.size()) + " (" + where + ")";
        what = what.substr(colon + 2);
      }
    }
    throw ContentError(fileName + ": JSON error at " + where + ": " + what);
  } catch (const Json::exception& e) {
    // Valid JSON the parser still cannot hold: a number beyond any double (1e533), say.
    std::string what = e.what();
    if (auto bracket = what.find("] "); what.starts_with("[") && bracket != std::string::npos)
      what = what.substr(bracket + 2);
    throw ContentError(fileName + ": JSON error: " + what);
  }
  if (!doc.is_object())
    throw ContentError(fileName + ": the document should be an object but is " + std::string(typeName(doc)));

  // Looked up before the type and version are checked, so a missing root is reported first.
  auto root = doc.find("root");
  if (root == doc.end()) {
    // A bare node object (no wrapper) is accepted as the root itself.
    if (!doc.contains("type") && (doc.contains("children") || doc.contains("name")))
      return builder.build(doc, "root", 0, false);
    throw ContentError(fileName + ": missing \"root\"");
  }
  // The type and the version may both be left out; they are checked only when present.
  if (auto type = doc.find("type"); type != doc.end()) {
    if (!type->is_string() || type->get<std::string>() != kType)
      throw ContentError(fileName + ": \"type\" should be \"" + std::string(kType) + "\" but is " + type->dump());
  }
  if (auto version = doc.find("version"); version != doc.end()) {
    if (!version->is_number_integer())
      throw ContentError(fileName + ": \"version\" should be a whole number but is " + version->dump());
    // Only a newer version is refused; 1 or anything lower is read.
    if (version->get<long long>() > kVersion)
      throw ContentError(fileName + ": version " + version->dump() + " is newer than this game reads (" +
                         std::to_string(kVersion) + ")");
  }
  return builder.build(*root, "root", 0, false);
}

}  // namespace jb
