/*
 * Builds the text of saved keys from their specs, recognises such texts again and reads or writes
 * values through them. Reads and writes check the spec's type first, then form() checks the number
 * of indices and fills them into the pattern, and the store is asked last. A wrong type or index
 * count is a programming error and throws std::logic_error, whereas an index out of range is only
 * logged. match() goes the other way, from a concrete key to its spec and indices, and is stricter
 * because it accepts only indices in range. The write functions do not commit; that is left to the
 * caller.
 */
#include "game/data/SaveKeys.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "engine/store/KeyValueStore.h"
#include "engine/system/Log.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"

namespace jarbloom::keys {

namespace {

// Turns each entry of the key list into the address of its spec, so the array follows the list
// without a second one to maintain. Its order is also the order in which match() tries the specs.
#define JB_SAVE_KEY_ADDRESS(name, ...) &name,
constexpr std::array kAll{JB_SAVE_KEYS(JB_SAVE_KEY_ADDRESS)};
#undef JB_SAVE_KEY_ADDRESS

const KeySpec* const* allData() { return kAll.data(); }

std::string form(const KeySpec& keySpec, const int* indices, int count) {
  // Checked before any index is read, which is what allows a null pointer with a count of 0 for
  // keys without indices.
  if (count != keySpec.arity) {
    throw std::logic_error("saved key \"" + std::string(keySpec.pattern) + "\" takes " +
                           std::to_string(keySpec.arity) + " indices, got " + std::to_string(count));
  }
  std::string out;
  out.reserve(keySpec.pattern.size() + 8);
  int next = 0;
  for (size_t p = 0; p < keySpec.pattern.size(); ++p) {
    if (keySpec.pattern[p] == '%' && p + 1 < keySpec.pattern.size() && keySpec.pattern[p + 1] == 'd') {
      int value = indices[next];
      const IndexRange& range = keySpec.index[next];
      if (value < range.first || value > range.last) {
        // The warning's id holds the pattern, the index position and the value, so each distinct
        // bad index is reported once. The key is still formed with that value.
        jb::logWarningOnce("savekey:" + std::string(keySpec.pattern) + ":" + std::to_string(next) +
                               ":" + std::to_string(value),
                           "saved key \"" + std::string(keySpec.pattern) + "\": " +
                               std::string(range.name) + " " + std::to_string(value) +
                               " is outside " + std::to_string(range.first) + ".." +
                               std::to_string(range.last));
      }
      // Indices are written without padding or separator: a pattern ending in "%d%d" with 3 and 12
      // ends in "312".
      out += std::to_string(value);
      ++next;
      // Steps over the 'd'; the loop's own increment steps over the '%'.
      ++p;
    } else {
      out += keySpec.pattern[p];
    }
  }
  return out;
}

// Guards the reads. A key whose default lives in gamesystem.csv is refused, since the default in
// its spec would be returned in place of the table's value while the key is absent.
const KeySpec& checkedFixed(const KeySpec& keySpec, Type type) {
  if (keySpec.type != type) {
    throw std::logic_error("saved key \"" + std::string(keySpec.pattern) + "\" is " +
                           std::string(typeName(keySpec.type)) + ", not " +
                           std::string(typeName(type)));
  }
  if (keySpec.table != TableDefault::None) {
    throw std::logic_error("saved key \"" + std::string(keySpec.pattern) +
                           "\" takes its default from gamesystem.csv; read it through Amountdata");
  }
  return keySpec;
}

// Guards the writes. A table default does not matter here, because a write needs no default.
const KeySpec& checkedType(const KeySpec& keySpec, Type type) {
  if (keySpec.type != type) {
    throw std::logic_error("saved key \"" + std::string(keySpec.pattern) + "\" is " +
                           std::string(typeName(keySpec.type)) + ", not " +
                           std::string(typeName(type)));
  }
  return keySpec;
}

// Reads a run of decimal digits (no leading zero unless it is "0") as an index.
bool parseIndex(std::string_view digits, int& out) {
  // Nine digits at most always fit an int, 999999999 being below 2147483647.
  if (digits.empty() || digits.size() > 9) return false;
  // key() never writes a leading zero, so "07" cannot be the index 7.
  if (digits.size() > 1 && digits[0] == '0') return false;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return ec == std::errc() && ptr == digits.data() + digits.size();
}

bool inRange(const IndexRange& r, int v) { return v >= r.first && v <= r.last; }

}  // namespace

std::span<const KeySpec* const> all() { return {allData(), kAll.size()}; }

std::string key(const KeySpec& keySpec) { return form(keySpec, nullptr, 0); }
// The address of the parameter is enough, as form() uses it only during the call.
std::string key(const KeySpec& keySpec, int a) { return form(keySpec, &a, 1); }
std::string key(const KeySpec& keySpec, int a, int b) {
  int both[2] = {a, b};
  return form(keySpec, both, 2);
}
std::string key(const KeySpec& keySpec, std::initializer_list<int> indices) {
  return form(keySpec, indices.begin(), static_cast<int>(indices.size()));
}

std::optional<Match> match(std::string_view concreteKey) {
  for (const KeySpec* keySpec : kAll) {
    std::string_view pattern = keySpec->pattern;
    if (keySpec->arity == 0) {
      if (pattern == concreteKey) return Match{keySpec, {}};
      continue;
    }
    // Every pattern with indices ends in its "%d" parts; the prefix must match exactly.
    std::string_view prefix = pattern.substr(0, pattern.find("%d"));
    // A key no longer than the prefix has no digits left for an index, so it cannot match.
    if (concreteKey.size() <= prefix.size() || concreteKey.substr(0, prefix.size()) != prefix) {
      continue;
    }
    std::string_view digits = concreteKey.substr(prefix.size());
    // Refuses a minus sign as well, which std::from_chars would accept.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    if (keySpec->arity == 1) {
      int v = 0;
      if (parseIndex(digits, v) && inRange(keySpec->index[0], v)) return Match{keySpec, {v}};
      continue;
    }
    // Nothing separates the two indices, so each cut is tried, shortest first index first, and the
    // first that fits both ranges wins. With ranges 1..40 and 1..4, "312" fails as 3 and 12 but
    // matches as 31 and 2.
    for (size_t cut = 1; cut < digits.size(); ++cut) {
      int a = 0, b = 0;
      if (parseIndex(digits.substr(0, cut), a) && parseIndex(digits.substr(cut), b) &&
          inRange(keySpec->index[0], a) && inRange(keySpec->index[1], b)) {
        return Match{keySpec, {a, b}};
      }
    }
  }
  return std::nullopt;
}

