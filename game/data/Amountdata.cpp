#include "game/data/Amountdata.h"

#include <string>

#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "engine/store/KeyValueStore.h"

namespace {

jb::KeyValueStore& store() { return jb::KeyValueStore::shared(); }

// An absent key with a gamesystem.csv default reads the table each time; once saved, never.
int readWithTableDefault(const std::string& key, const std::string& column) {
  auto& s = store();
  if (s.has(key)) return s.getInt(key);
  return GetCSVdata::initialMoney(1, column);
}

int getInt(const SaveKeys::KeySpec& keySpec, int index) {
  return store().getInt(SaveKeys::key(keySpec, index), keySpec.intDefault);
}
void saveInt(const std::string& key, int n) {
  store().setInt(key, n);
  store().flush();
}
void saveBool(const std::string& key, bool b) {
  store().setBool(key, b);
  store().flush();
}
void saveFloat(const std::string& key, float f) {
  store().setFloat(key, f);
  store().flush();
}

}  // namespace

using namespace SaveKeys;

int Amountdata::stagelevel() { return store().getInt(key(SaveKeys::stagelevel), SaveKeys::stagelevel.intDefault); }
void Amountdata::stagelevelSave(int n) { saveInt(key(SaveKeys::stagelevel), n); }

int Amountdata::amountMoney() {
  return readWithTableDefault(key(SaveKeys::AmountMoney), "INITIALMONEY");
}
void Amountdata::amountMoneySave(int n) { saveInt(key(SaveKeys::AmountMoney), n); }

int Amountdata::amountCan(int type) { return getInt(SaveKeys::amountCan, type); }
void Amountdata::amountCanSave(int type, int n) { saveInt(key(SaveKeys::amountCan, type), n); }

int Amountdata::amountPutCan() {
  return store().getInt(key(SaveKeys::amountPutCan), SaveKeys::amountPutCan.intDefault);
}
void Amountdata::amountPutCanSave(int n) { saveInt(key(SaveKeys::amountPutCan), n); }

int Amountdata::amountItem(int kind) {
  return readWithTableDefault(key(SaveKeys::amountItem, kind),
                              "INITIALITEMCOUNT" + std::to_string(kind));
}
void Amountdata::amountItemSave(int kind, int n) { saveInt(key(SaveKeys::amountItem, kind), n); }

int Amountdata::amountGene(int gene) {
  auto& s = store();
  std::string k = key(SaveKeys::amountGene, gene);
  if (s.has(k)) return s.getInt(k);
  return GetCSVdata::initialGene(1, "INITIALDNA" + std::to_string(gene));
}
void Amountdata::amountGeneSave(int gene, int n) { saveInt(key(SaveKeys::amountGene, gene), n); }

int Amountdata::putCanLevel(int slot) { return getInt(SaveKeys::putCanLevel, slot); }
void Amountdata::putCanLevelSave(int slot, int n) { saveInt(key(SaveKeys::putCanLevel, slot), n); }

bool Amountdata::emptyCan(int slot) {
  return store().getBool(key(SaveKeys::emptyCan, slot), SaveKeys::emptyCan.boolDefault);
}
void Amountdata::emptyCanSave(int slot, bool b) { saveBool(key(SaveKeys::emptyCan, slot), b); }

float Amountdata::canPositionX(int slot) {
  return store().getFloat(key(SaveKeys::canPositionX, slot), SaveKeys::canPositionX.floatDefault);
}
void Amountdata::canPositionXSave(int slot, float x) { saveFloat(key(SaveKeys::canPositionX, slot), x); }
float Amountdata::canPositionY(int slot) {
  return store().getFloat(key(SaveKeys::canPositionY, slot), SaveKeys::canPositionY.floatDefault);
}
void Amountdata::canPositionYSave(int slot, float y) { saveFloat(key(SaveKeys::canPositionY, slot), y); }

int Amountdata::putcantype(int slot) { return getInt(SaveKeys::putcantype, slot); }
void Amountdata::putcantypesave(int slot, int n) { saveInt(key(SaveKeys::putcantype, slot), n); }
int Amountdata::itemusing(int slot) { return getInt(SaveKeys::itemusing, slot); }
void Amountdata::itemusingSave(int slot, int n) { saveInt(key(SaveKeys::itemusing, slot), n); }
int Amountdata::babyType(int slot) { return getInt(SaveKeys::babyType, slot); }
void Amountdata::babyTypeSave(int slot, int n) { saveInt(key(SaveKeys::babyType, slot), n); }
int Amountdata::pastBijoNumber(int slot) { return getInt(SaveKeys::pastBijoNumber, slot); }
void Amountdata::pastBijoNumberSave(int slot, int n) {
  saveInt(key(SaveKeys::pastBijoNumber, slot), n);
}

bool Amountdata::unlockgirls(int type) {
  return store().getBool(key(SaveKeys::unlockgirls, type), SaveKeys::unlockgirls.boolDefault);
}
void Amountdata::unlockgirlsSave(int type, bool b) { saveBool(key(SaveKeys::unlockgirls, type), b); }
bool Amountdata::unlockcans(int type) {
  return store().getBool(key(SaveKeys::unlockcans, type), SaveKeys::unlockcans.boolDefault);
}
void Amountdata::unlockcansSave(int type, int n) { saveBool(key(SaveKeys::unlockcans, type), n != 0); }

int Amountdata::putCanNow() {
  return store().getInt(key(SaveKeys::putCanNow), SaveKeys::putCanNow.intDefault);
}
void Amountdata::putCanNowSave(int n) { saveInt(key(SaveKeys::putCanNow), n); }

float Amountdata::myPositonX() {
  return store().getFloat(key(SaveKeys::myPositonX), SaveKeys::myPositonX.floatDefault);
}
void Amountdata::myPositionXSave(float x) { saveFloat(key(SaveKeys::myPositonX), x); }
float Amountdata::myPositionY() {
  return store().getFloat(key(SaveKeys::myPositionY), SaveKeys::myPositionY.floatDefault);
}
void Amountdata::myPositionYSave(float y) { saveFloat(key(SaveKeys::myPositionY), y); }
float Amountdata::myScale() {
  return store().getFloat(key(SaveKeys::myScale), SaveKeys::myScale.floatDefault);
}
void Amountdata::myScaleSave(float scale) { saveFloat(key(SaveKeys::myScale), scale); }
