#pragma once
// Controllers that several scenes hold: the hearts and the diamond wallet, and the adverts.
#include <functional>
#include <string_view>

// "Heart Controller" and "Diamond Controller".
void AddWallets();
// "Ads Controller"; the first one made in a run stays for the whole run, later copies remove themselves.
void AddAdsController();
// A control's listener that asks the surviving advert controller for a video for the reward.
std::function<void()> PlayAdsFor(std::string_view reward);
