// The room's static state: what every screen reads and writes about the room between visits.
#include "room/RoomLayer.h"

// 41 entries, so slot numbers 1 to 40 index directly; 41 is out of range.
std::array<bool, RoomLayer::kSlots + 1> RoomLayer::emptyCan{};
std::array<int, RoomLayer::kSlots + 1> RoomLayer::putCanLevel{};
std::array<int, RoomLayer::kSlots + 1> RoomLayer::putCanType{};
std::array<float, RoomLayer::kSlots + 1> RoomLayer::busutimer{};
std::array<float, RoomLayer::kSlots + 1> RoomLayer::babatimer{};

std::array<int, RoomLayer::kGirlTypes + 1> RoomLayer::amountCan{};
std::array<int, RoomLayer::kGirlTypes + 1> RoomLayer::needmoney{};
// Row comes first, then girl type: needgene[row][type], 11 rows of 30 entries.
std::array<std::array<int, RoomLayer::kGirlTypes + 1>, RoomLayer::kGeneRows> RoomLayer::needgene{};
std::array<std::array<int, RoomLayer::kGirlTypes + 1>, RoomLayer::kGeneRows> RoomLayer::needgenecount{};
std::array<std::string, RoomLayer::kGirlTypes + 1> RoomLayer::girlsname{};

int RoomLayer::amountMoney = 0;
std::array<int, RoomLayer::kItemKinds + 1> RoomLayer::amountItem{};
// Valid indexes are 0 to 99.
std::array<int, 100> RoomLayer::newtownunlock{};
int RoomLayer::putcanimmydetype = 0;
bool RoomLayer::roomswich = false;
// comebackBackGround() clears this before it builds the replacement scene.
bool RoomLayer::ChangeMYroom = false;
bool RoomLayer::noBababaTimerPlus = false;
bool RoomLayer::cantutorialswich = false;

// RoomLayer::create() points both at the same new layer; neither keeps it alive, so lock and test
// for null before use.
std::weak_ptr<RoomLayer> RoomLayer::roomlayernode;
std::weak_ptr<RoomLayer> RoomLayer::roomnode;
std::weak_ptr<jb::Node> RoomLayer::sendsprite;
