/*
 * Passes the screens' requests on without keeping state. Videos, interstitials, the launch advert
 * and posts go to the bridge current at the time of each call, and the banner goes through
 * AdUtils.
 */
#include "game/host/Multi.h"

#include "game/host/AdUtils.h"
#include "game/host/HostBridge.h"
#include "game/host/MovieReward.h"

void Multi::showADgene() { jarbloom::HostBridge::current()->showADgene(); }

// Room is 0 and town is 1 here, the reverse of showVideo's placements.
void Multi::showNazimaseAD(bool inRoom) { AdUtils::ShowHeaderAd(inRoom ? 0 : 1); }

void Multi::destroyNazimaseAD() { AdUtils::HideHeaderAd(); }

void Multi::showInterAD() { jarbloom::HostBridge::current()->showInterAD(); }

void Multi::destroyInterAD() {}

void Multi::showVideo(int placement) { jarbloom::HostBridge::current()->showVideo(placement); }

void Multi::loadVideo(int) {}

bool Multi::finishLoadVideo(int placement) { return jarbloom::HostBridge::current()->finishLoadVideo(placement); }

void Multi::tweet(const std::string& image, const std::string& text, int kind, bool reward) {
  jarbloom::HostBridge::current()->tweet(image, text, kind, reward);
}

void Multi::facebook(const std::string& image, const std::string& text, int kind, bool reward) {
  jarbloom::HostBridge::current()->tweet(image, text, kind, reward);
}

void Multi::line(const std::string& image, const std::string& text, int kind, bool reward) {
  jarbloom::HostBridge::current()->tweet(image, text, kind, reward);
}

// Bypasses the host: the reward enters the mailbox directly and may be paid before this returns if
// the room is running.
void Multi::rewardBoufuzai(bool flag) { MovieReward::rewardBoufuzai(flag); }
