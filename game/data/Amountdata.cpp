/*
 * Turns each typed call into a read or write of one key in the shared key-value store. A getter
 * builds its key from a key spec and, where the key has one, an index, then returns the stored
 * value or a default. The default comes from the spec or, for money, items and genes, from row 1
 * of gamesystem.csv. Saves go through three small helpers that set the value and then call
 * commitSave. No value is kept here between calls, so two reads in a row ask the store twice.
 */
#include "game/data/Amountdata.h"

#include <climits>
#include <string>

#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/SaveTransaction.h"
#include "game/data/SavedCount.h"

namespace keys = jarbloom::keys;

using jarbloom::commitSave;
using jarbloom::store;

namespace {

// An absent key with a gamesystem.csv default reads the table each time; once saved, never.
int readWithTableDefault(const std::string& key, const std::string& column) {
  // The test is for presence, not for a value above zero: money spent down to 0 and saved stays 0
  // instead of jumping back to the starting amount.
  auto& s = store();
  if (s.has(key)) return s.getInt(key);
  // Row 0 is the header, so row 1 is the table's first line of values. A missing file, row or
  // column ends in a jb::ContentError, not in a silent 0.
  return GetCSVdata::initialMoney(1, column);
}

// For keys with one index whose default stands in the spec itself. An index outside the key's
// range is logged once by key() but still forms a key of its own, so callers must pass valid slots
// and types.
int getInt(const keys::KeySpec& keySpec, int index) {
  return store().getInt(keys::key(keySpec, index), keySpec.intDefault);
}
// Each save commits at once, or with the enclosing SaveTransaction's action.
void saveInt(const std::string& key, int n) {
  // The value is set before the commit, so that the commit covers it.
  store().setInt(key, n);
  commitSave();
}
void saveBool(const std::string& key, bool b) {
  store().setBool(key, b);
  commitSave();
}
void saveFloat(const std::string& key, float f) {
  store().setFloat(key, f);
  commitSave();
}

}  // namespace

using namespace jarbloom::keys;

// The room has pictures and sizes for levels 1..4 only; another saved level shows the nearest one.
int Amountdata::stagelevel() {
  return keys::readIntWithin(keys::stagelevel, {}, {1, jarbloom::kRoomLevels}, "room level");
}
// Inside these methods a bare stagelevel would name the method itself, so the specs are written
// with keys:: even though the namespace is opened above.
void Amountdata::stagelevelSave(int n) { saveInt(key(keys::stagelevel), n); }

// The game never spends below 0; a negative amount in an edited save is read as 0 (the counters
// have no room for the sign of a ten-digit debt, and nothing could be bought with it anyway).
int Amountdata::amountMoney() {
  const std::string k = key(keys::AmountMoney);
  // A starting amount from the table passes through the same range as a saved one. INT_MAX leaves
  // the top open, so only a negative amount falls outside.
  return jarbloom::savedWithin(k, readWithTableDefault(k, "INITIALMONEY"), 0, INT_MAX, "money");
}
void Amountdata::amountMoneySave(int n) { saveInt(key(keys::AmountMoney), n); }

int Amountdata::amountCan(int type) { return getInt(keys::amountCan, type); }
void Amountdata::amountCanSave(int type, int n) { saveInt(key(keys::amountCan, type), n); }

int Amountdata::amountPutCan() {
  return store().getInt(key(keys::amountPutCan), keys::amountPutCan.intDefault);
}
void Amountdata::amountPutCanSave(int n) { saveInt(key(keys::amountPutCan), n); }

int Amountdata::amountItem(int kind) {
  // Each kind has its own column: kind 3 without a saved count reads INITIALITEMCOUNT3 in row 1.
  return readWithTableDefault(key(keys::amountItem, kind),
                              "INITIALITEMCOUNT" + std::to_string(kind));
}
void Amountdata::amountItemSave(int kind, int n) { saveInt(key(keys::amountItem, kind), n); }

