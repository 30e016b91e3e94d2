#pragma once
// The room inside the main screen's scroll view: the room picture, the 40 can slots, the turtle,
// the robot cleaner and the machine, and all room logic. Its static members are the room's memory
// between visits (the main screen is rebuilt for every visit); the saved state is its memory
// between runs. The class is split over several source files: state, build, clock, counters,
// touch handling, level-up, and the dialogs in room/dialogs/.
#include <array>
#include <memory>
#include <string>

#include "engine/scene/Layer.h"

class RoomLayer : public jb::Layer {
 public:
  static constexpr int kSlots = 40;       // can slots 1..40
  static constexpr int kGirlTypes = 29;   // girl types 1..29
  static constexpr int kItemKinds = 4;    // item kinds 1..4
  static constexpr int kGeneRows = 11;    // requirement rows (1..4 used)

  // --- can slots (index 0 unused), each mirrored in the saved state --------------------------
  static std::array<bool, kSlots + 1> emptyCan;      // the slot is occupied (despite the name)
  static std::array<int, kSlots + 1> putCanLevel;    // 1 can, 2 opened, 3 baby, 4 girl, 5 old woman
  static std::array<int, kSlots + 1> putCanType;     // 1..29, 34..36 plain-looking, 41..43 old woman
  static std::array<float, kSlots + 1> busutimer;    // seconds the baby has waited
  static std::array<float, kSlots + 1> babatimer;    // seconds the grown girl has aged

  // --- girl-type tables, copied from the saved state at every room build (index 0 unused) ----
  static std::array<int, kGirlTypes + 1> amountCan;
  static std::array<int, kGirlTypes + 1> needmoney;
  static std::array<std::array<int, kGirlTypes + 1>, kGeneRows> needgene;
  static std::array<std::array<int, kGirlTypes + 1>, kGeneRows> needgenecount;
  static std::array<std::string, kGirlTypes + 1> girlsname;

  // --- money, stock and shared switches -----------------------------------------------------
  static int amountMoney;
  static std::array<int, kItemKinds + 1> amountItem;
  static std::array<int, 100> newtownunlock;  // grown types needed to open town n
  static int putcanimmydetype;
  static bool roomswich;
  static bool ChangeMYroom;
  static bool noBababaTimerPlus;
  static bool cantutorialswich;

  // The current room layer. Weak: a reward or background call that arrives after the room has
  // been left finds it empty instead of touching a destroyed screen.
  static std::weak_ptr<RoomLayer> roomlayernode;
  static std::weak_ptr<RoomLayer> roomnode;
  // The slot sprite whose girl popup is open.
  static std::weak_ptr<jb::Node> sendsprite;

  static std::shared_ptr<RoomLayer> create();

  // --- application lifecycle hooks ----------------------------------------------------------
  // Stores the room view's position and zoom when the application goes to the background.
  static void gotoBackGround();
  // Rebuilds the main screen when the application comes back.
  static void comebackBackGround();

  // --- rewards reported by the host ---------------------------------------------------------
  void upGradeReward();               // a video watched for the level-up offer
  void returnBabaatoBijo();           // a video watched to restore an old woman
  void insentiveMoney();              // the photo-share reward in money
  void insentiveBoufuzai(bool flag);  // the photo-share reward in preservative
};
