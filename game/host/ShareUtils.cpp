/*
 * Confirmed leaving ends the engine through the director; a post result of any kind drops the
 * stored callback without calling it.
 */
#include "game/host/ShareUtils.h"

#include "engine/scene/Director.h"

std::function<void(int)> ShareUtils::postCallback;

void ShareUtils::returnCheckFinish() { jb::Director::shared().end(); }

void ShareUtils::returnSuccessPost(int) { postCallback = nullptr; }
void ShareUtils::returnFailPost(int) { postCallback = nullptr; }
void ShareUtils::returnCancelPost(int) { postCallback = nullptr; }

void ShareUtils::returnSelectServiceType(int) {}
void ShareUtils::returnAlert(int) {}
