/*
 * Passes banner calls to the installed host and footer calls to ADGConnectionForAndroid, with Impl
 * in between; popup requests end here.
 */
#include "game/host/AdUtils.h"

#include "game/host/ADGConnectionForAndroid.h"
#include "game/host/HostBridge.h"

void AdUtils::ShowHeaderAd(int position) { Impl::showHeaderAd(true, position); }

void AdUtils::HideHeaderAd() { Impl::showHeaderAd(false, 0); }

void AdUtils::ShowPopupAd(const std::string&) {}

void AdUtils::ShowFooterAd() { Impl::showFooterAd(); }

void AdUtils::HideFooterAd() { Impl::hideFooterAd(); }

// The host is looked up on each call, so a newly installed one is used at once.
void AdUtils::Impl::showHeaderAd(bool show, int position) { jarbloom::HostBridge::current()->showHeaderAd(show, position); }

void AdUtils::Impl::showFooterAd() { ADGConnectionForAndroid::showADG(); }

void AdUtils::Impl::hideFooterAd() { ADGConnectionForAndroid::hideADG(); }
