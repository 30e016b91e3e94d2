#pragma once
// Typed accessors for the most used saved keys. Stateless: every read goes to the store and
// returns the stored value or the key's default; every save writes and then flushes. Defaults
// that come from gamesystem.csv (money, item and gene stock) are looked up on each read while the
// key is absent, and never again once a value has been saved.
class Amountdata {
 public:
  static int stagelevel();
  static void stagelevelSave(int n);
  static int amountMoney();
  static void amountMoneySave(int n);
  static int amountCan(int type);
  static void amountCanSave(int type, int n);
  static int amountPutCan();
  static void amountPutCanSave(int n);
  static int amountItem(int kind);
  static void amountItemSave(int kind, int n);
  static int amountGene(int gene);
  static void amountGeneSave(int gene, int n);

  static int putCanLevel(int slot);
  static void putCanLevelSave(int slot, int n);
  static bool emptyCan(int slot);
  static void emptyCanSave(int slot, bool b);
  static float canPositionX(int slot);
  static void canPositionXSave(int slot, float x);
  static float canPositionY(int slot);
  static void canPositionYSave(int slot, float y);
  static int putcantype(int slot);
  static void putcantypesave(int slot, int n);
  static int itemusing(int slot);
  static void itemusingSave(int slot, int n);
  static int babyType(int slot);
  static void babyTypeSave(int slot, int n);
  static int pastBijoNumber(int slot);
  static void pastBijoNumberSave(int slot, int n);

  static bool unlockgirls(int type);
  static void unlockgirlsSave(int type, bool b);
  static bool unlockcans(int type);
  static void unlockcansSave(int type, int n);  // stored as n != 0
  static int putCanNow();
  static void putCanNowSave(int n);

  static float myPositonX();
  static void myPositionXSave(float x);
  static float myPositionY();
  static void myPositionYSave(float y);
  static float myScale();
  static void myScaleSave(float scale);
};