int Amountdata::amountGene(int gene) {
  auto& s = store();
  std::string k = key(keys::amountGene, gene);
  // The same rule as readWithTableDefault: a saved 0 counts as saved. Only while the key is absent
  // does gene 7, say, read column INITIALDNA7.
  if (s.has(k)) return s.getInt(k);
  return GetCSVdata::initialGene(1, "INITIALDNA" + std::to_string(gene));
}
void Amountdata::amountGeneSave(int gene, int n) { saveInt(key(keys::amountGene, gene), n); }

int Amountdata::putCanLevel(int slot) { return getInt(keys::putCanLevel, slot); }
void Amountdata::putCanLevelSave(int slot, int n) { saveInt(key(keys::putCanLevel, slot), n); }

bool Amountdata::emptyCan(int slot) {
  return store().getBool(key(keys::emptyCan, slot), keys::emptyCan.boolDefault);
}
void Amountdata::emptyCanSave(int slot, bool b) { saveBool(key(keys::emptyCan, slot), b); }

float Amountdata::canPositionX(int slot) {
  return store().getFloat(key(keys::canPositionX, slot), keys::canPositionX.floatDefault);
}
void Amountdata::canPositionXSave(int slot, float x) { saveFloat(key(keys::canPositionX, slot), x); }
float Amountdata::canPositionY(int slot) {
  return store().getFloat(key(keys::canPositionY, slot), keys::canPositionY.floatDefault);
}
void Amountdata::canPositionYSave(int slot, float y) { saveFloat(key(keys::canPositionY, slot), y); }

int Amountdata::putcantype(int slot) { return getInt(keys::putcantype, slot); }
void Amountdata::putcantypesave(int slot, int n) { saveInt(key(keys::putcantype, slot), n); }
int Amountdata::itemusing(int slot) { return getInt(keys::itemusing, slot); }
void Amountdata::itemusingSave(int slot, int n) { saveInt(key(keys::itemusing, slot), n); }
int Amountdata::babyType(int slot) { return getInt(keys::babyType, slot); }
void Amountdata::babyTypeSave(int slot, int n) { saveInt(key(keys::babyType, slot), n); }
int Amountdata::pastBijoNumber(int slot) { return getInt(keys::pastBijoNumber, slot); }
void Amountdata::pastBijoNumberSave(int slot, int n) {
  saveInt(key(keys::pastBijoNumber, slot), n);
}

bool Amountdata::unlockgirls(int type) {
  return store().getBool(key(keys::unlockgirls, type), keys::unlockgirls.boolDefault);
}
void Amountdata::unlockgirlsSave(int type, bool b) { saveBool(key(keys::unlockgirls, type), b); }
bool Amountdata::unlockcans(int type) {
  return store().getBool(key(keys::unlockcans, type), keys::unlockcans.boolDefault);
}
// The number is reduced to a flag, so 1, 2 and -1 all read back as true and the count itself is
// lost.
void Amountdata::unlockcansSave(int type, int n) { saveBool(key(keys::unlockcans, type), n != 0); }

int Amountdata::putCanNow() {
  return store().getInt(key(keys::putCanNow), keys::putCanNow.intDefault);
}
void Amountdata::putCanNowSave(int n) { saveInt(key(keys::putCanNow), n); }

float Amountdata::myPositonX() {
  return store().getFloat(key(keys::myPositonX), keys::myPositonX.floatDefault);
}
void Amountdata::myPositionXSave(float x) { saveFloat(key(keys::myPositonX), x); }
float Amountdata::myPositionY() {
  return store().getFloat(key(keys::myPositionY), keys::myPositionY.floatDefault);
}
void Amountdata::myPositionYSave(float y) { saveFloat(key(keys::myPositionY), y); }
float Amountdata::myScale() {
  return store().getFloat(key(keys::myScale), keys::myScale.floatDefault);
}
void Amountdata::myScaleSave(float scale) { saveFloat(key(keys::myScale), scale); }
