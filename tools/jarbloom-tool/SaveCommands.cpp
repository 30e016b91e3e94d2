// save dump / get / set: looking into and editing a saved game.
//
// Values are printed as the store holds them ("true"/"false", decimal numbers, the text); in
// text, a backslash, tab, line feed and carriage return are printed as \\, \t, \n and \r so that
// every key stays on one line. `save set` takes its VALUE literally.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/data/SaveKeys.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFolderLock.h"
#include "tools/jarbloom-tool/ToolCommands.h"

namespace keys = jarbloom::keys;

namespace jbtool {

namespace {

constexpr int kBadInput = 1;
constexpr int kStoreRefused = 3;

std::string escaped(const std::string& v) {
  std::string out;
  for (char c : v) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// A store opened by the tool, with the folder's lock when it writes.
struct OpenedStore {
  std::unique_ptr<jb::SaveFolderLock> lock;
  std::unique_ptr<jb::KeyValueStore> store;
  explicit operator bool() const { return store != nullptr; }
  jb::KeyValueStore* operator->() const { return store.get(); }
  jb::KeyValueStore& operator*() const { return *store; }
};

// Opens the saved game in `dir`, or explains why not. Reading opens it read-only and changes
// nothing in the folder, not even a damaged store, whose recovery is the game's. Reading a
// directory without a saved game is an error rather than a new empty store; `save set` may start a
// store in an existing directory (to prepare a save before the first launch), but never creates
// the directory, so a mistyped path changes nothing, and is refused while a game runs on it.
OpenedStore openStore(const std::string& dir, bool forWriting) {
  const bool mayCreate = forWriting;
  namespace fs = std::filesystem;
  if (mayCreate && !fs::is_directory(dir)) {
    std::fprintf(stderr, "jarbloom-tool: %s is not a directory\n", dir.c_str());
    exitCode() = kBadInput;
    return {};
  }
  if (!mayCreate && !fs::exists(jb::KeyValueStore::fileIn(dir))) {
    std::fprintf(stderr, "jarbloom-tool: no saved game in %s (no %s)\n", dir.c_str(),
                 jb::KeyValueStore::fileIn(dir).filename().c_str());
    exitCode() = kBadInput;
    return {};
  }
  OpenedStore opened;
  try {
    if (forWriting) opened.lock = std::make_unique<jb::SaveFolderLock>(dir);
    opened.store = std::make_unique<jb::KeyValueStore>(
        dir, forWriting ? jb::StoreAccess::Edit : jb::StoreAccess::Inspect);
    return opened;
  } catch (const jb::DamagedStoreError& e) {
    std::fprintf(stderr, "jarbloom-tool: %s\n", e.what());
    exitCode() = kBadInput;
  } catch (const jb::StoreInUseError& e) {
    std::fprintf(stderr, "jarbloom-tool: %s; close it first\n", e.what());
    exitCode() = kBadInput;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jarbloom-tool: %s\n", e.what());
    exitCode() = kStoreRefused;
  }
  return {};
}

std::optional<jb::StoreType> parseType(const std::string& name) {
  if (name == "bool") return jb::StoreType::Bool;
  if (name == "int") return jb::StoreType::Int;
  if (name == "float") return jb::StoreType::Float;
  if (name == "text") return jb::StoreType::Text;
  return std::nullopt;
}

jb::StoreType storeTypeOf(keys::Type t) {
  switch (t) {
    case keys::Type::Bool: return jb::StoreType::Bool;
    case keys::Type::Int: return jb::StoreType::Int;
    case keys::Type::Float: return jb::StoreType::Float;
    case keys::Type::Text: return jb::StoreType::Text;
  }
  return jb::StoreType::Text;
}

bool writeValue(jb::KeyValueStore& store, const std::string& key, jb::StoreType type,
                const std::string& value) {
  switch (type) {
    case jb::StoreType::Bool:
      if (value == "true" || value == "1") {
        store.setBool(key, true);
      } else if (value == "false" || value == "0") {
        store.setBool(key, false);
      } else {
        std::fprintf(stderr, "jarbloom-tool: \"%s\" is not a bool (true, false, 1 or 0)\n", value.c_str());
        return false;
      }
      return true;
    case jb::StoreType::Int: {
      errno = 0;
      char* end = nullptr;
      long long n = std::strtoll(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) {
        std::fprintf(stderr, "jarbloom-tool: \"%s\" is not a 32-bit whole number\n", value.c_str());
        return false;
      }
      store.setInt(key, static_cast<int32_t>(n));
      return true;
    }
    case jb::StoreType::Float: {
      errno = 0;
      char* end = nullptr;
      float f = std::strtof(value.c_str(), &end);
      if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(f)) {
        std::fprintf(stderr, "jarbloom-tool: \"%s\" is not a finite number\n", value.c_str());
        return false;
      }
      store.setFloat(key, f);
      return true;
    }
    case jb::StoreType::Text:
      store.setString(key, value);
      return true;
  }
  return false;
}

}  // namespace

void registerSaveCommands(CLI::App& app) {
  auto* save = app.add_subcommand("save", "look into or change a saved game");
  save->require_subcommand(1);

  auto* dump = save->add_subcommand("dump", "every key as key<TAB>type<TAB>value, sorted by key");
  auto dumpDir = std::make_shared<std::string>();
  dump->add_option("DIR", *dumpDir, "save folder (holding save.db)")->required();
  dump->callback([dumpDir] {
    auto store = openStore(*dumpDir, false);
    if (!store) return;
    for (const auto& e : store->entries()) {
      std::printf("%s\t%s\t%s\n", e.key.c_str(), jb::storeTypeName(e.type), escaped(e.value).c_str());
    }
  });

  auto* get = save->add_subcommand("get", "one key's value; exits 1 when the key was never written");
  auto getDir = std::make_shared<std::string>();
  auto getKey = std::make_shared<std::string>();
  get->add_option("DIR", *getDir, "save folder")->required();
  get->add_option("KEY", *getKey, "saved key, e.g. AmountMoney or needgene112")->required();
  get->callback([getDir, getKey] {
    auto store = openStore(*getDir, false);
    if (!store) return;
    for (const auto& e : store->entries()) {
      if (e.key == *getKey) {
        std::printf("%s\n", escaped(e.value).c_str());
        return;
      }
    }
    std::fprintf(stderr, "jarbloom-tool: %s has never been written\n", getKey->c_str());
    exitCode() = kBadInput;
  });

  auto* set = save->add_subcommand(
      "set", "write one key (TYPE bool|int|float|text) and flush; refuses a type the game does not "
             "read the key with unless --force");
  auto setDir = std::make_shared<std::string>();
  auto setKey = std::make_shared<std::string>();
  auto setType = std::make_shared<std::string>();
  auto setValue = std::make_shared<std::string>();
  auto force = std::make_shared<bool>(false);
  set->add_option("DIR", *setDir, "save folder")->required();
  set->add_option("KEY", *setKey, "saved key")->required();
  set->add_option("TYPE", *setType, "bool, int, float or text")->required();
  set->add_option("VALUE", *setValue, "the value, taken literally")->required();
  set->add_flag("--force", *force, "write even a type or key the game does not use");
  set->callback([=] {
    auto type = parseType(*setType);
    if (!type) {
      std::fprintf(stderr, "jarbloom-tool: unknown type \"%s\" (bool, int, float or text)\n", setType->c_str());
      exitCode() = kBadInput;
      return;
    }
    auto match = keys::match(*setKey);
    if (!match) {
      std::fprintf(stderr, "jarbloom-tool: %s is not a key the game uses%s\n", setKey->c_str(),
                   *force ? "; writing it anyway" : " (--force writes it anyway)");
      if (!*force) {
        exitCode() = kBadInput;
        return;
      }
    } else if (storeTypeOf(match->keySpec->type) != *type &&
               // The game itself writes some flags as an integer 0 and reads them back as a bool
               // ("showinterstitial" at every launch), so a dumped save must set back as it was.
               !(match->keySpec->type == keys::Type::Bool && *type == jb::StoreType::Int)) {
      std::fprintf(stderr, "jarbloom-tool: the game reads %s (\"%s\") as %s%s\n", setKey->c_str(),
                   std::string(match->keySpec->pattern).c_str(),
                   std::string(keys::typeName(match->keySpec->type)).c_str(),
                   *force ? "; writing it anyway" : " (--force writes it anyway)");
      if (!*force) {
        exitCode() = kBadInput;
        return;
      }
    }
    auto store = openStore(*setDir, true);
    if (!store) return;
    if (!writeValue(*store, *setKey, *type, *setValue)) {
      exitCode() = kBadInput;
      return;
    }
    if (!store->flush()) {
      std::fprintf(stderr, "jarbloom-tool: could not write %s: %s\n", store->path().c_str(),
                   store->lastFailure().c_str());
      exitCode() = kStoreRefused;
    }
  });
}

}  // namespace jbtool
