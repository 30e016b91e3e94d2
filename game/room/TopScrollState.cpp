// The main screen's static state.
#include "game/room/TopScroll.h"

// Defines the state the main screen shares with other code; the weak pointers start empty, while
// the display arrays own their nodes until they are emptied.
int TopScroll::roomlevel = 1;
bool TopScroll::tutorial5on = false;
std::weak_ptr<jb::ScrollView> TopScroll::pScrollView;
std::weak_ptr<TopScroll> TopScroll::selfnode;
std::weak_ptr<jb::LayerColor> TopScroll::blacklayer;
std::weak_ptr<jb::LayerColor> TopScroll::whitelayercolor;
bool TopScroll::showingReplacedView = false;
std::vector<std::shared_ptr<jb::Node>> TopScroll::displayspritearray;
std::vector<std::shared_ptr<jb::Node>> TopScroll::displaybuttonarray;
std::vector<std::shared_ptr<jb::Node>> TopScroll::displayParticlearray;