bool readBool(const KeySpec& keySpec, std::initializer_list<int> indices) {
  const KeySpec& s = checkedFixed(keySpec, Type::Bool);
  return store().getBool(key(s, indices), s.boolDefault);
}
int readInt(const KeySpec& keySpec, std::initializer_list<int> indices) {
  const KeySpec& s = checkedFixed(keySpec, Type::Int);
  return store().getInt(key(s, indices), s.intDefault);
}
float readFloat(const KeySpec& keySpec, std::initializer_list<int> indices) {
  const KeySpec& s = checkedFixed(keySpec, Type::Float);
  return store().getFloat(key(s, indices), s.floatDefault);
}
std::string readText(const KeySpec& keySpec, std::initializer_list<int> indices) {
  const KeySpec& s = checkedFixed(keySpec, Type::Text);
  const std::string k = key(s, indices);
  std::string text = store().getString(k, s.textDefault);
  // A limit of 0 means no limit. The cut is made in this local copy, so the store keeps the full
  // text.
  if (s.textLimit > 0 && cutToCodePoints(text, s.textLimit)) {
    jb::logWarningOnce("savedtext:" + k, "saved key \"" + k + "\" holds a text longer than " +
                                             std::to_string(s.textLimit) + " characters; the game shows its start");
  }
  return text;
}
// Like the other write functions, this changes the store without calling commitSave, so several
// writes can share one commit. Amountdata's saves commit by themselves.
void writeBool(const KeySpec& keySpec, std::initializer_list<int> indices, bool value) {
  store().setBool(key(checkedType(keySpec, Type::Bool), indices), value);
}
void writeInt(const KeySpec& keySpec, std::initializer_list<int> indices, int value) {
  store().setInt(key(checkedType(keySpec, Type::Int), indices), value);
}
void writeFloat(const KeySpec& keySpec, std::initializer_list<int> indices, float value) {
  store().setFloat(key(checkedType(keySpec, Type::Float), indices), value);
}
int readIntWithin(const KeySpec& keySpec, std::initializer_list<int> indices, ValueRange range,
                  std::string_view what) {
  // The key is passed along with the value and range, and readInt has already applied the spec's
  // default, so an absent key is held to the range too.
  return savedWithin(key(keySpec, indices), readInt(keySpec, indices), range.lo, range.hi, what);
}
int addToInt(const KeySpec& keySpec, std::initializer_list<int> indices, long long amount) {
  // The sum is formed from a long long amount by addCapped and then stored. Since it starts with
  // readInt, a key with a table default throws here instead of counting from the wrong start.
  const int value = addCapped(readInt(keySpec, indices), amount);
  writeInt(keySpec, indices, value);
  return value;
}
void writeText(const KeySpec& keySpec, std::initializer_list<int> indices, std::string_view value) {
  store().setString(key(checkedType(keySpec, Type::Text), indices), value);
}

std::string_view typeName(Type type) {
  switch (type) {
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::Text: return "text";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return "?";
}

}  // namespace jarbloom::keys
