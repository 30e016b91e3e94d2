#pragma once
// Every key of the saved game, in one place: its pattern, type, default and index ranges. Game
// code forms saved keys only through here (keys::key), so a key is spelled once and an index
// outside its range is caught where it is formed.
//
// Patterns hold "%d" parts filled with plain decimal numbers, one after another with nothing in
// between and no leading zeros: key(needgene, 1, 12) is "needgene112". Within the ranges below no
// two keys of one pattern coincide.
//
//   int n = jarbloom::store().getInt(keys::key(keys::amountCan, type), keys::amountCan.intDefault);
//   // or, the same with the registry's default:
//   int n = keys::readInt(keys::amountCan, {type});
//   jarbloom::SaveTransaction save;                  // one player action, one commit
//   keys::writeInt(keys::amountCan, {type}, n + 1);
//
// Keys whose default is a gamesystem.csv cell ("AmountMoney", "amountItem%d", "amountGene%d") are
// read through Amountdata, which looks the table up while the key is absent.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameRanges.h"
#include "game/data/TextLimits.h"

namespace jarbloom::keys {

enum class Type { Bool, Int, Float, Text };

// Where an absent key's value comes from.
enum class TableDefault {
  None,              // the fixed default held in the KeySpec
  InitialMoney,      // gamesystem.csv row 1 "INITIALMONEY"
  InitialItemCount,  // gamesystem.csv row 1 "INITIALITEMCOUNT<kind>"
  InitialDna,        // gamesystem.csv row 1 "INITIALDNA<gene>"
};

struct IndexRange {
  std::string_view name;  // "can slot", "girl type", ...
  int first = 0;
  int last = 0;
};

inline constexpr IndexRange kSlot{"can slot", 1, kSlots};
inline constexpr IndexRange kGirlType{"girl type", 1, kGirlTypes};
inline constexpr IndexRange kItemKind{"item kind", 1, kItemKinds};
inline constexpr IndexRange kGene{"gene number", 1, kGenes};
inline constexpr IndexRange kTown{"town", 1, kTowns};
inline constexpr IndexRange kUnlockTown{"town", kFirstUnlockTown, kTowns};
inline constexpr IndexRange kWalkerKind{"walker kind", 1, kWalkerKinds};
inline constexpr IndexRange kGeneSlot{"gene slot", 1, kGeneSlots};
// Walker positions run from 0 below townsystem.csv's GIRLSCAPA; the town that follows is one
// digit, so any position keeps the keys apart.
inline constexpr IndexRange kWalkerPosition{"walker position", 0, 9999};

struct KeySpec {
  std::string_view pattern;
  Type type = Type::Int;
  int arity = 0;  // number of "%d" parts
  IndexRange index[2]{};
  bool boolDefault = false;
  int intDefault = 0;
  float floatDefault = 0.0f;
  std::string_view textDefault{};
  TableDefault table = TableDefault::None;
  size_t textLimit = 0;  // texts: the most characters the game reads (TextLimits.h)
};

constexpr KeySpec b(std::string_view p, bool d = false) { return {p, Type::Bool, 0, {}, d}; }
constexpr KeySpec i(std::string_view p, int d = 0) { return {p, Type::Int, 0, {}, false, d}; }
constexpr KeySpec f(std::string_view p, float d = 0.0f) {
  return {p, Type::Float, 0, {}, false, 0, d};
}
constexpr KeySpec b1(std::string_view p, IndexRange r, bool d = false) {
  return {p, Type::Bool, 1, {r, {}}, d};
}
constexpr KeySpec i1(std::string_view p, IndexRange r, int d = 0) {
  return {p, Type::Int, 1, {r, {}}, false, d};
}
constexpr KeySpec f1(std::string_view p, IndexRange r, float d = 0.0f) {
  return {p, Type::Float, 1, {r, {}}, false, 0, d};
}
constexpr KeySpec t1(std::string_view p, IndexRange r, size_t limit) {
  return {p, Type::Text, 1, {r, {}}, false, 0, 0.0f, {}, TableDefault::None, limit};
}
constexpr KeySpec b2(std::string_view p, IndexRange r, IndexRange s) {
  return {p, Type::Bool, 2, {r, s}};
}
constexpr KeySpec i2(std::string_view p, IndexRange r, IndexRange s, int d = 0) {
  return {p, Type::Int, 2, {r, s}, false, d};
}
// Integers whose absent value is a gamesystem.csv cell.
constexpr KeySpec tableInt(std::string_view p, TableDefault t) {
  return {p, Type::Int, 0, {}, false, 0, 0.0f, {}, t};
}
constexpr KeySpec tableInt1(std::string_view p, IndexRange r, TableDefault t) {
  return {p, Type::Int, 1, {r, {}}, false, 0, 0.0f, {}, t};
}

// Every saved key, once: X(name, its KeySpec). The names below and the registry all() are both
// made from this list, so a key cannot be declared and left out of the registry.
// (Comments here are /* */: a // comment would swallow the line that follows.)
#define JB_SAVE_KEYS(X) \
  /* --- money, stock and progress --- */ \
  X(AmountMoney, tableInt("AmountMoney", TableDefault::InitialMoney)) \
  X(stagelevel, i("stagelevel", 1)) \
  X(amountCan, i1("amountCan%d", kGirlType)) \
  X(amountItem, tableInt1("amountItem%d", kItemKind, TableDefault::InitialItemCount)) \
  X(amountGene, tableInt1("amountGene%d", kGene, TableDefault::InitialDna)) \
  X(unlockgirls, b1("unlockgirls%d", kGirlType)) \
  X(unlockcans, b1("unlockcans%d", kGirlType)) \
  /* Default 1; the room's level-up check reads it once with no default (0). */ \
  X(townsLevel, i("townsLevel", 1)) \
  X(townunlockgirlstype, b1("townunlockgirlstype%d", kGirlType)) \
  /* First-run copy of townsystem.csv "TOWN<t>"; nothing reads it back. */ \
  X(newtownsunlock, b2("newtownsunlock%d%d", kGirlType, kUnlockTown)) \
  X(moviebijo, b1("moviebijo%d", kGirlType)) \
  /* --- can slots --- */ \
  X(emptyCan, b1("emptyCan%d", kSlot)) /* true: the slot is occupied */ \
  X(putcantype, i1("putcantype%d", kSlot, 1)) \
  X(putCanLevel, i1("putCanLevel%d", kSlot, 1)) \
  X(itemusing, i1("itemusing%d", kSlot)) \
  X(babyType, i1("babyType%d", kSlot, 1)) \
  X(pastBijoNumber, i1("pastBijoNumber%d", kSlot, 1)) \
  X(canPositionX, f1("canPositionX%d", kSlot)) \
  X(canPositionY, f1("canPositionY%d", kSlot)) \
  X(busutimer, f1("busutimer%d", kSlot)) \
  X(babatimer, f1("babatimer%d", kSlot)) \
  X(bijohalf, b1("bijohalf%d", kSlot)) \
  X(openSpriteAlive, b1("openSpriteAlive%d", kSlot)) \
  X(putRunba, b1("putRunba%d", kSlot)) \
  X(putTurtle, b1("putTurtle%d", kSlot)) \
  X(amountPutCan, i("amountPutCan")) \
  X(putCanNow, i("putCanNow")) \
  /* --- seeded on the first run from the tables --- */ \
  X(girlsname, t1("girlsname%d", kGirlType, kMaxNameCharacters)) \
  X(girlscanexplain, t1("girlscanexplain%d", kGirlType, kMaxTextCharacters)) \
  X(needgene, i2("needgene%d%d", kGeneSlot, kGirlType)) \
  X(needgenecount, i2("needgenecount%d%d", kGeneSlot, kGirlType)) \
  X(needmoney, i1("needmoney%d", kGirlType)) \
  X(eyecount, i1("eyecount%d", kGirlType)) \
  X(mouthcount, i1("mouthcount%d", kGirlType)) \
  X(getgirlsnege, i2("getgirlsnege%d%d", kWalkerKind, kGene)) \
  /* --- towns --- */ \
  X(pasttown, i("pasttown", 1)) \
  X(saveTime, i1("saveTime%d", kTown)) \
  X(girlsrandom, i2("girlsrandom%d%d", kWalkerPosition, kTown)) \
  X(girlsalive, b2("girlsalive%d%d", kWalkerPosition, kTown)) \
  X(townFirstLunch, b1("townFirstLunch%d", kTown)) \
  X(secondlunchstage, b1("secondlunchstage%d", kTown)) \
  X(townendtutoreal, b("townendtutoreal")) \
  X(previousTime, i("previousTime")) \
  X(DayCheck, b("DayCheck")) \
  X(dougaamount, i("dougaamount", 9)) \
  X(snsamount, i("snsamount", 1)) \
  /* --- room flags, daily bonus, advertising counters --- */ \
  X(gametimer, i("gametimer")) \
  X(previousTime2, i("previousTime2")) \
  X(DayCheck2, b("DayCheck2")) \
  X(directSNS, i("directSNS")) \
  X(daysns, b("daysns", true)) \
  /* Read as a bool; written as the integer 0 at every launch (an int 0 reads false). */ \
  X(showinterstitial, b("showinterstitial")) \
  X(idouinter, i("idouinter")) \
  X(modalinter, i("modalinter")) \
  X(bijointer, i("bijointer")) \
  X(putcanimmydeswich, b("putcanimmydeswich")) \
  X(bathswich, b("bathswich")) \
  X(cap1, b("cap1")) \
  X(cap2, b("cap2")) \
  X(runbaSwich, b("runbaSwich")) \
  X(turtleSwich, b("turtleSwich")) \
  /* --- the room view --- */ \
  X(myPositonX, f("myPositonX", -306.5f)) /* spelled so; "myPositionX" is never read */ \
  X(myPositionY, f("myPositionY")) \
  X(myScale, f("myScale", 0.45f)) \
  /* --- tutorials, first-time hints, story --- */ \
  X(appfirst, b("appfirst", true)) \
  X(endstory, b("endstory")) \
  X(readTextStage, i("readTextStage", 1)) \
  X(tutorial2, b("tutorial2")) \
  X(tutorial3, b("tutorial3")) \
  X(tutorial4, b("tutorial4")) \
  X(tutorial5, b("tutorial5")) \
  X(tutorial6, b("tutorial6")) \
  X(firstcreatecan, b("firstcreatecan")) \
  X(firstCreate, b1("firstCreate%d", kGirlType))

#define JB_DECLARE_SAVE_KEY(name, ...) inline constexpr KeySpec name = __VA_ARGS__;
JB_SAVE_KEYS(JB_DECLARE_SAVE_KEY)
#undef JB_DECLARE_SAVE_KEY

// Every key of JB_SAVE_KEYS, in the order listed.
std::span<const KeySpec* const> all();

// The key for a pattern with no, one or two "%d" parts. A wrong number of indices throws
// std::logic_error; an index outside its range logs one warning (the key is still formed).
std::string key(const KeySpec& keySpec);
std::string key(const KeySpec& keySpec, int a);
std::string key(const KeySpec& keySpec, int a, int b);
std::string key(const KeySpec& keySpec, std::initializer_list<int> indices);

struct Match {
  const KeySpec* keySpec = nullptr;
  std::vector<int> indices;
};
// The KeySpec (and indices, within their ranges) that forms `concreteKey`, if any.
std::optional<Match> match(std::string_view concreteKey);

// Typed reads with the registry's fixed default, and writes; writes do not flush. Reading a key
// with a table default through these throws std::logic_error (use Amountdata). A saved text
// longer than its key's limit is read cut to the limit, with one warning.
bool readBool(const KeySpec& keySpec, std::initializer_list<int> indices = {});
int readInt(const KeySpec& keySpec, std::initializer_list<int> indices = {});
float readFloat(const KeySpec& keySpec, std::initializer_list<int> indices = {});
std::string readText(const KeySpec& keySpec, std::initializer_list<int> indices = {});
void writeBool(const KeySpec& keySpec, std::initializer_list<int> indices, bool value);
void writeInt(const KeySpec& keySpec, std::initializer_list<int> indices, int value);
void writeFloat(const KeySpec& keySpec, std::initializer_list<int> indices, float value);
void writeText(const KeySpec& keySpec, std::initializer_list<int> indices, std::string_view value);
// readInt within `range`: a saved value outside it (only a damaged or edited save holds one) reads
// as the nearest end, with one warning naming the key and `what` the value is ("price").
int readIntWithin(const KeySpec& keySpec, std::initializer_list<int> indices, ValueRange range,
                  std::string_view what);
// Adds `amount` to a saved count, stopping at the top of an int instead of wrapping; the new value.
int addToInt(const KeySpec& keySpec, std::initializer_list<int> indices, long long amount);

std::string_view typeName(Type type);  // "bool", "int", "float", "text"

}  // namespace jarbloom::keys
